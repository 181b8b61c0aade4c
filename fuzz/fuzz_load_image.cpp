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
  // Made once: a new full-screen surface for every input was most of the time spent, in fresh
  // pages under the address sanitizer. What an input leaves in the pixels steers nothing after.
  static tavrin::Surface* surfaces[] = {new tavrin::Surface(kSizes[0][0], kSizes[0][1]),
                                        new tavrin::Surface(kSizes[1][0], kSizes[1][1]),
                                        new tavrin::Surface(kSizes[2][0], kSizes[2][1]),
                                        new tavrin::Surface(kSizes[3][0], kSizes[3][1]),
                                        new tavrin::Surface(kSizes[4][0], kSizes[4][1])};
  for (tavrin::Surface* s : surfaces) {
#if FUZZ_TGA
    tavrin::copyTgaFile(*s, data, size);
#else
    tavrin::copyBmpFile(*s, data, size);
#endif
  }
  return 0;
}
