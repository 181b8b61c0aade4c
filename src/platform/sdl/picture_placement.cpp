// The fit of the picture to the drawable, per filter, the menu bar beside it, and the way back
// for the mouse.
#include "platform/sdl/picture_placement.h"

#include <algorithm>
#include <cstdint>

namespace tavrin {

std::optional<ScaleFilter> scaleFilterNamed(std::string_view name) {
  if (name == "nearest") return ScaleFilter::Nearest;
  if (name == "sharp") return ScaleFilter::Sharp;
  if (name == "linear") return ScaleFilter::Linear;
  return std::nullopt;
}

PicturePlacement placePicture(int drawableWidth, int drawableHeight, int imageWidth,
                              int imageHeight, ScaleFilter filter) {
  PicturePlacement p;
  if (drawableWidth <= 0 || drawableHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return p;
  int whole = std::min(drawableWidth / imageWidth, drawableHeight / imageHeight);
  int64_t w = drawableWidth, h = drawableHeight;
  if (filter == ScaleFilter::Nearest && whole >= 1) {
    w = static_cast<int64_t>(imageWidth) * whole;
    h = static_cast<int64_t>(imageHeight) * whole;
  } else if (w * imageHeight <= h * imageWidth) {
    h = w * imageHeight / imageWidth;
  } else {
    w = h * imageWidth / imageHeight;
  }
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  p.x = (drawableWidth - p.width) / 2;
  p.y = (drawableHeight - p.height) / 2;
  p.wholeScale = whole;
  bool atWholeScale = whole >= 1 && w == static_cast<int64_t>(imageWidth) * whole &&
                      h == static_cast<int64_t>(imageHeight) * whole;
  // Nearest below the picture's own size has no whole scale to keep to: it samples, unsmoothed.
  p.smoothed = filter == ScaleFilter::Linear || (filter == ScaleFilter::Sharp && !atWholeScale);
  return p;
}

void PicturePlacement::toImage(int64_t drawableX, int64_t drawableY, int imageWidth,
                               int imageHeight, int& outX, int& outY) const {
  int64_t ix = (drawableX - x) * imageWidth, iy = (drawableY - y) * imageHeight;
  outX = static_cast<int>(std::clamp<int64_t>(ix >= 0 ? ix / width : -1, 0, imageWidth - 1));
  outY = static_cast<int>(std::clamp<int64_t>(iy >= 0 ? iy / height : -1, 0, imageHeight - 1));
}

void PicturePlacement::toDrawable(int imageX, int imageY, int imageWidth, int imageHeight,
                                  int64_t& drawableX, int64_t& drawableY) const {
  // toImage takes drawable pixel d to image pixel v when d − offset lies from
  // ceil(v × size / image) to ceil((v + 1) × size / image) − 1; the middle of that run.
  auto middle = [](int64_t v, int offset, int size, int image) {
    auto ceilDiv = [](int64_t a, int64_t b) { return (a + b - 1) / b; };
    v = std::clamp<int64_t>(v, 0, image - 1);
    int64_t first = ceilDiv(v * size, image), last = ceilDiv((v + 1) * size, image) - 1;
    return offset + (first + std::max(first, last)) / 2;
  };
  drawableX = middle(imageX, x, width, imageWidth);
  drawableY = middle(imageY, y, height, imageHeight);
}

WindowLayout layOutWindow(const WindowShape& shape) {
  WindowLayout l;
  l.barScale = std::max(shape.barScale, 1);
  l.barAbove = shape.barAbove;
  const int width = std::max(shape.drawableWidth, 0), height = std::max(shape.drawableHeight, 0);
  if (shape.barHeight > 0) {
    l.barRows = std::min(shape.barHeight * l.barScale, height);
    l.barWidth = (width + l.barScale - 1) / l.barScale;
  }
  const int top = l.barAbove ? l.barRows : 0;
  l.picture = placePicture(width, height - top, shape.pictureWidth, shape.pictureHeight,
                           shape.filter);
  l.picture.y += top;
  return l;
}

void WindowLayout::toBar(int64_t drawableX, int64_t drawableY, int& x, int& y) const {
  // Rounded down on both sides of zero, so that a position left of the drawable is not the bar's
  // first pixel.
  auto down = [this](int64_t v) {
    int64_t q = v >= 0 ? v / barScale : -((-v + barScale - 1) / barScale);
    return static_cast<int>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
  };
  x = down(drawableX);
  y = down(drawableY);
}

}  // namespace tavrin
