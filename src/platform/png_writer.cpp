// The PNG encoder: RGB rows, filter none, compressed and checksummed with zlib.
#include "platform/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <vector>

#include "platform/file_replace.h"

namespace tavrin {
namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<uint32_t>(
                 ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp,
              int* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = EINVAL;
    return false;
  }
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * static_cast<size_t>(width * 3 + 1));
  for (int r = 0; r < height; ++r) {
    int mem = bottomUp ? height - 1 - r : r;
    raw.push_back(0);  // filter: none
    for (int c = 0; c < width; ++c) {
      uint32_t p = pixels[static_cast<size_t>(mem) * static_cast<size_t>(width) + static_cast<size_t>(c)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  uLongf packed = ::compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(packed);
  if (::compress2(z.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    if (error) *error = ENOMEM;
    return false;
  }
  z.resize(packed);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(width));
  put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return writeFileReplacing(path, out.data(), out.size(), error);
}

}  // namespace tavrin
