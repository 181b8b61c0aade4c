// The boot and title scenes frame by frame: the fade from white, the items' hit rectangles, the
// four items, the return-to-title question and the game-only menu items.
#include "game/menus/title_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/application.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/harness.h"
#include "support/image_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

// Boots the program in a test harness, feeds it queued input and checks after a known number of
// frames what the title holds, draws and starts. Solid-colour pictures stand in for the artwork,
// so a single pixel tells which picture is on top. Input is queued first, a frame then lets the
// scene act on it, and reading a pixel first runs the pending paint. Tests that use the items wait
// for the fade-in to end, because the title ignores clicks and keys until then.
constexpr uint32_t kTitleColor = 0x336699;
constexpr uint32_t kItemColor = 0x102030;
constexpr uint32_t kItemSelected = 0xF0E0D0;

class TitleTest : public ::testing::Test {
 protected:
  // The harness is built before the body writes the pictures and the script. That order works
  // because the title is not built until the tests run frames.
  TitleTest() : h(options()) {
    writeGameFolder();
    writeSolidBmp("Dat/Img/Title.bmp", 640, 480, kTitleColor);
    // An item has a plain picture and one with an S suffix for the highlight; their colours differ
    // so that look() can tell them apart.
    for (const char* item : {"Start", "Load", "Exit", "Home"}) {
      writeSolidBmp(std::string("Dat/Img/Text") + item + ".bmp", 200, 40, kItemColor);
      writeSolidBmp(std::string("Dat/Img/Text") + item + "S.bmp", 200, 40, kItemSelected);
    }
    writeScript("Dat/Scr/000.dat", "hello\n");
  }
  static HarnessOptions options() {
    HarnessOptions o;
    o.runBootScene = true;
    return o;
  }
  // Looked up afresh at each call, since returning to the title replaces the object. The result is
  // null while no title task exists.
  TitleScreen* title() { return static_cast<TitleScreen*>(findTask(text::kTaskTitle)); }
  uint32_t look(int x, int y) {
    h.pump();
    // The mask drops the top byte, so the result compares directly with 0xRRGGBB constants.
    return h.platform.pixel(x, y) & 0xFFFFFF;
  }
  // Boots and waits until the title has faded in.
  void bootToMenu() {
    // Two frames build the title and leave fade at 31; 31 more bring it to 0, and the last one is
    // spare. A failed ASSERT below leaves only this helper, not the calling test.
    h.frame(2 + 32);
    ASSERT_NE(title(), nullptr);
    ASSERT_EQ(title()->fade, 0);
  }
  bool itemEnabled(int id) { return h.platform.menu().find(id)->enabled; }
  Harness h;
};

TEST_F(TitleTest, TheTitleIsBuiltInTheSecondFrameAndFadesInFromWhite) {
  h.frame();
  EXPECT_NE(h.application->display, nullptr);
  EXPECT_NE(h.application->input, nullptr);
  EXPECT_NE(h.application->audio, nullptr);
  EXPECT_EQ(title(), nullptr);
  h.frame();
  ASSERT_NE(title(), nullptr);
  EXPECT_EQ(title()->fade, 31);  // its first update already ran in that frame
  EXPECT_EQ(h.application->scene, titleScene);
  EXPECT_EQ(h.application->nextScene, titleWaitScene);

  // fade 32 is pure white, fade 1 is level 248; the menu is hidden during the fade.
  title()->fade = 32;
  h.application->requestRepaint();
  EXPECT_EQ(look(10, 10), 0xFFFFFFu);
  title()->fade = 1;
  h.application->requestRepaint();
  auto mix = [](int to, int from) { return from + (to - from) * 248 / 256; };
  uint32_t expected = (mix(0x33, 0xFF) << 16) | (mix(0x66, 0xFF) << 8) | mix(0x99, 0xFF);
  EXPECT_EQ(look(10, 10), expected);
  EXPECT_EQ(look(300, 260), expected);  // no item drawn
  h.frame();
  EXPECT_EQ(title()->fade, 0);
  EXPECT_EQ(look(10, 10), kTitleColor);
  EXPECT_EQ(look(300, 260), kItemColor);
}

TEST_F(TitleTest, ClicksDuringTheFadeDoNothing) {
  h.frame(2);
  // This point lies on the first item, which would give choice 1 once the fade is over.
  h.clickAt(300, 260);
  h.frame(5);
  EXPECT_EQ(title()->choice, 0);
}

TEST_F(TitleTest, HitRectanglesIncludeTheirEdges) {
  bootToMenu();
  struct Row {
    int x, y, choice;
  };
  // Both edges count: x 220 to 420 is 201 columns for a picture 200 wide. Row 285 falls in the gap
  // between the first two items, and choice 0 means that nothing was hit.
  const Row rows[] = {{420, 280, 1}, {220, 240, 1}, {421, 260, 0}, {300, 285, 0},
                      {300, 300, 2}, {300, 380, 3}, {300, 430, 4}, {300, 431, 0}};
  for (const Row& r : rows) {
    // A hit leaves its choice behind and starts a fade-out, so both fields are reset; otherwise a
    // row that expects 0 would still see the choice of an earlier row.
    title()->choice = 0;
    title()->fade = 0;
    h.clickAt(r.x, r.y);
    h.frame();
    EXPECT_EQ(title()->choice, r.choice) << r.x << "," << r.y;
  }
}

TEST_F(TitleTest, TheHighlightFollowsTheMouse) {
  bootToMenu();
  h.platform.queueMouseMove(300, 310);
  h.frame();
  EXPECT_EQ(look(300, 260), kItemColor);
  EXPECT_EQ(look(300, 310), kItemSelected);
  h.platform.queueMouseMove(420, 280);
  h.frame();
  EXPECT_EQ(look(300, 260), kItemSelected);
  EXPECT_EQ(look(300, 310), kItemColor);
}

TEST_F(TitleTest, ArrowsAndTabPutThePointerOnTheItemsAndReturnChoosesTheOneItIsOn) {
  h.frame(2);
  expectPointerSteps(h, {{Key::Down, false, -1, -1}});  // nothing during the fade
  bootToMenu();
  h.platform.queueMouseMove(300, 360);  // the hand left the pointer on quit
  expectPointerSteps(h, {
                            {Key::Down, false, 320, 260},  // the first key: the first item
                            {Key::Down, false, 320, 310},
                            {Key::Down, false, 320, 360},
                            {Key::Down, false, 320, 410},
                            {Key::Down, false, 320, 410},   // nothing below the last
                            {Key::Right, false, 320, 410},  // nor beside it
                            {Key::Tab, false, 320, 260},    // Tab goes round
                            {Key::Tab, true, 320, 410},
                            {Key::Up, false, 320, 360},
                            {Key::Up, false, 320, 310},
                        });
  EXPECT_EQ(look(300, 310), kItemSelected);
  EXPECT_EQ(look(300, 360), kItemColor);
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(title()->choice, 2);
  expectPointerSteps(h, {{Key::Up, false, -1, -1}});  // nor during the fade-out
}

TEST_F(TitleTest, AClickAndALoadRequestInOneFrameChooseLoad) {
  bootToMenu();
  h.platform.queueMouseMove(300, 260);
  h.platform.queueLeftButton(true);
  h.frame();
  h.platform.queueLeftButton(false);
  h.platform.queueKey(Key::F7, true);
  h.frame();
  EXPECT_EQ(title()->choice, 2);
}

TEST_F(TitleTest, QuitWithCancelFadesBackInAndShowsTheMenu) {
  bootToMenu();
  h.platform.dialogs.clear();
  h.platform.dialogAnswers = {DialogAnswer::Cancel};
  h.clickAt(300, 360);
  int frames = 0;
  // The limit of 40 ends the loop even if the question never appears; the frame count below then
  // fails.
  while (h.platform.dialogs.empty() && frames < 40) {
    h.frame();
    ++frames;
  }
  // The frame that sees the click chooses; the item is carried out on the 32nd frame of the
  // fade-out after it.
  EXPECT_EQ(frames, 1 + 32);
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskClose);
  EXPECT_EQ(title()->choice, 0);
  EXPECT_EQ(title()->fade, 32);
  // Cancelling set fade back to 32, so 31 frames leave it at 1 with the items still hidden, and
  // the next frame shows them.
  h.frame(31);
  EXPECT_NE(look(300, 260), kItemColor);
  h.frame();
  EXPECT_EQ(look(300, 260), kItemColor);
  EXPECT_FALSE(h.quit);
}

TEST_F(TitleTest, QuitWithNoEndsWithoutWritingTheSystemFile) {
  bootToMenu();
  // Any file already there is removed first, so its absence at the end shows that quitting with No
  // did not write one.
  std::remove("Sav/System.sav");
  h.platform.dialogAnswers = {DialogAnswer::No};
  h.clickAt(300, 360);
  h.frame(40);
  EXPECT_TRUE(h.quit);
  EXPECT_FALSE(Harness::fileExists("Sav/System.sav"));
}

TEST_F(TitleTest, TheHomePageLeavesFullScreenAndOpensTheAddress) {
  bootToMenu();
  h.application->display->enterFullScreen();
  h.clickAt(300, 400);
  h.frame(1 + 32);
  EXPECT_EQ(h.application->system.fullScreen, 0);
  ASSERT_EQ(h.platform.urls.size(), 1u);
  EXPECT_EQ(h.platform.urls[0], homePageAddress());
  EXPECT_EQ(h.platform.urls[0].rfind("file://", 0), 0u);
  EXPECT_NE(h.platform.urls[0].find("/homepage/index.html"), std::string::npos);
}

TEST_F(TitleTest, StartBuildsTheGameAndEnablesTheGameItems) {
  bootToMenu();
  for (int id : kGameOnlyMenuItems) EXPECT_FALSE(itemEnabled(id)) << id;
  EXPECT_TRUE(itemEnabled(menu_id::Load));
  h.clickAt(300, 260);
  h.frame(1 + 32);
  EXPECT_EQ(h.application->nextScene, newGameScene);
  h.frame();
  auto* game = static_cast<GameScene*>(findTask(text::kTaskGameScene));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(findTask(text::kTaskTitle), nullptr);  // the title is gone
  EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
  for (int id : kGameOnlyMenuItems) EXPECT_TRUE(itemEnabled(id)) << id;

  // Returning to the title greys them again and removes every task of the game.
  h.platform.dialogAnswers = {DialogAnswer::No};
  h.platform.queueKey(Key::F6);
  h.frame(2);
  EXPECT_EQ(findTask(text::kTaskGameScene), nullptr);
  EXPECT_EQ(findTask(text::kTaskTextWindow), nullptr);
  EXPECT_NE(title(), nullptr);
  for (int id : kGameOnlyMenuItems) EXPECT_FALSE(itemEnabled(id)) << id;
}

TEST_F(TitleTest, ReturnToTitleOnTheTitleRebuildsItAndCancelChangesNothing) {
  bootToMenu();
  TitleScreen* before = title();
  h.platform.dialogAnswers = {DialogAnswer::Cancel};
  h.platform.queueKey(Key::F6);
  h.frame(2);
  EXPECT_EQ(title(), before);
  EXPECT_EQ(title()->fade, 0);

  h.platform.dialogAnswers = {DialogAnswer::Yes};
  h.platform.queueCommand(menu_id::Title);
  h.frame(2);
  ASSERT_NE(title(), nullptr);
  EXPECT_GT(title()->fade, 0);  // a new title, fading in
  EXPECT_TRUE(Harness::fileExists("Sav/System.sav"));
}

class FullScreenTitleTest : public TitleTest {
 protected:
  FullScreenTitleTest() { h.application->system.fullScreen = 1; }
};

TEST_F(FullScreenTitleTest, AStoredFullScreenFlagEntersFullScreenInTheFirstFrame) {
  h.frame();
  EXPECT_TRUE(h.platform.isFullScreen());
  EXPECT_NE(h.application->display->desktopMode, nullptr);
}

}  // namespace
}  // namespace tavrin
