// Character sprites frame by frame: where each show, move and removal draws the picture, the
// fades and the negative flash against the blend arithmetic, and what happens to the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/application.h"
#include "game/presentation/character_sprite.h"
#include "game/script/game_scene.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/image_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr uint32_t kChr = 0x0000FF;   // the character picture
constexpr uint32_t kChr2 = 0x00C040;  // the picture a change puts in its place
constexpr uint8_t kSeed = 0x40;
constexpr int kGone = -9999;  // no pixel of the picture on screen

// The background is numbered, so a capture that lands one pixel off shows in the blends.
uint32_t backgroundAt(int x, int y) {
  return static_cast<uint32_t>(kSeed) << 16 | static_cast<uint32_t>((479 - y) & 0xFF) << 8 |
         static_cast<uint32_t>(x & 0xFF);
}

class CharacterTest : public GameFixture {
 protected:
  CharacterTest() {
    Harness::writeFile("Dat/Img/Bg.bmp", bmpFile(640, 480, numberedPixels(640, 480, kSeed)));
    writeSolidBmp("Dat/Img/Chr.bmp", 512, 512, kChr);
    writeSolidBmp("Dat/Img/Chr2.bmp", 512, 512, kChr2);
  }
  // Runs the background and the lines before the command under test, one frame each.
  void startWith(const std::string& before, const std::string& command) {
    int lines = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    start("@bg Dat/Img/Bg.bmp\n" + before + command + "\n@nop\nend\n");
    h.frame(lines);
  }
  // The left edge of the character picture on screen row 200 (also when it is cut at the left).
  int pictureX() {
    auto [first, last] = rowSpan(200, kChr);
    if (first < 0) return kGone;
    return first == 0 ? last - 511 : first;
  }
  // The top edge of the picture in screen column 320; −32 for any edge from −32 to 0, where the
  // bottom row is the screen's.
  int pictureY() {
    auto [first, last] = columnSpan(320, kChr);
    if (first < 0) return kGone;
    return first == 0 ? last - 511 : first;
  }
  CharacterSprite* slot(int i) { return game->characters[i]; }
};

TEST_F(CharacterTest, TheCentreGivesTheLeftEdgeAndTheBottomRowLiesOnTheScreensBottom) {
  startWith("", "@show 0 Dat/Img/Chr.bmp 320");
  h.frame();
  ASSERT_NE(slot(0), nullptr);
  EXPECT_EQ(slot(0)->x, 64);
  EXPECT_STREQ(slot(0)->imageName, "Dat/Img/Chr.bmp");
  EXPECT_EQ(slot(0)->priority, 0x8000);
  EXPECT_EQ(rowSpan(200, kChr), std::make_pair(64, 575));
  EXPECT_EQ(columnSpan(320, kChr), std::make_pair(0, 479));

  // Centre 0: the left half lies off screen.
  startWith("", "@show 3 Dat/Img/Chr.bmp 0");
  h.frame();
  EXPECT_EQ(game->characters[3]->x, -256);
  EXPECT_EQ(game->characters[3]->drawPriority, 0x8003);
  EXPECT_EQ(rowSpan(200, kChr), std::make_pair(0, 255));
}

struct Placement {
  const char* what;
  const char* before;
  const char* command;
  bool vertical;                         // the top edge moves, not the left
  std::vector<std::pair<int, int>> at;  // effect frame → left (or top) edge
  int frames;                            // the frame on which the command ends
  int endPosition;                       // after the next step; kGone: the picture is gone
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }

class PlacementTest : public CharacterTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, EachFrameDrawsThePictureWhereTheEffectPutsIt) {
  const Placement& p = GetParam();
  startWith(p.before, p.command);
  size_t next = 0;
  for (int f = 1; f <= p.frames; ++f) {
    h.frame();
    EXPECT_EQ(game->effectFrame, f);
    if (next < p.at.size() && p.at[next].first == f) {
      EXPECT_EQ(p.vertical ? pictureY() : pictureX(), p.at[next].second) << "frame " << f;
      ++next;
    }
    EXPECT_EQ(game->state, f < p.frames ? EffectWait : Step) << "frame " << f;
  }
  EXPECT_EQ(game->command, kNoCommand);
  if (p.endPosition != kGone) {  // a removal shows only at the next recomposition
    EXPECT_EQ(p.vertical ? pictureY() : pictureX(), p.endPosition);
  }
  h.frame();
  EXPECT_EQ(p.vertical ? pictureY() : pictureX(), p.endPosition);
}

// Centre 320 is x 64, centre 480 is x 224.
INSTANTIATE_TEST_SUITE_P(
    Sprites, PlacementTest,
    ::testing::Values(
        Placement{"show from the left", "", "@show 0 Dat/Img/Chr.bmp 320 from-left", false,
                  {{1, -476}, {8, -224}, {15, 28}}, 16, 64},
        Placement{"show from the right", "", "@show 0 Dat/Img/Chr.bmp 320 from-right", false,
                  {{1, 604}, {15, 100}}, 16, 64},
        Placement{"show from below", "", "@show 0 Dat/Img/Chr.bmp 320 from-below", true,
                  {{1, 448}, {2, 416}, {14, 32}}, 16, -32},
        Placement{"show from the centre", "", "@show 0 Dat/Img/Chr.bmp 480 from-center", false,
                  {{8, 64}, {12, 144}, {15, 204}}, 16, 224},
        Placement{"move linear", "@show 0 Dat/Img/Chr.bmp 320\n", "@move 0 480 linear", false,
                  {{1, 74}, {2, 84}, {8, 144}, {15, 214}}, 16, 224},
        // 224 − 160 − trunc(sin(f × π/32) × −160): slowing down toward 224.
        Placement{"move slowing down", "@show 0 Dat/Img/Chr.bmp 320\n", "@move 0 480 ease-out",
                  false, {{1, 79}, {8, 177}, {15, 223}}, 16, 224},
        // 224 + trunc(cos(f × π/32) × −160): speeding up.
        Placement{"move speeding up", "@show 0 Dat/Img/Chr.bmp 320\n", "@move 0 480 ease-in",
                  false, {{1, 65}, {8, 111}, {15, 209}}, 16, 224},
        Placement{"remove to the left", "@show 0 Dat/Img/Chr.bmp 320\n", "@remove 0 to-left",
                  false, {{1, 28}, {15, -476}}, 16, kGone},
        Placement{"remove to below", "@show 0 Dat/Img/Chr.bmp 320\n", "@remove 0 to-below", true,
                  {{2, 32}, {15, 448}}, 16, kGone},
        Placement{"remove to the centre", "@show 0 Dat/Img/Chr.bmp 480\n",
                  "@remove 0 to-center", false, {{1, 204}, {4, 144}, {7, 84}}, 16, kGone}),
    [](const auto& info) { return testName(info.param.what); });

struct Blend {
  const char* what;
  const char* before;
  const char* command;
  int frames;
  std::function<uint32_t(int f, uint32_t under)> expected;  // frames 1 … frames − 1
  uint32_t end;  // the colour on screen when the command has ended
};

void PrintTo(const Blend& b, std::ostream* os) { *os << b.what; }

class BlendTest : public CharacterTest, public ::testing::WithParamInterface<Blend> {};

TEST_P(BlendTest, EachFrameMixesThePicturesAtTheEffectsLevel) {
  const Blend& b = GetParam();
  startWith(b.before, b.command);
  const int px = 300, py = 150;  // inside the character at x 64
  for (int f = 1; f < b.frames; ++f)
    EXPECT_EQ(frameAndLook(px, py), b.expected(f, backgroundAt(px, py))) << "frame " << f;
  EXPECT_EQ(frameAndLook(px, py), b.end) << "frame " << b.frames;
  EXPECT_EQ(game->state, Step);
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, BlendTest,
    ::testing::Values(
        Blend{"fade in", "", "@show 0 Dat/Img/Chr.bmp 320 fade", 8,
              [](int f, uint32_t under) { return mixPixel(kChr, under, 32 * f); }, kChr},
        // Fades in at the centre (x 64) for seven frames, then slides to x 144; the probe lies
        // inside every box on the way.
        Blend{"fade in at the centre", "", "@show 0 Dat/Img/Chr.bmp 400 from-center", 16,
              [](int f, uint32_t under) { return f < 8 ? mixPixel(kChr, under, 32 * f) : kChr; },
              kChr},
        Blend{"change crossfade", "@show 0 Dat/Img/Chr.bmp 320\n",
              "@change 0 Dat/Img/Chr2.bmp crossfade", 8,
              [](int f, uint32_t) { return mixPixel(kChr2, kChr, 32 * f); }, kChr2},
        Blend{"negative flash", "@show 0 Dat/Img/Chr.bmp 320\n", "@charfx 0 negative", 32,
              [](int f, uint32_t) {
                int level = f <= 8 ? 32 * (8 - f) : f <= 24 ? 0 : 32 * (f - 24);
                return mixPixel(kChr, negativePixel(kChr), level);
              },
              kChr}),
    [](const auto& info) { return testName(info.param.what); });

TEST_F(CharacterTest, AMoveSetsTheNewLeftEdgeAndTheWayBack) {
  startWith("@show 0 Dat/Img/Chr.bmp 320\n", "@move 0 480 linear");
  h.frame();
  EXPECT_EQ(slot(0)->x, 224);
  EXPECT_EQ(slot(0)->moveDelta, -160);
  EXPECT_EQ(slot(0)->effect, 8);
}

TEST_F(CharacterTest, RemovingWithoutEffectEmptiesTheSlotAndThePictureGoesAtTheNextPaint) {
  startWith("@show 0 Dat/Img/Chr.bmp 320\n", "@remove 0");
  EXPECT_EQ(look(300, 150), kChr);
  h.frame();
  EXPECT_EQ(slot(0), nullptr);
  EXPECT_EQ(findTask(text::kTaskCharacter), nullptr);  // destroyed later in the same pass
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(look(300, 150), backgroundAt(300, 150));
}

TEST_F(CharacterTest, AFadingRemovalLeavesTheSlotAtOnceAndItsLastFadingFrameIsLevel32) {
  startWith("@show 0 Dat/Img/Chr.bmp 320\n", "@remove 0 fade");
  const uint32_t under = backgroundAt(300, 150);
  CharacterSprite* leaving = slot(0);
  for (int f = 1; f <= 7; ++f) {
    EXPECT_EQ(frameAndLook(300, 150), mixPixel(kChr, under, 32 * (8 - f))) << f;
    EXPECT_EQ(slot(0), nullptr) << f;
    EXPECT_EQ(findTask(text::kTaskCharacter), leaving) << f;
  }
  // The eighth frame ends it: the sprite marks itself and is not painted again, so the picture
  // stays as it was until the scene is composed anew by the next step.
  EXPECT_EQ(frameAndLook(300, 150), mixPixel(kChr, under, 32));
  EXPECT_EQ(game->state, Step);
  EXPECT_TRUE(leaving->killed());
  EXPECT_EQ(frameAndLook(300, 150), under);
  EXPECT_EQ(findTask(text::kTaskCharacter), nullptr);
}

TEST_F(CharacterTest, ShowingOnAnOccupiedSlotReusesItsSprite) {
  startWith("@show 2 Dat/Img/Chr.bmp 320\n", "@show 2 Dat/Img/Chr2.bmp 480");
  CharacterSprite* before = game->characters[2];
  h.frame();
  EXPECT_EQ(game->characters[2], before);
  EXPECT_EQ(countLiveTasks(text::kTaskCharacter), 1);
  EXPECT_EQ(before->x, 224);
  EXPECT_STREQ(before->imageName, "Dat/Img/Chr2.bmp");
  EXPECT_EQ(rowSpan(200, kChr2), std::make_pair(224, 639));
}

TEST_F(CharacterTest, ABackgroundWithKeepByteZeroRemovesEveryCharacter) {
  struct Row {
    const char* command;
    bool kept;
  };
  for (Row r : {Row{"@scene Dat/Img/Bg.bmp clear", false}, Row{"@scene Dat/Img/Bg.bmp keep", true},
                Row{"@plain white clear crossfade", false}, Row{"@plain black keep", true},
                Row{"@bg Dat/Img/Bg.bmp", true}}) {
    startWith("@show 0 Dat/Img/Chr.bmp 160\n@show 9 Dat/Img/Chr.bmp 480\n", r.command);
    h.frame();
    EXPECT_EQ(slot(0) != nullptr, r.kept) << r.command;
    EXPECT_EQ(game->characters[9] != nullptr, r.kept) << r.command;
    EXPECT_EQ(countLiveTasks(text::kTaskCharacter), r.kept ? 2 : 0) << r.command;
  }
}

TEST_F(CharacterTest, CommandsOnAnEmptySlotChangeNothingAndTheScriptGoesOn) {
  start("@bg Dat/Img/Bg.bmp\n@change 4 Dat/Img/Chr.bmp crossfade\n@remove 4 fade\n"
        "@move 4 100 linear\n@charfx 4 negative\nend\n");
  h.frame(5);
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(countLiveTasks(text::kTaskCharacter), 0);
  EXPECT_EQ(look(300, 150), backgroundAt(300, 150));
  h.frame();
  EXPECT_EQ(game->state, Reveal);
}

}  // namespace
}  // namespace tavrin
