// The built-in code page 932 tables convert exactly as glibc's iconv does: every one- and
// two-byte Shift-JIS string, every code point, and broken UTF-8 of every shape.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>

#include "platform/sjis.h"

namespace tavrin {
namespace {

// The conversion as iconv makes it, each character it refuses a '?' that takes as many input
// bytes as step() says: the program's own rule for what a bad character is worth.
template <typename Step>
std::string throughIconv(const char* to, const char* from, std::string_view in, Step step) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char buffer[256];
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      size_t n = step(src, srcLeft);
      src += n;
      srcLeft -= n;
      out.push_back('?');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string sjisThroughIconv(std::string_view sjis) {
  return throughIconv("UTF-8", "CP932", sjis, [](const char* p, size_t left) -> size_t {
    return left >= 2 && isSjisLeadByte(static_cast<uint8_t>(*p)) ? 2 : 1;
  });
}

std::string utf8ThroughIconv(std::string_view utf8) {
  return throughIconv("CP932", "UTF-8", utf8, [](const char* p, size_t left) -> size_t {
    uint8_t b = static_cast<uint8_t>(*p);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n <= left ? n : left;
  });
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Sjis, TheCharactersThatOtherLibrariesMapOtherwise) {
  struct Row {
    std::string sjis;
    const char* utf8;
  } rows[] = {
      {bytes({0x87, 0x40}), "①"},       // NEC special: absent from plain Shift-JIS tables
      {bytes({0x81, 0x60}), "～"},       // U+FF5E, not the wave dash U+301C
      {bytes({0x81, 0x5F}), "＼"},       // U+FF3C, not U+005C
      {bytes({0x81, 0x61}), "∥"},       // U+2225, not U+2016
      {bytes({0x81, 0x7C}), "－"},       // U+FF0D, not U+2212
      {bytes({0xFA, 0x40}), "ⅰ"},       // IBM extension
      {bytes({0xF0, 0x40}), "\uE000"},  // the user-defined area
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.utf8);
    EXPECT_EQ(sjisToUtf8(r.sjis), r.utf8);
    size_t i = 0;
    EXPECT_NE(decodeSjisChar(r.sjis, i), 0xFFFDu);
    EXPECT_EQ(i, 2u);
  }
  // One way only, as glibc has them: the yen sign and the overline become ASCII bytes, and the
  // NEC selection of a duplicated character is the one chosen back.
  EXPECT_EQ(utf8ToSjis("¥‾"), "\\~");
  EXPECT_EQ(utf8ToSjis("≒"), bytes({0x81, 0xE0}));
}

TEST(Sjis, EveryOneAndTwoByteStringConvertsAsIconvDoes) {
  for (int first = 0; first < 0x100; ++first) {
    std::string one = bytes({first});
    ASSERT_EQ(sjisToUtf8(one), sjisThroughIconv(one)) << std::hex << first;
    for (int second = 0; second < 0x100; ++second) {
      std::string two = bytes({first, second});
      ASSERT_EQ(sjisToUtf8(two), sjisThroughIconv(two)) << std::hex << first << " " << second;
      size_t i = 0;
      uint32_t cp = decodeSjisChar(two, i);
      if (isSjisLeadByte(static_cast<uint8_t>(first))) {
        std::string utf8 = sjisThroughIconv(two);
        ASSERT_EQ(cp == 0xFFFD, utf8 == "?") << std::hex << first << " " << second;
      }
    }
  }
}

TEST(Sjis, EveryCodePointConvertsAsIconvDoes) {
  for (uint32_t cp = 0; cp < 0x110000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    std::string utf8;
    if (cp < 0x80) {
      utf8 = bytes({static_cast<int>(cp)});
    } else if (cp < 0x800) {
      utf8 = bytes({0xC0 | static_cast<int>(cp >> 6), 0x80 | static_cast<int>(cp & 0x3F)});
    } else if (cp < 0x10000) {
      utf8 = bytes({0xE0 | static_cast<int>(cp >> 12), 0x80 | static_cast<int>((cp >> 6) & 0x3F),
                    0x80 | static_cast<int>(cp & 0x3F)});
    } else {
      utf8 = bytes({0xF0 | static_cast<int>(cp >> 18), 0x80 | static_cast<int>((cp >> 12) & 0x3F),
                    0x80 | static_cast<int>((cp >> 6) & 0x3F), 0x80 | static_cast<int>(cp & 0x3F)});
    }
    // Followed by ASCII, so that a character taken as shorter or longer than it is shows.
    utf8 += "A";
    ASSERT_EQ(utf8ToSjis(utf8), utf8ThroughIconv(utf8)) << std::hex << cp;
  }
}

TEST(Sjis, BrokenUtf8ConvertsAsIconvDoes) {
  // Every two-byte string and every three-byte one that starts a long sequence, then random
  // strings of the bytes that make sequences.
  for (int a = 0x80; a < 0x100; ++a)
    for (int b = 0; b < 0x100; ++b) {
      std::string s = bytes({a, b, 'x'});
      ASSERT_EQ(utf8ToSjis(s), utf8ThroughIconv(s)) << std::hex << a << " " << b;
      if (a < 0xE0) continue;
      for (int c : {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xE3, 0xF0, 0xFF}) {
        std::string t = bytes({a, b, c, 0x80, 'y'});
        ASSERT_EQ(utf8ToSjis(t), utf8ThroughIconv(t)) << std::hex << a << " " << b << " " << c;
      }
    }
  std::mt19937 random(932);
  const int pool[] = {0x41, 0x7F, 0x80, 0x81, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                      0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x90, 0xA5, 0xB0};
  for (int round = 0; round < 200000; ++round) {
    std::string s;
    for (size_t n = random() % 9; n > 0; --n) s.push_back(static_cast<char>(pool[random() % 20]));
    ASSERT_EQ(utf8ToSjis(s), utf8ThroughIconv(s)) << ::testing::PrintToString(s);
    ASSERT_EQ(sjisToUtf8(s), sjisThroughIconv(s)) << ::testing::PrintToString(s);
  }
}

}  // namespace
}  // namespace tavrin
