// A 32-bit picture that is a task: bottom-up rows of 0xAARRGGBB pixels, and everything drawn on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/task.h"
#include "graphics/screen.h"
#include "platform/rect.h"

namespace tavrin {

// Pure green, the transparent colour of every keyed picture.
inline constexpr uint32_t colorKey = 0x00FF00;

class Surface : public Task {
 public:
  // All zero: black with alpha 0. A size that is not positive, or too large to hold, gives an
  // empty surface (width and height 0) on which every operation does nothing. The screen is
  // what a null destination and the text mean; the surface only reads it.
  Surface(int width, int height, const Screen* screen = nullptr);
  ~Surface() override;

  // Image files: the BMP and TGA subsets, placed bottom-left; a file that cannot be opened is
  // replaced by Dat/Img/Error.bmp or Dat/Img/Error.tga. Paths are Shift-JIS. Header fields are
  // trusted, but nothing is read past the file's end: pixels the file does not hold stay as they
  // were, and so does the whole surface when not even the error image can be read.
  void LoadBmp(const char* path);
  void LoadTga(const char* path);
  void Fill(uint32_t value);

  // The blit family; a null destination is the screen's back buffer (nothing is drawn when there
  // is none). (x, y) is where the source's top-left pixel lands, in top-down
  // coordinates; only destination pixels inside the destination are visited. Levels above 255
  // count as 255. `other` is read at the source's own pixel index and must have the source's
  // size; with any other size nothing is drawn.
  void Blit(int x, int y, Surface* dst);
  // One wedge of a clock wipe around the screen's centre (a surface without a screen: the
  // destination's): steps wedges of a wipe together cover every pixel exactly once.
  void BlitWedge(int x, int y, int step, int steps, Surface* dst);
  void BlitKeyed(int x, int y, uint32_t key, Surface* dst);
  void BlitAlpha(int x, int y, Surface* dst);
  void BlitNegative(int x, int y, Surface* dst);
  void BlitCrossfade(int x, int y, int level, Surface* other, Surface* dst);
  void BlitFadeColor(int x, int y, int level, uint32_t color, Surface* dst);
  void BlitCrossfadeKeyed(int x, int y, int level, uint32_t key, Surface* other, Surface* dst);
  void BlitBlendKeyed(int x, int y, int level, uint32_t key, Surface* dst);
  void BlitRectKeyed(int x, int y, uint32_t key, const Rect& rect, Surface* dst);
  void BlitRect(int x, int y, const Rect& rect, Surface* dst);
  // The whole source scaled onto the whole destination, nearest pixel, no smoothing: destination
  // pixel (c, r) takes source pixel (c × ws / wd, r × hs / hd), both top-down.
  void StretchBlit(Surface* dst);

  // Text drawn into this surface with the screen's rasteriser: transparent background, only glyph
  // pixels, in textColor (a COLORREF 0x00BBGGRR). Cells are charHeight high, half-width
  // characters charWidth wide.
  uint32_t setTextColor(uint32_t colorref);
  void drawText(const char* sjis, int x, int y, int charWidth, int charHeight,
                const char* faceSjis);

  uint32_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t textColor = 0;

  uint32_t& at(int column, int topDownRow) {
    return bits[static_cast<size_t>(height - 1 - topDownRow) * static_cast<size_t>(width) + static_cast<size_t>(column)];
  }
  uint32_t at(int column, int topDownRow) const {
    return bits[static_cast<size_t>(height - 1 - topDownRow) * static_cast<size_t>(width) + static_cast<size_t>(column)];
  }

 private:
  Surface* target(Surface* dst) const;

  const Screen* screen_;
  struct FreePixels {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  // From calloc: a large picture starts as pages of zeros that cost memory only once drawn on.
  std::unique_ptr<uint32_t[], FreePixels> storage_;
};

// The screen's back buffer's text operations; without a back buffer they do nothing (and return
// 0).
uint32_t SetBackBufferTextColor(const Screen& screen, uint32_t colorref);
void DrawBackBufferText(const Screen& screen, const char* sjis, int x, int y, int charWidth,
                        int charHeight, const char* faceSjis);

}  // namespace tavrin
