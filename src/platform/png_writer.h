// Writes 32-bit pictures as PNG files: the program's screenshots, and pictures of tests and tools.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// pixels are 0xAARRGGBB; the alpha byte is ignored (the picture is written opaque). The file is
// written beside and put in place whole; on failure *error, when given, holds the errno.
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp,
              int* error = nullptr);

}  // namespace tavrin
