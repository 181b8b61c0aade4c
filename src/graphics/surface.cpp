// Surfaces: construction, fills and text.
#include "graphics/surface.h"

#include "app/application.h"
#include "graphics/display_service.h"
#include "platform/text_rasteriser.h"

namespace tavrin {

Surface::Surface(int w, int h) {
  if (w > 0 && h > 0 && static_cast<int64_t>(w) * h <= (1 << 26)) {
    storage_.assign(static_cast<size_t>(w) * h, 0);
    width = w;
    height = h;
  }
  bits = storage_.data();
}

Surface::~Surface() = default;

void Surface::Fill(uint32_t value) { std::fill(storage_.begin(), storage_.end(), value); }

uint32_t Surface::setTextColor(uint32_t colorref) {
  uint32_t previous = textColor;
  textColor = colorref;
  return previous;
}

void Surface::drawText(const char* sjis, int x, int y, int charWidth, int charHeight,
                       const char* faceSjis) {
  if (!app || !app->platform || !sjis || width == 0) return;
  uint32_t rgb = ((textColor & 0xFF) << 16) | (textColor & 0xFF00) | ((textColor >> 16) & 0xFF);
  app->platform->text().draw({bits, width, height, true}, x, y, sjis, charWidth, charHeight,
                             faceSjis, rgb);
}

uint32_t SetBackBufferTextColor(uint32_t colorref) {
  if (!app || !app->display || !app->display->backBuffer) return 0;
  return app->display->backBuffer->setTextColor(colorref);
}

void DrawBackBufferText(const char* sjis, int x, int y, int charWidth, int charHeight,
                        const char* faceSjis) {
  if (!app || !app->display || !app->display->backBuffer) return;
  app->display->backBuffer->drawText(sjis, x, y, charWidth, charHeight, faceSjis);
}

}  // namespace tavrin
