// Shift-JIS conversions through code page 932 tables made from the build machine's iconv, so that
// every build converts exactly alike and no conversion needs the C library's own tables.
#include "platform/sjis.h"

#include <algorithm>

#include "cp932_table.inc"

namespace tavrin {
namespace {

// The code point of a two-byte character, 0 when the pair is none.
uint32_t pairCodePoint(uint8_t lead, uint8_t trail) {
  size_t row = lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31u;
  return cp932::kDecode[row * 256 + trail];
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code point of the well-formed UTF-8 sequence at text[i] (shortest form, no surrogate, at
// most U+10FFFF) and its length; 0 bytes when it is not one.
uint32_t readUtf8(std::string_view text, size_t i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
  uint8_t b = byte(0);
  size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  length = 0;
  if (n == 0 || i + n > text.size()) return 0;
  uint32_t cp = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(k) & 0x3F);
  }
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  length = n;
  return cp;
}

// A code point that converts to nothing (the tag characters).
constexpr uint16_t kDropped = 0xFFFF;

// The CP932 bytes of a code point beyond ASCII: one or two, 0 for one the conversion drops, or
// null when it has none.
const cp932::Encoding* findEncoding(uint32_t cp) {
  const cp932::Encoding* end = std::end(cp932::kEncode);
  const cp932::Encoding* found = std::lower_bound(
      std::begin(cp932::kEncode), end, cp,
      [](const cp932::Encoding& e, uint32_t value) { return e.codePoint < value; });
  return found != end && found->codePoint == cp ? found : nullptr;
}

}  // namespace

uint32_t decodeSjisChar(std::string_view text, size_t& i) {
  uint8_t b = static_cast<uint8_t>(text[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  if (b >= 0xA1 && b <= 0xDF) {  // half-width katakana
    ++i;
    return 0xFF61 + (b - 0xA1);
  }
  if (!isSjisLeadByte(b) || i + 1 >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = pairCodePoint(b, static_cast<uint8_t>(text[i + 1]));
  i += 2;
  return cp ? cp : 0xFFFD;
}

std::string sjisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 2);
  for (size_t i = 0; i < sjis.size();) {
    uint8_t b = static_cast<uint8_t>(sjis[i]);
    uint32_t cp = 0;
    size_t length = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xA1 && b <= 0xDF) {
      cp = 0xFF61 + (b - 0xA1);
    } else if (isSjisLeadByte(b) && i + 1 < sjis.size()) {
      // A pair that is no character goes whole, its second byte with it.
      cp = pairCodePoint(b, static_cast<uint8_t>(sjis[i + 1]));
      length = 2;
    }
    if (cp || b == 0)
      appendUtf8(out, cp);
    else
      out.push_back('?');
    i += length;
  }
  return out;
}

std::string utf8ToSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint8_t b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    size_t length;
    uint32_t cp = readUtf8(utf8, i, length);
    const cp932::Encoding* e = length ? findEncoding(cp) : nullptr;
    if (!e) {
      // What does not convert takes as many bytes as its first one announces, at most what is left.
      out.push_back('?');
      i += std::min<size_t>(b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4, utf8.size() - i);
      continue;
    }
    if (e->bytes >= 0x100 && e->bytes != kDropped) out.push_back(static_cast<char>(e->bytes >> 8));
    if (e->bytes != kDropped) out.push_back(static_cast<char>(e->bytes & 0xFF));
    i += length;
  }
  return out;
}

}  // namespace tavrin
