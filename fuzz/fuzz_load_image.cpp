// Fuzzes the BMP or (with FUZZ_TGA) the TGA copying rules: any bytes onto a few surface sizes.
#include <cstddef>
#include <cstdint>

#include "graphics/image_file.h"
#include "graphics/surface.h"

namespace {

// Small surfaces meet every clipping case; the full screen is the size the game loads into.
const int kSizes[][2] = {{1, 1}, {3, 2}, {7, 5}, {32, 32}, {640, 480}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const auto& wh : kSizes) {
    tavrin::Surface s(wh[0], wh[1]);
#if FUZZ_TGA
    tavrin::copyTgaFile(s, data, size);
#else
    tavrin::copyBmpFile(s, data, size);
#endif
  }
  return 0;
}
