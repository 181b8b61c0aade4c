// The system file's layout: offsets 0, 4, 32772, 32776 … 32792, integers little-endian.
#include "core/system_data.h"

#include <cstring>

namespace tavrin {
namespace {

// The read bits fill 4 + 8192 * 4 = 32772 bytes, one flag and three reserved bytes lead to 32776,
// and five 4-byte integers end at 32796, which is kFileSize.
constexpr size_t kReadBitsOffset = 4;
constexpr size_t kSkipReadOnlyOffset = 32772;
constexpr size_t kTextSpeedOffset = 32776;

uint32_t readU32(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would reach
  // the sign bit. Shifting also keeps the result independent of the host's byte order.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void writeU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

void SystemData::fromBytes(const uint8_t* bytes, size_t size) {
  *this = SystemData();
  // A short file is taken as far as it goes: the bytes it holds over the default record.
  uint8_t image[kFileSize];
  // Writing the defaults first sets every byte of the image, so a file may even end inside a
  // field: with 32777 bytes, textSpeed takes its low byte from the file and the other three from
  // the default.
  toBytes(image);
  // An empty file has no bytes to copy (and may come as a null pointer).
  if (bytes && size > 0) std::memcpy(image, bytes, size < kFileSize ? size : kFileSize);

  fullScreen = image[0];
  std::memcpy(reserved1, image + 1, 3);
  for (int i = 0; i < kReadWords; ++i) readBits[i] = readU32(image + kReadBitsOffset + 4 * i);
  skipReadOnly = image[kSkipReadOnlyOffset];
  std::memcpy(reserved2, image + kSkipReadOnlyOffset + 1, 3);
  // This order is the file's order and must match the array in toBytes.
  int32_t* ints[] = {&textSpeed, &musicVolume, &soundVolume, &spareVolume, &autoWait};
  for (int i = 0; i < 5; ++i)
    *ints[i] = static_cast<int32_t>(readU32(image + kTextSpeedOffset + 4 * i));
}

void SystemData::toBytes(uint8_t* out) const {
  out[0] = fullScreen;
  std::memcpy(out + 1, reserved1, 3);
  for (int i = 0; i < kReadWords; ++i) writeU32(out + kReadBitsOffset + 4 * i, readBits[i]);
  out[kSkipReadOnlyOffset] = skipReadOnly;
  std::memcpy(out + kSkipReadOnlyOffset + 1, reserved2, 3);
  const int32_t ints[] = {textSpeed, musicVolume, soundVolume, spareVolume, autoWait};
  for (int i = 0; i < 5; ++i) writeU32(out + kTextSpeedOffset + 4 * i, static_cast<uint32_t>(ints[i]));
}

bool SystemData::isRead(int script, int message) const {
  if (script < 0 || script > 255 || message < 0 || message > 1023) return false;
  // Each script owns 32 words of 32 messages: script 3, message 70 is bit 6 of word 3 * 32 + 2 =
  // 98. The range check above keeps the index at or below 255 * 32 + 31 = 8191.
  return (readBits[script * 32 + message / 32] >> (message % 32)) & 1u;
}

void SystemData::markRead(int script, int message) {
  if (script < 0 || script > 255 || message < 0 || message > 1023) return;
  readBits[script * 32 + message / 32] |= 1u << (message % 32);
}

}  // namespace tavrin
