// The picture's fit to windows and screens of any size, per filter, and the mouse's way back.
#include "platform/sdl/picture_placement.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// In the table below, Nearest keeps to whole multiples and is not smoothed, Sharp fills the fit
// and is smoothed when that is no whole multiple, and Linear is smoothed even at the picture's own
// size.
constexpr ScaleFilter kNearest = ScaleFilter::Nearest, kSharp = ScaleFilter::Sharp,
                      kLinear = ScaleFilter::Linear;

// Sizes and margins round down. For 1000 × 800 the smaller ratio is 1000 / 640 = 1.5625: the
// height of 781.25 becomes 781 and y is (800 − 781) / 2 = 9. Nearest falls back to a factor of 1
// there, which gives margins of 180 and 150. Below the picture's own size the whole scale is 0;
// with no drawable it is 1 and the rectangle is empty.
TEST(PicturePlacementTest, TheFitPerFilter) {
  struct Row {
    const char* what;
    int drawableW, drawableH, imageW, imageH;
    ScaleFilter filter;
    PicturePlacement expected;
  };
  // The framed picture is 640 × 500 (the bar above it); full screen shows 640 × 480.
  const Row rows[] = {
      {"the window as it opens", 640, 500, 640, 500, kNearest, {0, 0, 640, 500, 1, false}},
      {"", 640, 500, 640, 500, kSharp, {0, 0, 640, 500, 1, false}},
      {"", 640, 500, 640, 500, kLinear, {0, 0, 640, 500, 1, true}},
      {"doubled (HiDPI)", 1280, 1000, 640, 500, kNearest, {0, 0, 1280, 1000, 2, false}},
      {"", 1280, 1000, 640, 500, kSharp, {0, 0, 1280, 1000, 2, false}},
      {"", 1280, 1000, 640, 500, kLinear, {0, 0, 1280, 1000, 2, true}},
      {"wider: bars above, below", 1000, 800, 640, 500, kNearest, {180, 150, 640, 500, 1, false}},
      {"", 1000, 800, 640, 500, kSharp, {0, 9, 1000, 781, 1, true}},
      {"", 1000, 800, 640, 500, kLinear, {0, 9, 1000, 781, 1, true}},
      {"taller: bars left and right", 700, 1400, 640, 500, kNearest, {30, 450, 640, 500, 1, false}},
      {"", 700, 1400, 640, 500, kSharp, {0, 427, 700, 546, 1, true}},
      {"maximised on 1080p", 1920, 1050, 640, 500, kNearest, {320, 25, 1280, 1000, 2, false}},
      {"", 1920, 1050, 640, 500, kSharp, {288, 0, 1344, 1050, 2, true}},
      {"full screen at 1080p", 1920, 1080, 640, 480, kNearest, {320, 60, 1280, 960, 2, false}},
      {"", 1920, 1080, 640, 480, kSharp, {240, 0, 1440, 1080, 2, true}},
      {"", 1920, 1080, 640, 480, kLinear, {240, 0, 1440, 1080, 2, true}},
      {"full screen of 5:4, a whole 2", 1280, 1024, 640, 480, kSharp, {0, 32, 1280, 960, 2, false}},
      {"full screen at 4K", 3840, 2160, 640, 480, kSharp, {480, 0, 2880, 2160, 4, true}},
      {"smaller than the picture", 320, 250, 640, 500, kNearest, {0, 0, 320, 250, 0, false}},
      {"", 320, 250, 640, 500, kSharp, {0, 0, 320, 250, 0, true}},
      {"no drawable", 0, 0, 640, 500, kSharp, {0, 0, 0, 0, 1, false}},
  };
  const char* what = "";
  for (const Row& r : rows) {
    // An empty name carries on the last one given, so the rows of one size share it.
    if (*r.what) what = r.what;
    PicturePlacement p = placePicture(r.drawableW, r.drawableH, r.imageW, r.imageH, r.filter);
    // The filter's number tells apart failures in rows that share a name and a size.
    std::string label = std::string(what) + " " + std::to_string(r.drawableW) + "x" +
                        std::to_string(r.drawableH) + " filter " +
                        std::to_string(static_cast<int>(r.filter));
    EXPECT_EQ(p.x, r.expected.x) << label;
    EXPECT_EQ(p.y, r.expected.y) << label;
    EXPECT_EQ(p.width, r.expected.width) << label;
    EXPECT_EQ(p.height, r.expected.height) << label;
    EXPECT_EQ(p.wholeScale, r.expected.wholeScale) << label;
    EXPECT_EQ(p.smoothed, r.expected.smoothed) << label;
  }
}

// Positions are divided by the scale and rounded down: at a doubled 1280 × 1000, (2, 3) gives (1,
// 1). A position on a bar takes the nearest edge of the picture: with Nearest at 1000 × 800 the
// picture spans x 180 to 819, so 999 gives 639.
TEST(PicturePlacementTest, TheMouseMapsBackOntoThePictureAndClampsOnTheBars) {
  struct Row {
    int drawableW, drawableH;
    ScaleFilter filter;
    int mouseX, mouseY;
    int x, y;
  };
  const Row rows[] = {
      {640, 500, kSharp, 0, 0, 0, 0},         {640, 500, kSharp, 639, 499, 639, 499},
      {1280, 1000, kSharp, 1, 1, 0, 0},       {1280, 1000, kSharp, 2, 3, 1, 1},
      {1280, 1000, kSharp, 1279, 999, 639, 499},
      {1000, 800, kSharp, 500, 400, 320, 250},  // (400 − 9) × 500 / 781
      {1000, 800, kSharp, 0, 9, 0, 0},        {1000, 800, kSharp, 999, 789, 639, 499},
      {1000, 800, kSharp, 500, 0, 320, 0},    // the bar above clamps to the top row
      {1000, 800, kSharp, 500, 799, 320, 499},
      {1000, 800, kNearest, 180, 150, 0, 0},  {1000, 800, kNearest, 819, 649, 639, 499},
      {1000, 800, kNearest, 0, 400, 0, 250},  // the bar at the left
      {1000, 800, kNearest, 999, 400, 639, 250},
      {1920, 1050, kSharp, 288 + 672, 525, 320, 250},
  };
  for (const Row& r : rows) {
    PicturePlacement p = placePicture(r.drawableW, r.drawableH, 640, 500, r.filter);
    // A result left unset would show as −1, which no row expects.
    int x = -1, y = -1;
    p.toImage(r.mouseX, r.mouseY, 640, 500, x, y);
    EXPECT_EQ(x, r.x) << r.drawableW << "x" << r.drawableH << " at " << r.mouseX << "," << r.mouseY;
    EXPECT_EQ(y, r.y) << r.drawableW << "x" << r.drawableH << " at " << r.mouseX << "," << r.mouseY;
  }
}

TEST(PicturePlacementTest, EveryPixelsMiddleOnTheDrawableMapsBackOntoIt) {
  struct Row {
    int drawableW, drawableH;
    ScaleFilter filter;
  };
  // The sizes cover the picture's own size, whole factors and uneven ones. At 3000 × 1001 Nearest
  // gives 1280 × 1000 at (860, 0), with one spare row below.
  for (Row r : {Row{640, 500, kSharp}, Row{1280, 1000, kNearest}, Row{1000, 800, kSharp},
                Row{1024, 768, kLinear}, Row{1920, 1050, kSharp}, Row{3000, 1001, kNearest}}) {
    PicturePlacement p = placePicture(r.drawableW, r.drawableH, 640, 500, r.filter);
    int wrong = 0;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 640; ++x) {
        int64_t dx = -1, dy = -1;
        // The middle matters at uneven scales. At 1000 × 800 the left edge of pixel 1 is 1.56,
        // rounded down to 1, and 1 × 640 / 1000 leads back to pixel 0; its middle, 2.34, gives 2
        // and leads back to 1.
        p.toDrawable(x, y, 640, 500, dx, dy);
        int bx = -1, by = -1;
        p.toImage(dx, dy, 640, 500, bx, by);
        // A position outside the placed rectangle counts as wrong too, even if it maps back
        // correctly through the clamping.
        wrong += bx != x || by != y || dx < p.x || dx >= p.x + p.width || dy < p.y ||
                 dy >= p.y + p.height;
      }
    EXPECT_EQ(wrong, 0) << r.drawableW << "x" << r.drawableH;
  }
}

// The bar keeps the window's scale across the whole width at every size; the picture fits the
// room below it in a window and the whole drawable in full screen, where the bar lies over it.
TEST(PicturePlacementTest, TheBarSpansTheDrawableAtItsOwnScaleAndThePictureFitsTheRest) {
  struct Row {
    const char* what;
    int drawableW, drawableH, barScale;
    bool barShown, barAbove;
    ScaleFilter filter;
    int barRows, barWidth;
    PicturePlacement picture;
  };
  const Row rows[] = {
      {"the window as it opens", 640, 500, 1, true, true, kSharp, 20, 640,
       {0, 20, 640, 480, 1, false}},
      {"doubled", 1280, 1000, 2, true, true, kSharp, 40, 640, {0, 40, 1280, 960, 2, false}},
      {"wider, the bar's rows right of the picture", 1000, 620, 1, true, true, kSharp, 20, 1000,
       {100, 20, 800, 600, 1, true}},
      {"", 1000, 620, 1, true, true, kNearest, 20, 1000, {180, 80, 640, 480, 1, false}},
      {"taller", 700, 1400, 1, true, true, kSharp, 20, 700, {0, 447, 700, 525, 1, true}},
      {"doubled, made narrower than twice", 1000, 800, 2, true, true, kSharp, 40, 500,
       {0, 45, 1000, 750, 1, true}},
      {"an odd width: the last bar pixel is cut", 1001, 800, 2, true, true, kSharp, 40, 501,
       {0, 45, 1001, 750, 1, true}},
      {"the bar let go in a window", 640, 480, 1, false, true, kSharp, 0, 0,
       {0, 0, 640, 480, 1, false}},
      {"full screen, the bar over the top", 1920, 1080, 1, true, false, kSharp, 20, 1920,
       {240, 0, 1440, 1080, 2, true}},
      {"", 1280, 1024, 2, true, false, kSharp, 40, 640, {0, 32, 1280, 960, 2, false}},
      {"full screen, the bar hidden", 1920, 1080, 1, false, false, kSharp, 0, 0,
       {240, 0, 1440, 1080, 2, true}},
      {"no room below the bar", 640, 15, 1, true, true, kSharp, 15, 640, {0, 15, 0, 0, 1, false}},
  };
  const char* what = "";
  for (const Row& r : rows) {
    if (*r.what) what = r.what;
    WindowShape shape{r.drawableW, r.drawableH, 640, 480, r.filter, r.barShown ? 20 : 0,
                      r.barScale, r.barAbove};
    WindowLayout l = layOutWindow(shape);
    std::string label = std::string(what) + " " + std::to_string(r.drawableW) + "x" +
                        std::to_string(r.drawableH) + " bar scale " + std::to_string(r.barScale);
    EXPECT_EQ(l.barRows, r.barRows) << label;
    EXPECT_EQ(l.barWidth, r.barWidth) << label;
    EXPECT_EQ(l.barScale, r.barScale) << label;
    EXPECT_EQ(l.picture.x, r.picture.x) << label;
    EXPECT_EQ(l.picture.y, r.picture.y) << label;
    EXPECT_EQ(l.picture.width, r.picture.width) << label;
    EXPECT_EQ(l.picture.height, r.picture.height) << label;
    EXPECT_EQ(l.picture.wholeScale, r.picture.wholeScale) << label;
    EXPECT_EQ(l.picture.smoothed, r.picture.smoothed) << label;
  }
}

TEST(PicturePlacementTest, ADrawablePositionInTheBarsPixels) {
  WindowLayout l = layOutWindow({1000, 800, 640, 480, kSharp, 20, 2, true});
  struct Row {
    int64_t drawableX, drawableY;
    bool overBar;
    int x, y;
  };
  const Row rows[] = {
      {0, 0, true, 0, 0},       {1, 1, true, 0, 0},          {999, 39, true, 499, 19},
      {999, 40, false, 499, 20},  // the first row below the bar, where a popup opens
      {-1, -1, false, -1, -1},  // left of and above the window: not the bar's first pixel
      {-2, 5, true, -1, 2},
  };
  for (const Row& r : rows) {
    int x = 0, y = 0;
    l.toBar(r.drawableX, r.drawableY, x, y);
    EXPECT_EQ(l.overBar(r.drawableY), r.overBar) << r.drawableX << "," << r.drawableY;
    EXPECT_EQ(x, r.x) << r.drawableX << "," << r.drawableY;
    EXPECT_EQ(y, r.y) << r.drawableX << "," << r.drawableY;
  }
}

TEST(PicturePlacementTest, FilterNames) {
  EXPECT_EQ(scaleFilterNamed("nearest"), kNearest);
  EXPECT_EQ(scaleFilterNamed("sharp"), kSharp);
  EXPECT_EQ(scaleFilterNamed("linear"), kLinear);
  // Names must match in full, case included; anything else here gives no value rather than a
  // default filter.
  EXPECT_EQ(scaleFilterNamed("Sharp"), std::nullopt);
  EXPECT_EQ(scaleFilterNamed(""), std::nullopt);
}

}  // namespace
}  // namespace tavrin
