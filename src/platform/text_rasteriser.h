// Glyph rasteriser on FreeType: draws Shift-JIS text in one colour into 32-bit pixel arrays.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavrin {

// A 32-bit pixel array 0xAARRGGBB; rows are bottom-up (as surfaces keep them) or top-down.
struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool bottomUp = true;
};

class TextRasteriser {
 public:
  // fontLookup names the font file that stands for a face name (Shift-JIS).
  using FontLookup = std::function<std::string(const std::string& faceSjis)>;
  explicit TextRasteriser(FontLookup fontLookup);
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // Draws text with the top-left of its first cell at (x, y), top-down picture coordinates.
  // Cells are charHeight high; half-width characters advance charWidth, full-width ones twice
  // that. Only glyph pixels are written, with the red, green and blue of rgb (0x00RRGGBB); the
  // alpha bytes stay. Returns the advance in pixels; false-y 0 when the face cannot be had.
  int draw(const Canvas& canvas, int x, int y, std::string_view sjis, int charWidth,
           int charHeight, const std::string& faceSjis, uint32_t rgb);

  // Width in pixels that draw() would advance.
  static int measure(std::string_view sjis, int charWidth);

 private:
  // The glyph's pixels as runs along its rows: a line of text is drawn every frame while a
  // message or the backlog shows, and a run is filled at once where pixels were tested one by
  // one.
  struct Run {
    int row = 0;    // from the glyph's top
    int left = 0;   // from the glyph's left, the first pixel of the run
    int right = 0;  // one past the last
  };
  struct Glyph {
    int left = 0;  // from the cell's left edge
    int top = 0;   // from the cell's top edge
    std::vector<Run> runs;
  };
  struct Face;

  Face* face(const std::string& faceSjis);
  const Glyph& glyph(Face& face, uint32_t codepoint, int charWidth, int charHeight);

  FontLookup fontLookup_;
  void* library_ = nullptr;  // FT_Library
  std::map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace tavrin
