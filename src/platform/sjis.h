// Shift-JIS (code page 932) conversions, the system's one text encoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

// 0x81–0x9F and 0xE0–0xFC start a two-byte character.
constexpr bool isSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Half-width characters (ASCII and half-width katakana) are one byte; the rest two.
// Decodes the character at text[i] and advances i past it (a lead byte at the very end takes
// one byte). Returns the Unicode code point, or U+FFFD for a sequence that is not CP932.
uint32_t decodeSjisChar(std::string_view text, size_t& i);

// Whole-string conversions; characters that do not convert become '?'.
std::string sjisToUtf8(std::string_view sjis);
std::string utf8ToSjis(std::string_view utf8);

}  // namespace tavrin
