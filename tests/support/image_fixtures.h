// Tiny BMP and TGA files written by the tests: the subsets the loaders read, byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin::testing {

// A 24-bit BMP of width × height; pixels are 0x00RRGGBB in bottom-up rows (the file's own order),
// each row padded to a multiple of 4 bytes. The pixel data starts at offset 54.
std::vector<uint8_t> bmpFile(int width, int height, const std::vector<uint32_t>& bottomUp);

// A 32-bit TGA of width × height: an 18-byte header, then 0xAARRGGBB pixels in bottom-up rows as
// blue, green, red, alpha.
std::vector<uint8_t> tgaFile(int width, int height, const std::vector<uint32_t>& bottomUp);

// Pixels whose values tell their position: 0x00RRGGBB with red = seed, green = row, blue = column
// (plus alpha when withAlpha), bottom-up rows.
std::vector<uint32_t> numberedPixels(int width, int height, uint8_t seed, bool withAlpha = false);

}  // namespace tavrin::testing
