// Rectangles, shadows, blended pixels and gothic text on top-down canvases.
#include "platform/sdl/paint.h"

#include <algorithm>

#include "resources/texts.h"

namespace tavrin::paint {
namespace {

// Writes rectangles, single pixels and text into 32-bit canvases, with y counted from the top
// whichever way the rows are stored. Rectangles are cut to the canvas by clip, and row then turns
// y into a place in memory; blend makes its own bounds test. Pixels written by fill, darken and
// blend get 0xFF in their top byte.
Rect clip(const Canvas& c, const Rect& r) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, c.width),
          std::min(r.bottom, c.height)};
}

uint32_t* row(const Canvas& c, int y) {
  int memRow = c.bottomUp ? c.height - 1 - y : y;
  return c.pixels + static_cast<size_t>(memRow) * static_cast<size_t>(c.width);
}

}  // namespace

void fill(const Canvas& canvas, const Rect& rect, uint32_t rgb) {
  Rect r = clip(canvas, rect);
  for (int y = r.top; y < r.bottom; ++y) std::fill(row(canvas, y) + r.left, row(canvas, y) + r.right, 0xFF000000u | rgb);
}

// The one-pixel edge lies inside r, since right and bottom are exclusive.
void frame(const Canvas& canvas, const Rect& r, uint32_t rgb) {
  fill(canvas, {r.left, r.top, r.right, r.top + 1}, rgb);
  fill(canvas, {r.left, r.bottom - 1, r.right, r.bottom}, rgb);
  fill(canvas, {r.left, r.top, r.left + 1, r.bottom}, rgb);
  fill(canvas, {r.right - 1, r.top, r.right, r.bottom}, rgb);
}

void darken(const Canvas& canvas, const Rect& rect, int alpha) {
  Rect r = clip(canvas, rect);
  uint32_t keep = static_cast<uint32_t>(255 - std::clamp(alpha, 0, 255));
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* line = row(canvas, y);
    for (int x = r.left; x < r.right; ++x) {
      uint32_t p = line[x];
      uint32_t red = ((p >> 16) & 0xFF) * keep / 255, green = ((p >> 8) & 0xFF) * keep / 255,
               blue = (p & 0xFF) * keep / 255;
      line[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
  }
}

void pixel(const Canvas& canvas, int x, int y, uint32_t rgb) { blend(canvas, x, y, rgb, 255); }

void blend(const Canvas& canvas, int x, int y, uint32_t rgb, int coverage) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || coverage <= 0) return;
  uint32_t& p = row(canvas, y)[x];
  uint32_t a = static_cast<uint32_t>(std::min(coverage, 255));
  auto mix = [a](uint32_t under, uint32_t over) { return (over * a + under * (255 - a) + 127) / 255; };
  uint32_t red = mix((p >> 16) & 0xFF, (rgb >> 16) & 0xFF);
  uint32_t green = mix((p >> 8) & 0xFF, (rgb >> 8) & 0xFF);
  uint32_t blue = mix(p & 0xFF, rgb & 0xFF);
  p = 0xFF000000u | (red << 16) | (green << 8) | blue;
}

int text(TextRasteriser& rasteriser, const Canvas& canvas, int x, int y, std::string_view sjis,
         uint32_t rgb) {
  return rasteriser.draw(canvas, x, y, sjis, kCharWidth, kCharHeight, text::kFaceGothic, rgb);
}

}  // namespace tavrin::paint
