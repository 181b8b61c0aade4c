// The glyph rasteriser: glyphs land in their cells, only glyph pixels change, colour exact.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sjis.h"
#include "platform/text_rasteriser.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// The edges start inverted, so the first changed pixel sets all four. With nothing drawn, count
// stays 0 and the edges mean nothing, so check count first. right and bottom are the last changed
// column and row, not one past them.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
};

// The top byte is neither 0 nor 0xFF, so a draw that cleared or filled it would show. A glyph
// drawn in 0x123456 would look like background and go uncounted.
constexpr uint32_t kBackground = 0x80123456;

// Draws into a top-down or bottom-up canvas and reports the box of changed pixels (top-down).
Box drawAndMeasure(const std::string& sjis, int x, int y, int cw, int ch, bool bottomUp,
                   uint32_t rgb = 0x00FFFFFF, int w = 120, int h = 60) {
  TextRasteriser text([](const std::string&) { return std::string(TAVRIN_FONT_FILE); });
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kBackground);
  text.draw({pixels.data(), w, h, bottomUp}, x, y, sjis, cw, ch, text::kFaceGothic, rgb);
  Box b;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      uint32_t p = pixels[static_cast<size_t>(bottomUp ? h - 1 - r : r) * static_cast<size_t>(w) + static_cast<size_t>(c)];
      if (p == kBackground) continue;
      EXPECT_EQ(p, (kBackground & 0xFF000000u) | (rgb & 0xFFFFFFu)) << c << "," << r;
      ++b.count;
      b.left = std::min(b.left, c);
      b.right = std::max(b.right, c);
      b.top = std::min(b.top, r);
      b.bottom = std::max(b.bottom, r);
    }
  return b;
}

TEST(TextRasteriser, AFullWidthGlyphLandsInsideItsCell) {
  for (bool bottomUp : {false, true}) {
    Box b = drawAndMeasure(utf8ToSjis("口"), 10, 5, 12, 24, bottomUp);
    ASSERT_GT(b.count, 20);
    EXPECT_GE(b.left, 10);
    EXPECT_LT(b.right, 10 + 24);
    EXPECT_GE(b.top, 5);
    EXPECT_LT(b.bottom, 5 + 24);
    EXPECT_GT(b.right - b.left, 12);  // a full-width glyph spans more than one half cell
  }
}

TEST(TextRasteriser, HalfWidthCharactersAdvanceOneCellFullWidthTwo) {
  TextRasteriser text([](const std::string&) { return std::string(TAVRIN_FONT_FILE); });
  std::vector<uint32_t> pixels(200 * 30, 0);
  EXPECT_EQ(text.draw({pixels.data(), 200, 30, true}, 0, 0, utf8ToSjis("Aあ1"), 12, 24,
                      text::kFaceGothic, 0xFFFFFF),
            12 + 24 + 12);
  // Half-width katakana take one cell each, like Latin letters.
  EXPECT_EQ(TextRasteriser::measure(utf8ToSjis("ｱｲあ"), 7), 7 + 7 + 14);
  // The second glyph starts after the first cell.
  Box second = drawAndMeasure(utf8ToSjis(" I"), 0, 0, 10, 20, false);
  EXPECT_GE(second.left, 10);
}

TEST(TextRasteriser, ClipsAtEveryEdgeAndDrawsNothingOutside) {
  // Cells are 24 wide from x = -30: the first ends at -6, unseen, the second is cut at the left
  // edge and the third, 18 to 42, at the right edge of 40. The top ten rows are lost as well.
  Box b = drawAndMeasure(utf8ToSjis("あいう"), -30, -10, 12, 24, true, 0x00FF0000, 40, 20);
  EXPECT_GT(b.count, 0);
  EXPECT_EQ(drawAndMeasure(utf8ToSjis("あ"), 500, 500, 12, 24, true).count, 0);
  EXPECT_EQ(drawAndMeasure(utf8ToSjis("あ"), -100, 0, 12, 24, true).count, 0);
}

TEST(TextRasteriser, AMissingFaceDrawsNothing) {
  TextRasteriser text([](const std::string&) { return std::string("/nonexistent.ttf"); });
  std::vector<uint32_t> pixels(100 * 30, kBackground);
  // The advance is 0 too, not the 36 that three half cells would give.
  EXPECT_EQ(text.draw({pixels.data(), 100, 30, true}, 0, 0, "abc", 12, 24, "x", 0xFFFFFF), 0);
  for (uint32_t p : pixels) ASSERT_EQ(p, kBackground);
}

}  // namespace
}  // namespace tavrin
