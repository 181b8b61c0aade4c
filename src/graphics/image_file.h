// The copying rules of the BMP and TGA loaders, on a file already read into memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrin {

class Surface;

// How much of a file's picture reached the surface.
enum class ImageCopy : uint8_t {
  Whole,     // every pixel the surface and the picture share
  Cut,       // the file ends before the picture does
  NotImage,  // too short for its header, or a header that describes no picture
};

// Header fields are trusted; nothing is read outside [data, data + size) nor written outside the
// surface. Pixels the file does not hold keep their values.
ImageCopy copyBmpFile(Surface& s, const uint8_t* data, size_t size);
ImageCopy copyTgaFile(Surface& s, const uint8_t* data, size_t size);

}  // namespace tavrin
