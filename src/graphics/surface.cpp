// Surfaces: construction, fills, the BMP and TGA loaders and text.
#include "graphics/surface.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "graphics/image_file.h"
#include "platform/file_path.h"
#include "platform/text_rasteriser.h"

namespace tavrin {

namespace {

// 64 Mi pixels (256 MiB) is far beyond any picture of a 640×480 game; larger requests are faults.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

constexpr char kErrorBmp[] = "Dat/Img/Error.bmp";
constexpr char kErrorTga[] = "Dat/Img/Error.tga";

using CopyImageFile = ImageCopy (*)(Surface&, const uint8_t*, size_t);

// The file, or the error image in its place; every file that does not serve is told in the log.
void loadImageFile(Surface& s, const char* path, const char* errorImage, CopyImageFile copy) {
  std::vector<uint8_t> file;
  const char* used = path;
  if (!path || !readWholeFile(path, file)) {
    logFileProblem("image", path, "cannot be read",
                   (std::string("shown as ") + errorImage).c_str());
    used = errorImage;
    if (!readWholeFile(errorImage, file)) {
      logFileProblem("error image", errorImage, "cannot be read", "nothing shown");
      return;
    }
  }
  switch (copy(s, file.data(), file.size())) {
    case ImageCopy::Cut:
      logFileProblem("image", used, "cut short", "the rest of the picture is not drawn");
      break;
    case ImageCopy::NotImage:
      logFileProblem("image", used, "not a picture this program reads", "nothing drawn");
      break;
    case ImageCopy::Whole:
      break;
  }
}

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The shape of a bottom-up pixel file as its header claims it.
struct PixelLayout {
  uint64_t dataOffset = 0;
  int64_t width = 0;
  int64_t height = 0;
  uint64_t stride = 0;
  int bytesPerPixel = 3;  // 3: blue, green, red (the alpha byte stays); 4: with alpha
};

// File row i goes to memory row i, file column j to column j, as far as both the surface and the
// file reach. A file that ends early leaves the rest of the surface as it was.
ImageCopy copyFileRows(Surface& s, const uint8_t* data, uint64_t size, const PixelLayout& l) {
  int64_t rows = std::min<int64_t>(s.height, l.height);
  int64_t cols = std::min<int64_t>(s.width, l.width);
  if (rows <= 0 || cols <= 0) return ImageCopy::Whole;
  for (int64_t i = 0; i < rows; ++i) {
    uint64_t start = l.dataOffset + static_cast<uint64_t>(i) * l.stride;
    if (start >= size) return ImageCopy::Cut;
    int64_t n = std::min<int64_t>(cols, static_cast<int64_t>((size - start) / static_cast<uint64_t>(l.bytesPerPixel)));
    const uint8_t* p = data + start;
    uint32_t* out = s.bits + i * s.width;
    if (l.bytesPerPixel == 4) {
      for (int64_t j = 0; j < n; ++j, p += 4)
        out[j] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    } else {
      for (int64_t j = 0; j < n; ++j, p += 3)
        out[j] = (out[j] & 0xFF000000u) | static_cast<uint32_t>(p[0]) |
                 static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
    if (n < cols) return ImageCopy::Cut;
  }
  return ImageCopy::Whole;
}

}  // namespace

Surface::Surface(int w, int h, const Screen* screen) : screen_(screen) {
  if (w > 0 && h > 0 && static_cast<int64_t>(w) * h <= kMaxPixels) {
    storage_.reset(
        static_cast<uint32_t*>(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), sizeof(uint32_t))));
    if (storage_) {
      width = w;
      height = h;
    }
  }
  bits = storage_.get();
}

// The screen may be gone when a surface goes in the final teardown: nothing of it is read here.
Surface::~Surface() = default;

Surface* Surface::target(Surface* dst) const {
  if (dst) return dst;
  return screen_ ? screen_->backBuffer : nullptr;
}

void Surface::Fill(uint32_t value) {
  std::fill_n(bits, static_cast<size_t>(width) * static_cast<size_t>(height), value);
}

ImageCopy copyBmpFile(Surface& s, const uint8_t* data, size_t size) {
  if (!data || size < 26) return ImageCopy::NotImage;
  PixelLayout l;
  l.dataOffset = readU32(data + 10);
  l.width = static_cast<int32_t>(readU32(data + 18));
  l.height = static_cast<int32_t>(readU32(data + 22));
  l.bytesPerPixel = 3;
  // Top-down files (negative height) copy nothing.
  if (l.width <= 0 || l.height <= 0) return ImageCopy::NotImage;
  l.stride = (static_cast<uint64_t>(l.width) * 3 + 3) / 4 * 4;
  return copyFileRows(s, data, size, l);
}

ImageCopy copyTgaFile(Surface& s, const uint8_t* data, size_t size) {
  if (!data || size < 18) return ImageCopy::NotImage;
  PixelLayout l;
  l.dataOffset = 18;
  l.width = readU16(data + 12);
  l.height = readU16(data + 14);
  l.bytesPerPixel = 4;
  l.stride = static_cast<uint64_t>(l.width) * 4;
  return copyFileRows(s, data, size, l);
}

void Surface::LoadBmp(const char* path) { loadImageFile(*this, path, kErrorBmp, copyBmpFile); }

void Surface::LoadTga(const char* path) { loadImageFile(*this, path, kErrorTga, copyTgaFile); }

uint32_t Surface::setTextColor(uint32_t colorref) {
  uint32_t previous = textColor;
  textColor = colorref;
  return previous;
}

void Surface::drawText(const char* sjis, int x, int y, int charWidth, int charHeight,
                       const char* faceSjis) {
  if (!screen_ || !screen_->rasteriser || !sjis || width == 0) return;
  uint32_t rgb = ((textColor & 0xFF) << 16) | (textColor & 0xFF00) | ((textColor >> 16) & 0xFF);
  screen_->rasteriser->draw({bits, width, height, true}, x, y, sjis, charWidth, charHeight,
                            faceSjis ? faceSjis : "", rgb);
}

uint32_t SetBackBufferTextColor(const Screen& screen, uint32_t colorref) {
  if (!screen.backBuffer) return 0;
  return screen.backBuffer->setTextColor(colorref);
}

void DrawBackBufferText(const Screen& screen, const char* sjis, int x, int y, int charWidth,
                        int charHeight, const char* faceSjis) {
  if (!screen.backBuffer) return;
  screen.backBuffer->drawText(sjis, x, y, charWidth, charHeight, faceSjis);
}

}  // namespace tavrin
