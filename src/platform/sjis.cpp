// Shift-JIS conversions through iconv's CP932 tables.
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace tavrin {
namespace {

// Converts with iconv, replacing each unconvertible input character by '?'. stepBytes tells how
// many input bytes one unconvertible character takes at a position.
template <typename Step>
std::string convert(const char* to, const char* from, std::string_view in, Step stepBytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one character of input.
      size_t n = stepBytes(src, srcLeft);
      src += n;
      srcLeft -= n;
      out.push_back('?');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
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
  char pair[2] = {text[i], text[i + 1]};
  i += 2;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFD;
  char* src = pair;
  size_t srcLeft = 2;
  uint8_t out[8] = {};
  char* dst = reinterpret_cast<char*>(out);
  size_t dstLeft = sizeof out;
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || dstLeft != 4) return 0xFFFD;
  return static_cast<uint32_t>(out[0]) | (static_cast<uint32_t>(out[1]) << 8) |
         (static_cast<uint32_t>(out[2]) << 16) | (static_cast<uint32_t>(out[3]) << 24);
}

std::string sjisToUtf8(std::string_view sjis) {
  return convert("UTF-8", "CP932", sjis, [](const char* p, size_t left) -> size_t {
    return (left >= 2 && isSjisLeadByte(static_cast<uint8_t>(*p))) ? 2 : 1;
  });
}

std::string utf8ToSjis(std::string_view utf8) {
  return convert("CP932", "UTF-8", utf8, [](const char* p, size_t left) -> size_t {
    uint8_t b = static_cast<uint8_t>(*p);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n <= left ? n : left;
  });
}

}  // namespace tavrin
