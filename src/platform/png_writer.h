// Writes 32-bit pictures as PNG files (screenshots of the back buffer for tests and tools).
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// pixels are 0xAARRGGBB; the alpha byte is ignored (the picture is written opaque).
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height,
              bool bottomUp);

}  // namespace tavrin
