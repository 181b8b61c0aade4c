// The choice: the panel and its hit rows, choosing an option, the hover colour, hiding and
// coming back to the choice, and the modes a choice stops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/application.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "graphics/surface.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr uint32_t kHoverPixel = 0xCCFF33;  // COLORREF 0x33FFCC
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kReadPixel = 0xCCCCFF;   // COLORREF 0xFFCCCC

constexpr char kChoiceScript[] =
    "Before\n"
    "\n"
    "@choice\n"
    "  Left Dat/Scr/000.dat\n"
    "  Middle Dat/Scr/001.dat\n"
    "  Right Dat/Scr/002.dat\n"
    "@end\n";

class ChoiceTest : public GameFixture {
 protected:
  ChoiceTest() {
    h.application->system.textSpeed = 0;
    writeScript("Dat/Scr/001.dat", "one\n");
    writeScript("Dat/Scr/002.dat", "two\n");
  }
  // The message, a click past it, the step that opens the choice.
  void reachChoice() {
    start(kChoiceScript);
    h.frame();
    ASSERT_EQ(game->state, ClickWait);
    advance();
    ASSERT_EQ(game->state, EffectWait);
    ASSERT_EQ(game->command, 20);
    h.pump();
  }
  // A click away from the panel and the icons, then the frames of the advance and the step.
  void advance() {
    h.clickAt(300, 250);
    h.frame(2);
  }
  // Pixels of option i's label box that hold exactly this colour.
  int labelPixels(int i, uint32_t rgb) {
    h.pump();
    int n = 0;
    for (int y = 82 + 28 * i; y < 106 + 28 * i; ++y)
      for (int x = 23; x < 23 + 12 * 6; ++x) n += (h.platform.pixel(x, y) & 0xFFFFFF) == rgb;
    return n;
  }
};

TEST_F(ChoiceTest, ThreeOptionsMakeAPanelOf600By84At20And80OverTheWindow) {
  reachChoice();
  ASSERT_NE(game->choice.surface, nullptr);
  EXPECT_EQ(game->choice.surface->width, 600);
  EXPECT_EQ(game->choice.surface->height, 84);
  EXPECT_EQ(game->choice.count, 3);
  EXPECT_STREQ(game->choice.texts[1], "Middle");
  EXPECT_STREQ(game->choice.targets[2], "Dat/Scr/002.dat");
  EXPECT_EQ(game->cursor.messageIndex, 0);  // the message above the choice
  const uint32_t panel = mixPixel(0x0033CC, kBlackColor, 127);
  struct Row {
    int x, y;
    bool inside;
  };
  for (Row r : {Row{20, 80, true}, Row{619, 163, true}, Row{610, 100, true}, Row{19, 100, false},
                Row{620, 100, false}, Row{300, 79, false}, Row{300, 164, false}})
    EXPECT_EQ(look(r.x, r.y), r.inside ? panel : kBlackColor) << r.x << "," << r.y;
  // The window under it shows the message above the choice, read by the click that passed it.
  EXPECT_NE(look(300, 450), kBlackColor);
  int read = 0;
  for (int y = 356; y < 380; ++y)
    for (int x = 13; x < 13 + 12 * 6; ++x) read += look(x, y) == kReadPixel;
  EXPECT_GT(read, 40);
}

TEST_F(ChoiceTest, OptionRowsAre28PixelsHighFromRow81) {
  struct Row {
    int x, y;
    const char* chosen;  // null: nothing
  };
  for (Row r : {Row{300, 108, "Dat/Scr/000.dat"}, Row{300, 81, "Dat/Scr/000.dat"},
                Row{300, 109, "Dat/Scr/001.dat"}, Row{620, 136, "Dat/Scr/001.dat"},
                Row{20, 164, "Dat/Scr/002.dat"}, Row{300, 165, nullptr}, Row{10, 100, nullptr},
                Row{300, 80, nullptr}, Row{621, 120, nullptr}}) {
    reachChoice();
    h.clickAt(r.x, r.y);
    h.frame();
    if (r.chosen) {
      EXPECT_EQ(game->state, Step) << r.x << "," << r.y;
      EXPECT_STREQ(game->scriptName, r.chosen) << r.x << "," << r.y;
    } else {
      EXPECT_EQ(game->state, EffectWait) << r.x << "," << r.y;
      EXPECT_EQ(game->command, 20) << r.x << "," << r.y;
      EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
    }
  }
}

TEST_F(ChoiceTest, ChoosingLoadsTheTargetAndPutsItInFrontOfTheHistory) {
  reachChoice();
  Task* panel = game->choice.surface;
  h.clickAt(300, 150);
  h.frame();
  EXPECT_STREQ(game->scriptName, "Dat/Scr/002.dat");
  EXPECT_EQ(game->scriptNumber, 2);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_EQ(game->cursor.pos, 0);
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_EQ(game->choice.surface, nullptr);
  EXPECT_TRUE(panel->killed());
  const char expected[] = "Dat/Scr/002.dat\0Dat/Scr/000.dat";
  ASSERT_EQ(game->historyLength, 32);
  EXPECT_EQ(game->historyCount, 2);
  EXPECT_EQ(std::memcmp(game->history.data(), expected, 32), 0);
  h.frame();
  EXPECT_STREQ(game->textWindow->lines[0], "two");
}

TEST_F(ChoiceTest, TheFirstKeyGoesToTheFirstOptionEvenFromAnIcon) {
  for (PointerStep first :
       {PointerStep{Key::Down, false, 320, 94}, PointerStep{Key::Up, false, 320, 94},
        PointerStep{Key::Tab, false, 320, 94}, PointerStep{Key::Tab, true, 320, 94}}) {
    reachChoice();
    h.platform.queueMouseMove(508, 348);  // resting on the quick-save icon
    expectPointerSteps(h, {first});
    h.platform.queueKey(Key::Return);
    h.frame();
    // The first option is chosen (its script is this one again), and no quick save is made.
    EXPECT_EQ(game->choice.surface, nullptr) << static_cast<int>(first.key);
    EXPECT_EQ(game->state, Step) << first.key;
    EXPECT_FALSE(Harness::fileExists("Sav/00.sav")) << first.key;
  }
}

TEST_F(ChoiceTest, UpDownAndTabGoThroughTheOptionsAndIconsAndReturnChooses) {
  reachChoice();
  expectPointerSteps(h, {
                            {Key::Down, false, 320, 94},
                            {Key::Down, false, 320, 122},
                            {Key::Down, false, 320, 150},
                            {Key::Down, false, 508, 348},  // below the panel: the nearest icon
                            {Key::Tab, false, 526, 348},   // beside it (Left and Right roll back)
                            {Key::Tab, false, 544, 348},
                            {Key::Tab, true, 526, 348},
                            {Key::Up, false, 320, 150},
                            {Key::Up, false, 320, 122},
                            {Key::Up, false, 320, 94},
                            {Key::Up, false, 320, 94},   // nothing above the first
                            {Key::Tab, true, 616, 348},  // back round to the last icon
                            {Key::Tab, false, 320, 94},
                            {Key::Tab, false, 320, 122},
                        });
  EXPECT_GT(labelPixels(1, kHoverPixel), 30);
  h.platform.queueKey(Key::Space);
  h.frame();
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");
}

TEST_F(ChoiceTest, TheHoveredLabelIsYellowGreenAndFollowsTheMouseAtTheNextPaint) {
  reachChoice();
  for (int hovered : {1, 0, 2}) {
    h.platform.queueMouseMove(400, 95 + 28 * hovered);
    h.frame();  // the choice wait asks for a paint every frame
    for (int i = 0; i < 3; ++i) {
      uint32_t colour = i == hovered ? kHoverPixel : kWhitePixel;
      uint32_t other = i == hovered ? kWhitePixel : kHoverPixel;
      EXPECT_GT(labelPixels(i, colour), 30) << hovered << " " << i;
      EXPECT_EQ(labelPixels(i, other), 0) << hovered << " " << i;
    }
  }
}

TEST_F(ChoiceTest, CancelHidesAClickShowsTheMessageAboveAndTheNextClickTheChoiceAgain) {
  reachChoice();
  loudness(48000);  // let earlier sounds end
  h.platform.queueRightButton();
  h.frame();
  EXPECT_EQ(game->state, Hidden);
  EXPECT_EQ(game->choice.surface, nullptr);
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_EQ(game->cursor.pos, game->choice.recordPos);
  EXPECT_GT(loudness(), 0.001);  // the hide sound
  EXPECT_EQ(look(300, 450), kBlackColor);  // no window

  h.clickAt(300, 250);
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_STREQ(game->textWindow->lines[0], "Before");
  EXPECT_NE(look(300, 450), kBlackColor);

  advance();
  EXPECT_EQ(game->state, EffectWait);
  EXPECT_EQ(game->command, 20);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_NE(game->choice.surface, nullptr);
  EXPECT_EQ(countLiveTasks(text::kTaskChoiceSurface), 1);
}

TEST_F(ChoiceTest, AChoiceStopsSkipAndAutoModeAndCtrlDoesNotPassIt) {
  struct Row {
    const char* what;
    uint8_t skipMode, autoMode;
    bool ctrl;
  };
  for (Row r : {Row{"skip mode", 1, 0, false}, Row{"auto mode", 0, 1, false},
                Row{"both", 1, 1, false}, Row{"ctrl", 0, 0, true}}) {
    h.application->system.markRead(0, 0);
    start(kChoiceScript);
    game->modes.skipMode = r.skipMode;
    game->modes.autoMode = r.autoMode;
    h.platform.setKey(ModifierKey::Ctrl, r.ctrl);
    for (int frame = 0; frame < 400 && game->command != 20; ++frame) h.frame();
    ASSERT_EQ(game->command, 20) << r.what;
    EXPECT_EQ(game->modes.skipMode, 0) << r.what;
    EXPECT_EQ(game->modes.autoMode, 0) << r.what;
    h.frame(30);
    EXPECT_EQ(game->state, EffectWait) << r.what;
    EXPECT_EQ(game->command, 20) << r.what;
    EXPECT_NE(game->choice.surface, nullptr) << r.what;
  }
}

}  // namespace
}  // namespace tavrin
