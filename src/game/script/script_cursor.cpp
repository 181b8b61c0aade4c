// Reading the bytes of the loaded script at the interpreter's read position.
#include "game/script/script_cursor.h"

#include <cstring>

namespace tavrin {

uint8_t ScriptCursor::byte(int32_t offset) const {
  // The sum is made in 64 bits, so a position near the int32_t limit cannot overflow before the
  // range check.
  int64_t at = static_cast<int64_t>(pos) + offset;
  if (at < 0 || at >= static_cast<int64_t>(script.size())) return 0;
  return script[static_cast<size_t>(at)];
}

uint8_t ScriptCursor::takeByte() {
  uint8_t b = byte();
  ++pos;
  return b;
}

int16_t ScriptCursor::takeX() {
  // Low byte first: 0x00 0xFE joins to 0xFE00, which the cast turns into −512.
  auto v = static_cast<int16_t>(byte() | (byte(1) << 8));
  pos += 2;
  return v;
}

void ScriptCursor::takeString(char* field, size_t size) {
  size_t n = 0;
  while (pos < scriptLength) {
    uint8_t b = byte();
    ++pos;
    if (b == 0) break;
    // A string too long for the field is cut here but still read to its NUL, so pos reaches the
    // next operand either way.
    if (n + 1 < size) field[n++] = static_cast<char>(b);
  }
  std::memset(field + n, 0, size - n);
}

void ScriptCursor::skipString() {
  while (pos < scriptLength) {
    uint8_t b = byte();
    ++pos;
    if (b == 0) return;
  }
}

void ScriptCursor::skipToTerminator() {
  while (pos < scriptLength && byte() != kRecordTerminator) ++pos;
}

}  // namespace tavrin
