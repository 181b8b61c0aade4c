// The smoothed enlargement the software renderer gets: where each output pixel samples, and the
// mixed colours of a small picture, at a whole scale, beyond it (sharp) and all the way (linear).
#include "platform/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {
namespace {

TEST(PictureScalerTest, TapsSampleThePictureEnlargedInWholePixelsThenStretched) {
  struct Case {
    const char* name;
    int n, whole, m;
    std::vector<PictureScaler::Tap> taps;  // a, b, b's weight of 256 (b only where it weighs)
  };
  const Case cases[] = {
      {"linear, doubled: between the pixels a quarter and three quarters", 2, 1, 4,
       {{0, 0, 0}, {0, 1, 64}, {0, 1, 192}, {1, 1, 0}}},
      {"a whole scale alone: every pixel a block, nothing mixed", 2, 2, 4,
       {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
      {"sharp beyond two: mixed only where two blocks meet", 2, 2, 5,
       {{0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 1, 0}}},
      {"the same size: each pixel itself", 3, 1, 3, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
      {"smaller: between the pixels it falls on", 4, 1, 2, {{0, 1, 128}, {2, 3, 128}}},
      {"no whole scale (0) counts as 1", 2, 0, 4, {{0, 0, 0}, {0, 1, 64}, {0, 1, 192}, {1, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PictureScaler::Tap> taps = PictureScaler::taps(c.n, c.whole, c.m);
    ASSERT_EQ(taps.size(), c.taps.size());
    for (size_t i = 0; i < taps.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(taps[i].a, c.taps[i].a);
      EXPECT_EQ(taps[i].weight, c.taps[i].weight);
      if (c.taps[i].weight != 0) {  // else b does not count
        EXPECT_EQ(taps[i].b, c.taps[i].b);
      }
    }
  }
}

TEST(PictureScalerTest, ScalesAcrossRowsAndColumnsIntoItsPitchAndLeavesTheRestAlone) {
  // Black and white side by side over a red row: doubled smoothed into rows 6 pixels apart.
  const std::vector<uint32_t> picture = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000};
  std::vector<uint32_t> out(4 * 6, 0x12345678);
  PictureScaler scaler;
  scaler.scale(picture.data(), 2, 2, 1, out.data(), 4, 4, 6);
  auto at = [&](int x, int y) { return out[static_cast<size_t>(y) * 6 + static_cast<size_t>(x)]; };
  // The first row is the first picture row along: 0, ¼ and ¾ of white, white.
  EXPECT_EQ(at(0, 0), 0xFF000000u);
  EXPECT_EQ(at(1, 0), 0xFF3F3F3Fu);
  EXPECT_EQ(at(2, 0), 0xFFBFBFBFu);
  EXPECT_EQ(at(3, 0), 0xFFFFFFFFu);
  // The last is red throughout; the second lies a quarter of the way to it.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, 3), 0xFFFF0000u) << x;
  EXPECT_EQ(at(0, 1), 0xFF3F0000u);
  EXPECT_EQ(at(3, 1), 0xFFFFBFBFu);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 6; ++x) EXPECT_EQ(at(x, y), 0x12345678u) << x << "," << y;

  // Again at another size with the same scaler: the taps follow the size asked for.
  std::vector<uint32_t> whole(4 * 4);
  scaler.scale(picture.data(), 2, 2, 2, whole.data(), 4, 4, 4);
  const std::vector<uint32_t> blocks = {
      0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
      0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
      0xFFFF0000, 0xFFFF0000};
  EXPECT_EQ(whole, blocks);
}

}  // namespace
}  // namespace tavrin
