// Separable bilinear stretching: each picture row needed is sampled along once, then the two rows
// around each output row are mixed.
#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace tavrin {
namespace {

// a and b mixed, b weighing w of 256: the red and blue channels together, then green; opaque.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::taps(int n, int whole, int m) {
  std::vector<Tap> t(static_cast<size_t>(std::max(m, 0)));
  if (n <= 0 || m <= 0) return t;
  whole = std::max(whole, 1);
  const int64_t enlarged = int64_t{n} * whole;
  for (int x = 0; x < m; ++x) {
    // The centre of output pixel x on the enlarged picture, in 256ths of its pixels, less half a
    // pixel: the enlarged pixel it lies past and how far.
    int64_t u = ((2 * int64_t{x} + 1) * enlarged * 256) / (2 * int64_t{m}) - 128;
    u = std::clamp<int64_t>(u, 0, (enlarged - 1) * 256);
    const int64_t i = u >> 8, j = std::min(i + 1, enlarged - 1);
    Tap& tap = t[static_cast<size_t>(x)];
    tap.a = static_cast<int32_t>(i / whole);
    tap.b = static_cast<int32_t>(j / whole);
    tap.weight = tap.a == tap.b ? 0 : static_cast<uint32_t>(u & 255);
  }
  return t;
}

void PictureScaler::sampleRow(const uint32_t* row, std::vector<uint32_t>& into) const {
  into.resize(columns_.size());
  for (size_t x = 0; x < columns_.size(); ++x) {
    const Tap& c = columns_[x];
    into[x] = c.weight == 0 ? row[c.a] : mix(row[c.a], row[c.b], c.weight);
  }
}

void PictureScaler::scale(const uint32_t* picture, int width, int height, int whole,
                          uint32_t* out, int outWidth, int outHeight, int outPitch) {
  if (!picture || !out || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return;
  if (width != width_ || height != height_ || whole != whole_ || outWidth != outWidth_ ||
      outHeight != outHeight_) {
    columns_ = taps(width, whole, outWidth);
    rows_ = taps(height, whole, outHeight);
    width_ = width;
    height_ = height;
    whole_ = whole;
    outWidth_ = outWidth;
    outHeight_ = outHeight;
  }
  int upperRow = -1, lowerRow = -1;
  for (int y = 0; y < outHeight; ++y) {
    const Tap& r = rows_[static_cast<size_t>(y)];
    // The rows only move down: the lower row of one output row is often the upper of the next.
    if (r.a != upperRow) {
      if (r.a == lowerRow) {
        std::swap(upper_, lower_);
        lowerRow = -1;
      } else {
        sampleRow(picture + static_cast<size_t>(r.a) * static_cast<size_t>(width), upper_);
      }
      upperRow = r.a;
    }
    uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(outPitch);
    if (r.weight == 0) {
      std::memcpy(to, upper_.data(), static_cast<size_t>(outWidth) * sizeof(uint32_t));
      continue;
    }
    if (r.b != lowerRow) {
      sampleRow(picture + static_cast<size_t>(r.b) * static_cast<size_t>(width), lower_);
      lowerRow = r.b;
    }
    // Byte by byte, every channel alike (the picture is opaque, so is the mix): a loop the
    // compiler does sixteen bytes at a time.
    const auto* a = reinterpret_cast<const uint8_t*>(upper_.data());
    const auto* b = reinterpret_cast<const uint8_t*>(lower_.data());
    auto* into = reinterpret_cast<uint8_t*>(to);
    const uint16_t w = static_cast<uint16_t>(r.weight), v = static_cast<uint16_t>(256 - w);
    const size_t bytes = static_cast<size_t>(outWidth) * sizeof(uint32_t);
    for (size_t i = 0; i < bytes; ++i)
      into[i] = static_cast<uint8_t>((a[i] * v + b[i] * w) >> 8);
  }
}

}  // namespace tavrin
