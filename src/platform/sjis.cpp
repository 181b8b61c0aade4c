// Shift-JIS conversions through iconv's CP932 tables.
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace tavrin {
namespace {

bool opened(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// Opening a converter loads iconv's tables, far dearer than a conversion: each thread keeps one
// for each direction it uses.
struct Converter {
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (opened(cd)) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t cd;
};

Converter& toUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

Converter& fromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

Converter& toUtf32() {
  thread_local Converter c("UTF-32LE", "CP932");
  return c;
}

// Converts with iconv, replacing each unconvertible input character by '?'. stepBytes tells how
// many input bytes one unconvertible character takes at a position.
template <typename Step>
std::string convert(Converter& converter, std::string_view in, Step stepBytes) {
  iconv_t cd = converter.cd;
  if (!opened(cd)) return std::string(in);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
  iconv_t cd = toUtf32().cd;
  if (!opened(cd)) return 0xFFFD;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = pair;
  size_t srcLeft = 2;
  uint8_t out[8] = {};
  char* dst = reinterpret_cast<char*>(out);
  size_t dstLeft = sizeof out;
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  if (r == static_cast<size_t>(-1) || dstLeft != 4) return 0xFFFD;
  return static_cast<uint32_t>(out[0]) | (static_cast<uint32_t>(out[1]) << 8) |
         (static_cast<uint32_t>(out[2]) << 16) | (static_cast<uint32_t>(out[3]) << 24);
}

std::string sjisToUtf8(std::string_view sjis) {
  // Code page 932 keeps ASCII as it is, and most paths are nothing else.
  bool ascii = true;
  for (char c : sjis) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
  if (ascii) return std::string(sjis);
  return convert(toUtf8(), sjis, [](const char* p, size_t left) -> size_t {
    return (left >= 2 && isSjisLeadByte(static_cast<uint8_t>(*p))) ? 2 : 1;
  });
}

std::string utf8ToSjis(std::string_view utf8) {
  return convert(fromUtf8(), utf8, [](const char* p, size_t left) -> size_t {
    uint8_t b = static_cast<uint8_t>(*p);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n <= left ? n : left;
  });
}

}  // namespace tavrin
