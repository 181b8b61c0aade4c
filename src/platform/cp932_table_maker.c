/* Writes the code page 932 tables the program converts Shift-JIS with, as glibc's iconv has them,
 * so that every build (the browser's C library has no CP932 of its own) converts alike. Run on
 * the build machine; its output is C++ source. */
#include <iconv.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int isLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

static iconv_t openOrDie(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) {
    fprintf(stderr, "cp932_table_maker: iconv cannot convert %s to %s\n", from, to);
    exit(1);
  }
  return cd;
}

/* The code point one CP932 sequence decodes to; -1 when iconv refuses it. */
static long decode(iconv_t cd, const unsigned char* in, size_t size) {
  unsigned char out[16];
  char* src = (char*)in;
  char* dst = (char*)out;
  size_t srcLeft = size, dstLeft = sizeof out;
  iconv(cd, NULL, NULL, NULL, NULL);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1 || srcLeft != 0 ||
      sizeof out - dstLeft != 4)
    return -1;
  return (long)((uint32_t)out[0] | (uint32_t)out[1] << 8 | (uint32_t)out[2] << 16 | (uint32_t)out[3] << 24);
}

/* The bytes one code point encodes to: their count (0 for a character iconv drops), -1 when it
 * has none. */
static int encode(iconv_t cd, uint32_t cp, unsigned char out[8]) {
  unsigned char in[4] = {(unsigned char)cp, (unsigned char)(cp >> 8), (unsigned char)(cp >> 16),
                         (unsigned char)(cp >> 24)};
  char* src = (char*)in;
  char* dst = (char*)out;
  size_t srcLeft = 4, dstLeft = 8;
  iconv(cd, NULL, NULL, NULL, NULL);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1 || srcLeft != 0) return -1;
  return (int)(8 - dstLeft);
}

int main(void) {
  iconv_t toUnicode = openOrDie("UTF-32LE", "CP932");
  iconv_t fromUnicode = openOrDie("CP932", "UTF-32LE");

  /* The tables below assume that ASCII and the half-width katakana are what they always are. */
  for (int b = 0; b < 0x100; ++b) {
    unsigned char byte = (unsigned char)b;
    long cp = decode(toUnicode, &byte, 1);
    long expected = b < 0x80 ? b : (b >= 0xA1 && b <= 0xDF) ? 0xFF61 + (b - 0xA1) : -1;
    if (cp != expected && !(isLead(b) && cp == -1)) {
      fprintf(stderr, "cp932_table_maker: byte %02X decodes to %lX\n", b, cp);
      return 1;
    }
  }

  printf("// Made by cp932_table_maker from the build machine's iconv: do not edit.\n");
  printf("#include <cstdint>\n\nnamespace tavrin::cp932 {\n\n");

  /* Two-byte characters by lead (0x81-0x9F, then 0xE0-0xFC) and trail byte: the code point, or 0
   * where there is none. */
  printf("constexpr uint16_t kDecode[60 * 256] = {\n");
  int entries = 0;
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!isLead(lead)) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      unsigned char pair[2] = {(unsigned char)lead, (unsigned char)trail};
      long cp = decode(toUnicode, pair, 2);
      if (cp > 0xFFFF || cp == 0) {
        fprintf(stderr, "cp932_table_maker: %02X%02X decodes to %lX\n", lead, trail, cp);
        return 1;
      }
      printf("%s0x%04lX,", trail % 12 == 0 ? "\n " : " ", cp < 0 ? 0L : cp);
      entries += cp > 0;
    }
  }
  printf("\n};\n\n");

  /* Every code point beyond ASCII that has bytes, in order: its bytes, one (below 0x100) or two
   * (lead, trail). */
  printf("struct Encoding {\n  uint32_t codePoint;\n  uint16_t bytes;\n};\n\n");
  printf("constexpr Encoding kEncode[] = {\n");
  int encodings = 0;
  for (uint32_t cp = 0x80; cp < 0x110000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    unsigned char out[8];
    int n = encode(fromUnicode, cp, out);
    if (n < 0) continue;
    if (n > 2) {
      fprintf(stderr, "cp932_table_maker: U+%X encodes to %d bytes\n", cp, n);
      return 1;
    }
    /* A code point iconv drops (0 bytes) is written as 0xFFFF, which no character is. */
    unsigned bytes = n == 0 ? 0xFFFF : n == 1 ? out[0] : (unsigned)(out[0] << 8 | out[1]);
    printf("%s{0x%X, 0x%04X},", encodings % 4 == 0 ? "\n " : " ", cp, bytes);
    ++encodings;
  }
  printf("\n};\n\n");
  printf("inline constexpr int kTwoByteCharacters = %d;\n\n}  // namespace tavrin::cp932\n", entries);
  iconv_close(toUnicode);
  iconv_close(fromUnicode);
  return 0;
}
