// Writers of the tiny BMP and TGA fixture files.
#include "support/image_fixtures.h"

#include "support/fixtures.h"

namespace tavrin::testing {

std::vector<uint8_t> bmpFile(int width, int height, const std::vector<uint32_t>& bottomUp) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, static_cast<uint32_t>(54 + stride * height));
  put32(out, 0);
  put32(out, 54);  // pixel data offset
  put32(out, 40);  // info header size
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);   // planes
  put16(out, 24);  // bits per pixel
  put32(out, 0);   // no compression
  put32(out, static_cast<uint32_t>(stride * height));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      uint32_t p = bottomUp[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
    }
    for (int k = width * 3; k < stride; ++k) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> tgaFile(int width, int height, const std::vector<uint32_t>& bottomUp) {
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0,
                              0, 0, 0, 0, 0, 0};  // no ID, no colour map, true colour
  put16(out, static_cast<uint16_t>(width));
  put16(out, static_cast<uint16_t>(height));
  out.push_back(32);    // bits per pixel
  out.push_back(0x08);  // 8 alpha bits, lower-left origin
  for (uint32_t p : bottomUp) put32(out, p);
  return out;
}

std::vector<uint32_t> numberedPixels(int width, int height, uint8_t seed, bool withAlpha) {
  std::vector<uint32_t> out;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      uint32_t p = static_cast<uint32_t>(seed) << 16 | static_cast<uint32_t>(r & 0xFF) << 8 |
                   static_cast<uint32_t>(c & 0xFF);
      // Alpha also varies with position: row 2, column 3 and seed 5 give 32 + 3 + 5 = 40, wrapping
      // above 255.
      if (withAlpha) p |= static_cast<uint32_t>((r * 16 + c + seed) & 0xFF) << 24;
      out.push_back(p);
    }
  return out;
}

}  // namespace tavrin::testing
