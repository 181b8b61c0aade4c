// The PNG encoder: libpng's, on the picture's RGB rows top-down, the file put in place whole.
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <vector>

#include "platform/file_replace.h"

namespace tavrin {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp,
              int* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = EINVAL;
    return false;
  }
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  std::vector<uint8_t> rgb;
  rgb.reserve(w * h * 3);
  for (size_t r = 0; r < h; ++r) {
    const uint32_t* row = pixels + (bottomUp ? h - 1 - r : r) * w;
    for (size_t c = 0; c < w; ++c) {
      rgb.push_back(static_cast<uint8_t>(row[c] >> 16));
      rgb.push_back(static_cast<uint8_t>(row[c] >> 8));
      rgb.push_back(static_cast<uint8_t>(row[c]));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t bytes = 0;
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    if (error) *error = ENOMEM;
    return false;
  }
  std::vector<uint8_t> out(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    if (error) *error = ENOMEM;
    return false;
  }
  out.resize(bytes);
  return writeFileReplacing(path, out.data(), out.size(), error);
}

}  // namespace tavrin
