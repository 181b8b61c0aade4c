// Small software painting on top-down 32-bit canvases: the backend's own bar, popups and dialogs.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/rect.h"
#include "platform/text_rasteriser.h"

namespace tavrin::paint {

// Every colour here is 0x00RRGGBB; pixels are written opaque.
void fill(const Canvas& canvas, const Rect& rect, uint32_t rgb);
void frame(const Canvas& canvas, const Rect& rect, uint32_t rgb);
// Mixes black into the pixels by alpha/255: the soft shadow under popups.
void darken(const Canvas& canvas, const Rect& rect, int alpha);
void pixel(const Canvas& canvas, int x, int y, uint32_t rgb);
// Blends rgb over a pixel with coverage 0..255 (anti-aliased icon edges).
void blend(const Canvas& canvas, int x, int y, uint32_t rgb, int coverage);

// Text in the system's gothic face at the backend's one cell size.
inline constexpr int kCharWidth = 6;
inline constexpr int kCharHeight = 12;
int text(TextRasteriser& rasteriser, const Canvas& canvas, int x, int y, std::string_view sjis,
         uint32_t rgb);
inline int textWidth(std::string_view sjis) { return TextRasteriser::measure(sjis, kCharWidth); }

}  // namespace tavrin::paint
