// A game played from the keyboard alone: from the title through a choice, a save into slot 3 and
// a load of it, with no pointer event but the moves the program makes itself.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/task.h"
#include "game/menus/save_load_screen.h"
#include "game/menus/screen_fixture.h"
#include "game/menus/title_screen.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

using namespace testing;

class KeyboardPlayTest : public ::testing::Test {
 protected:
  KeyboardPlayTest() : h(options()) {
    writeGameFolder();
    writeScreenImages();
    writeScript(
        "Dat/Scr/000.dat",
        "first message\n\n@choice\n  Left Dat/Scr/001.dat\n  Right Dat/Scr/002.dat\n@end\n");
    writeScript("Dat/Scr/001.dat", "left one\n");
    writeScript("Dat/Scr/002.dat", "right one\n\nright two\n\nright three\n");
  }
  static HarnessOptions options() {
    HarnessOptions o;
    o.runBootScene = true;
    return o;
  }
  // Only keys reach the program, each with a frame after its own: a screen that closes keeps
  // its owner asleep for one more frame, and a hand is never faster than that.
  void press(Key key, bool shift = false) {
    h.platform.queueKey(key, shift);
    h.frame(2);
  }
  GameScene* game() { return static_cast<GameScene*>(findTask(text::kTaskGameScene)); }
  // Frames until the game shows message m of the script in full.
  void waitForMessage(int m) {
    for (int i = 0;
         i < 300 && !(game() && game()->cursor.messageIndex == m && game()->state == ClickWait);
         ++i)
      h.frame();
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(game()->cursor.messageIndex, m);
    ASSERT_EQ(game()->state, ClickWait);
  }
  Harness h;
};

TEST_F(KeyboardPlayTest, TitleChoiceSaveIntoSlot3AndLoadingItTakeKeysAlone) {
  for (int i = 0; i < 40; ++i) h.frame();
  auto* title = static_cast<TitleScreen*>(findTask(text::kTaskTitle));
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->fade, 0);
  press(Key::Down);
  press(Key::Return);
  ASSERT_EQ(title->choice, 1);
  waitForMessage(0);
  EXPECT_STREQ(game()->textWindow->lines[0], "first message");

  press(Key::Return);
  for (int i = 0; i < 10 && game()->command != 20; ++i) h.frame();
  ASSERT_EQ(game()->command, 20);
  press(Key::Down);
  press(Key::Down);
  press(Key::Return);
  EXPECT_STREQ(game()->scriptName, "Dat/Scr/002.dat");
  waitForMessage(0);
  press(Key::Space);
  waitForMessage(1);

  press(Key::F5, true);
  ASSERT_EQ(countLiveTasks(text::kTaskSaveScreen), 1);
  for (int i = 0; i < 3; ++i) press(Key::Right);
  press(Key::Return);
  EXPECT_TRUE(Harness::fileExists(slotFileName(h.application->saves, 3)));
  press(Key::Escape);  // the save screen
  press(Key::Escape);  // the option screen under it
  EXPECT_EQ(countLiveTasks(text::kTaskOption), 0);
  press(Key::Return);
  waitForMessage(2);
  EXPECT_STREQ(game()->textWindow->lines[0], "right three");

  press(Key::F7, true);
  ASSERT_EQ(countLiveTasks(text::kTaskLoadScreen), 1);
  for (int i = 0; i < 3; ++i) press(Key::Right);
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  press(Key::Return);
  ASSERT_FALSE(h.platform.dialogs.empty());
  EXPECT_EQ(h.platform.dialogs.back().text, text::kAskLoad);
  EXPECT_EQ(countLiveTasks(text::kTaskLoadScreen), 0);
  waitForMessage(1);
  EXPECT_STREQ(game()->scriptName, "Dat/Scr/002.dat");
  EXPECT_STREQ(game()->textWindow->lines[0], "right two");

  // Every pointer move the program saw, it made itself.
  EXPECT_GE(h.platform.warps.size(), 9u);
}

}  // namespace
}  // namespace tavrin
