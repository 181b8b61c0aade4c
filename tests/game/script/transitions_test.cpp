// The pictures of the transitions, frame by frame, against the blend arithmetic; shake, flashes,
// snow, and the return to the title when command 16's effect ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/task.h"
#include "game/presentation/background.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using namespace testing;

// Runs short scripts through the game one frame at a time and compares single pixels of the screen
// with the blend expected in that frame. The first frame usually puts up a plain red picture, and
// the loops then count the effect's frames from 1, so an extra or a missing frame shifts every
// later expectation. Other tests set the state by hand, repaint without stepping, or look at the
// next scene and the snowflake tasks instead of the picture.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Both pictures are one colour over the full 640 by 480 screen, so a single pixel is enough to
// tell the blend level of a frame.
class TransitionTest : public GameFixture {
 protected:
  TransitionTest() {
    writeSolidBmp("Dat/Img/Red.bmp", 640, 480, kRed);
    writeSolidBmp("Dat/Img/Blue.bmp", 640, 480, kBlue);
  }
};

TEST_F(TransitionTest, CrossfadeLevels32To224ThenThePlainPicture) {
  start("@bg Dat/Img/Red.bmp\n@bg Dat/Img/Blue.bmp crossfade\nnext\n");
  EXPECT_EQ(frameAndLook(), kRed);
  // The level is the share of the new picture out of 256: 32 in frame 1, 128 or half in frame 4,
  // 224 in frame 7.
  for (int f = 1; f <= 7; ++f) EXPECT_EQ(frameAndLook(), mixPixel(kBlue, kRed, 32 * f)) << f;
  EXPECT_EQ(frameAndLook(), kBlue);
  EXPECT_EQ(game->state, Step);
  h.frame();
  EXPECT_EQ(game->state, Reveal);  // the script goes on in the ninth frame
}

TEST_F(TransitionTest, ThroughBlackAndThroughWhite) {
  for (auto [effect, colour] : {std::pair{"fadeblack", kBlackColor}, {"fadewhite", kWhiteColor}}) {
    start(std::string("@bg Dat/Img/Red.bmp\n@scene Dat/Img/Blue.bmp keep ") + effect + "\n");
    frameAndLook();
    // Red sinks from level 224 to 0 in frames 1 to 8, the plain colour holds to frame 16, and blue
    // climbs from 32 to 224 in frames 17 to 23. Frame 24 is the untouched new picture.
    for (int f = 1; f <= 23; ++f) {
      uint32_t expected = f <= 8    ? mixPixel(kRed, colour, 32 * (8 - f))
                          : f <= 16 ? colour
                                    : mixPixel(kBlue, colour, 32 * (f - 16));
      EXPECT_EQ(frameAndLook(), expected) << effect << " frame " << f;
    }
    EXPECT_EQ(frameAndLook(), kBlue) << effect;
  }
}

TEST_F(TransitionTest, NegativeFlashOfTheWholePicture) {
  start("@bg Dat/Img/Red.bmp\n@screenfx negative\n");
  frameAndLook();
  // Each channel of red taken from 255: FF becomes 00, and the two zeros become FF.
  const uint32_t negative = 0x00FFFF;
  // The negative comes in over 8 frames, holds for 16 and leaves over 7, which puts the plain
  // picture in frame 32.
  for (int f = 1; f <= 31; ++f) {
    uint32_t expected = f <= 8    ? mixPixel(kRed, negative, 32 * (8 - f))
                        : f <= 24 ? negative
                                  : mixPixel(kRed, negative, 32 * (f - 24));
    EXPECT_EQ(frameAndLook(), expected) << f;
  }
  EXPECT_EQ(frameAndLook(), kRed);
}

TEST_F(TransitionTest, BackgroundFlashAndNegativeLeaveCharactersAlone) {
  writeSolidBmp("Dat/Img/Chr.bmp", 512, 512, kBlue);  // spans columns 64 to 575
  start("@bg Dat/Img/Red.bmp\n@show 0 Dat/Img/Chr.bmp 320\n@bgfx flash\n@bgfx negative\n");
  // One frame for the background and one for the character, so the flash begins with the next
  // frame.
  h.frame(2);
  // Column 600 lies outside the character and column 300 inside it. Only the first look steps the
  // game; the second reads the same point of the effect.
  auto lookBoth = [&](uint32_t background) {
    EXPECT_EQ(frameAndLook(600, 100), background);
    EXPECT_EQ(look(300, 100), kBlue);
  };
  // The flash starts near white, with red at level 32, and fades back to red by its eighth frame.
  for (int f = 1; f <= 7; ++f) lookBoth(mixPixel(kRed, kWhiteColor, 32 * f));
  lookBoth(kRed);
  for (int f = 1; f <= 31; ++f)
    lookBoth(f <= 8    ? mixPixel(kRed, 0x00FFFF, 32 * (8 - f))
             : f <= 24 ? 0x00FFFF
                       : mixPixel(kRed, 0x00FFFF, 32 * (f - 24)));
  lookBoth(kRed);
}

TEST_F(TransitionTest, ThePlainBackgroundIsWhiteForAnyColourByteButZero) {
  for (auto [colour, image] : {std::pair{"00", "Dat/Img/Black.bmp"}, {"07", "Dat/Img/White.bmp"}}) {
    // Written as raw bytes so that the colour byte can be a value other than 00; it is the fourth
    // byte.
    start(std::string("@bg Dat/Img/Red.bmp\n@raw 00 02 00 ") + colour + " 01 ff\n@nop\n");
    h.frame(2);
    EXPECT_STREQ(game->background->imageName, image) << colour;
    // Made a string first, since comparing two char pointers would compare addresses and not text.
    EXPECT_EQ(look(100, 100), std::string(colour) == "00" ? kBlackColor : kWhiteColor);
  }
}

TEST_F(TransitionTest, BehindAnOverlayTheSceneIsDimmedToLevel102) {
  start("@bg Dat/Img/Red.bmp\n@nop\n");
  h.frame();
  game->state = Overlay;
  game->redraw = 1;
  h.application->requestRepaint();
  EXPECT_EQ(look(100, 100), mixPixel(kRed, kBlackColor, 102));
}

TEST_F(TransitionTest, ClockWipeRevealsWedgeByWedge) {
  start("@bg Dat/Img/Red.bmp\n@bg Dat/Img/Blue.bmp clockwipe\n");
  frameAndLook();
  // Step 0 covers the wedge from straight up clockwise; the left half stays old for a while.
  EXPECT_EQ(frameAndLook(330, 20), kBlue);
  // Read from the frame already on screen, without another step. The mask drops the top byte,
  // which is no part of the colour.
  EXPECT_EQ(h.platform.pixel(100, 240) & 0xFFFFFF, kRed);
  // Frame 1 was step 0, so frame 31 is step 30, well past straight left, which lies three quarters
  // of the way round.
  for (int f = 2; f <= 31; ++f) frameAndLook();
  EXPECT_EQ(h.platform.pixel(100, 240) & 0xFFFFFF, kBlue);
  EXPECT_EQ(frameAndLook(), kBlue);
  EXPECT_EQ(game->state, Step);
}

TEST_F(TransitionTest, WaveWipeIsTheSameInEveryPaint) {
  start("@bg Dat/Img/Red.bmp\n@plain black keep wavedown\n");
  frameAndLook();
  for (int f = 1; f <= 5; ++f) frameAndLook();
  std::vector<uint32_t> first = h.platform.frame;
  h.application->requestRepaint();
  h.pump();
  EXPECT_EQ(h.platform.frame, first);
  // Old picture below, new above: some of each.
  EXPECT_EQ(h.platform.pixel(100, 0) & 0xFFFFFF, kBlackColor);
  EXPECT_EQ(h.platform.pixel(100, 479) & 0xFFFFFF, kRed);
}

TEST_F(TransitionTest, ShakeMovesThePictureWithinEightPixels) {
  start("@bg Dat/Img/Red.bmp\n@screenfx shake\n");
  frameAndLook();
  for (int f = 1; f <= 7; ++f) {
    frameAndLook();
    // The middle of the screen stays covered whatever the offset.
    EXPECT_EQ(h.platform.pixel(320, 240) & 0xFFFFFF, kRed) << f;
  }
  // The eighth frame is the picture at rest, and the script may go on.
  EXPECT_EQ(frameAndLook(), kRed);
  EXPECT_EQ(game->state, Step);
}

TEST_F(TransitionTest, TheEndCommandReturnsToTheTitleWhenItsEffectEnds) {
  start("@bg Dat/Img/Red.bmp\n@title white crossfade\n");
  h.application->nextScene = nullptr;
  h.frame();
  for (int f = 1; f <= 7; ++f) {
    h.frame();
    EXPECT_EQ(h.application->nextScene, nullptr) << f;
  }
  h.frame();
  EXPECT_EQ(h.application->nextScene, titleScene);
}

TEST_F(TransitionTest, TheEndCommandWithoutEffectReturnsAtOnce) {
  start("@title black\n");
  h.application->nextScene = nullptr;
  h.frame();
  EXPECT_EQ(h.application->nextScene, titleScene);
}

TEST_F(TransitionTest, SnowStartsWithSixteenFlakesAndStopsAlsoWhileSkipping) {
  h.application->system.skipReadOnly = 0;
  for (bool ctrl : {false, true}) {
    h.platform.setKey(ModifierKey::Ctrl, ctrl);
    start("@snow on\n@nop\n@snow off\n@nop\n");
    h.frame();
    EXPECT_EQ(game->command, kNoCommand);  // its one frame is over with the same update pass
    EXPECT_EQ(countLiveTasks(text::kTaskSnowflake), 16) << ctrl;
    EXPECT_EQ(game->background->snowMode, 4);
    h.frame(2);
    EXPECT_EQ(countLiveTasks(text::kTaskSnowflake), 0) << ctrl;
    EXPECT_EQ(game->background->snowMode, 0);
  }
}

TEST_F(TransitionTest, FlakesRespawnAtTheTopAndSway) {
  start("@snow on\n@nop\n");
  h.frame();
  Snowflake* flake = game->background->flakes[0];
  ASSERT_NE(flake, nullptr);
  // Positions are in sixteenths of a pixel, so 7680 is row 480, just below the screen. One more
  // step of dy lands exactly there, and the flake must reappear at -512, 32 pixels above the top.
  flake->y = 7680 - flake->dy;
  int dx = flake->dx, dy = flake->dy;
  h.frame();
  EXPECT_EQ(flake->y, -512);
  // A respawn keeps the speed. Kind and column are only held to their ranges, as they may be drawn
  // anew.
  EXPECT_EQ(flake->dx, dx);
  EXPECT_EQ(flake->dy, dy);
  EXPECT_GE(flake->kind, 0);
  EXPECT_LT(flake->kind, 4);
  EXPECT_GE(flake->x, -32 * 16);
  EXPECT_LT(flake->x, 672 * 16);

  const int sway[32] = {0, 0, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1, 0,
                        0, 0, -1, -2, -2, -3, -3, -3, -3, -3, -3, -3, -2, -2, -1, 0};
  // Two full turns of the phase show that the sway repeats every 32 steps: phase 40 gives the same
  // as phase 8, which is 3.
  for (int p = 0; p < 64; ++p) {
    flake->phase = p;
    EXPECT_EQ(flake->sway(), sway[p % 32]) << p;
  }
}

}  // namespace
}  // namespace tavrin
