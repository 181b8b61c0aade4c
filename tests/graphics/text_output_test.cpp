// Text on surfaces and the back buffer: colour conversion, only glyph pixels, nothing without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/task.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

constexpr uint32_t kBackground = 0x5A0A0B0C;

// Changed pixels must be exactly the set colour (the alpha byte kept); returns how many changed
// and checks they lie in the text's cells.
int expectOnlyGlyphPixels(const Surface& s, uint32_t rgb, int left, int top, int right,
                          int bottom) {
  int changed = 0;
  for (int r = 0; r < s.height; ++r)
    for (int c = 0; c < s.width; ++c) {
      uint32_t p = s.at(c, r);
      if (p == kBackground) continue;
      ++changed;
      EXPECT_EQ(p, (kBackground & 0xFF000000u) | rgb) << c << "," << r;
      EXPECT_TRUE(c >= left && c < right && r >= top && r < bottom) << c << "," << r;
    }
  return changed;
}

TEST(TextOutput, SurfaceTextTurnsTheColorrefIntoAPixelColour) {
  Harness h;
  Screen screen{.rasteriser = &h.platform.text()};
  Surface s(120, 40, &screen);
  s.Fill(kBackground);
  EXPECT_EQ(s.setTextColor(0x00112233), 0u);
  EXPECT_EQ(s.setTextColor(0x00C08040), 0x00112233u);
  std::string text = utf8ToSjis("あA口");
  s.drawText(text.c_str(), 7, 5, 10, 20, text::kFaceGothic);
  int changed = expectOnlyGlyphPixels(s, 0x004080C0, 7, 5, 7 + 20 + 10 + 20, 5 + 20);
  EXPECT_GT(changed, 30);

  // Text beyond the edges is cut, and a missing face or string draws nothing.
  s.drawText(text.c_str(), -15, -12, 12, 24, text::kFaceGothic);
  s.drawText(text.c_str(), 110, 30, 12, 24, text::kFaceGothic);
  s.drawText(nullptr, 0, 0, 12, 24, text::kFaceGothic);
  s.drawText(text.c_str(), 0, 0, 12, 24, nullptr);
  expectOnlyGlyphPixels(s, 0x004080C0, -15, -12, 200, 60);
}

TEST(TextOutput, BackBufferTextUsesItsOwnColourAndNeedsABackBuffer) {
  Harness h;
  const Screen none;  // no display service yet: nothing to set
  EXPECT_EQ(SetBackBufferTextColor(none, 0x0000FF), 0u);
  DrawBackBufferText(none, "A", 0, 0, 12, 24, text::kFaceGothic);

  DisplayService& display = *startDisplayService(*h.application);
  Surface& back = *display.backBuffer;
  back.Fill(kBackground);
  EXPECT_EQ(SetBackBufferTextColor(display, 0x0000FF), 0u);
  EXPECT_EQ(SetBackBufferTextColor(display, 0x00FF00FE), 0x0000FFu);
  std::string text = utf8ToSjis("選択肢");
  DrawBackBufferText(display, text.c_str(), 300, 200, 12, 24, text::kFaceGothic);
  EXPECT_GT(expectOnlyGlyphPixels(back, 0x00FE00FF, 300, 200, 300 + 72, 224), 60);
}

}  // namespace
}  // namespace tavrin
