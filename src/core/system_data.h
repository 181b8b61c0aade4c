// The installation's own record: full-screen flag, read-text marks and the settings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrin {

struct SystemData {
  static constexpr size_t kFileSize = 32796;
  static constexpr int kReadWords = 256 * 32;

  uint8_t fullScreen = 0;
  uint8_t reserved1[3] = {};
  uint32_t readBits[kReadWords] = {};
  uint8_t skipReadOnly = 1;
  uint8_t reserved2[3] = {};
  int32_t textSpeed = 2;
  int32_t musicVolume = -1000;
  int32_t soundVolume = -2000;
  int32_t spareVolume = -2000;
  int32_t autoWait = 2;

  // Field by field, little-endian, at the file's offsets. A shorter input leaves the fields it
  // does not reach at their defaults.
  void fromBytes(const uint8_t* bytes, size_t size);
  void toBytes(uint8_t* out /* kFileSize bytes */) const;

  // The read mark of message m of script s; outside scripts 0–255 or messages 0–1023 nothing is
  // tested or set.
  bool isRead(int script, int message) const;
  void markRead(int script, int message);
};

}  // namespace tavrin
