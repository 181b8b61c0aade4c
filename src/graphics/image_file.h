// The copying rules of the BMP and TGA loaders, on a file already read into memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrin {

class Surface;

// Header fields are trusted; nothing is read outside [data, data + size) nor written outside the
// surface. Pixels the file does not hold keep their values.
void copyBmpFile(Surface& s, const uint8_t* data, size_t size);
void copyTgaFile(Surface& s, const uint8_t* data, size_t size);

}  // namespace tavrin
