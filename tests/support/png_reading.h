// Reads back a PNG file's pixels with libpng, whatever filters and chunks the writer chose.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin::testing {

// The pixels 0x00RRGGBB, top-down; empty when the bytes are not a PNG. width and height are set
// from the header.
std::vector<uint32_t> readPngPixels(const std::vector<uint8_t>& png, int& width, int& height);

}  // namespace tavrin::testing
