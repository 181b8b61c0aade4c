// The player's controls: skip and auto modes, Ctrl, the icons that toggle them, the hidden window's
// commands, the screens over the game, and the jump through read text to the next choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "game/menus/option_screen.h"
#include "game/menus/save_load_screen.h"
#include "game/presentation/background.h"
#include "game/presentation/backlog.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

class ControlsTest : public GameFixture {
 protected:
  ControlsTest() { h.application->system.textSpeed = 0; }
  void clickIcon(int i) {
    h.clickAt(500 + 18 * i + 8, 348);
    h.frame();
  }
  std::string line(int k) { return game->textWindow->lines[k]; }
  // A right click on the shown message hides the window.
  void hide() {
    h.platform.queueRightButton();
    h.frame();
    ASSERT_EQ(game->state, Hidden);
  }
};

TEST_F(ControlsTest, SkipModeStopsAtTheFirstUnreadMessage) {
  start("one\n\ntwo\n\nthree\n\nfour\n");
  h.application->system.markRead(0, 0);
  h.application->system.markRead(0, 1);
  h.frame();
  h.platform.queueKey(Key::F3);
  h.frame();
  EXPECT_EQ(game->modes.skipMode, 1);
  h.frame(6);
  EXPECT_EQ(game->cursor.messageIndex, 2);
  EXPECT_EQ(game->modes.skipMode, 0);  // message 2 is unread
  EXPECT_EQ(line(0), "three");
  EXPECT_EQ(game->state, ClickWait);
}

TEST_F(ControlsTest, TheIconsToggleTheModesF3AndF2OnlySwitchThemOnAndIconClicksDoNotAdvance) {
  h.application->system.skipReadOnly = 0;  // skip mode then goes on through unread messages
  std::string many;
  for (int m = 0; m < 60; ++m) many += "m\n\n";
  start(many);
  h.frame();
  clickIcon(4);
  EXPECT_EQ(game->modes.skipMode, 1);
  EXPECT_EQ(game->cursor.messageIndex, 0);  // the click on the icon did not advance
  h.frame(4);
  EXPECT_GT(game->cursor.messageIndex, 0);
  h.platform.queueKey(Key::F3);
  h.frame();
  EXPECT_EQ(game->modes.skipMode, 1);
  clickIcon(4);
  EXPECT_EQ(game->modes.skipMode, 0);
  h.frame(2);
  const int32_t stopped = game->cursor.messageIndex;
  h.frame(4);
  EXPECT_EQ(game->cursor.messageIndex, stopped);

  clickIcon(3);
  EXPECT_EQ(game->modes.autoMode, 1);
  clickIcon(3);
  EXPECT_EQ(game->modes.autoMode, 0);
  EXPECT_EQ(game->cursor.messageIndex, stopped);
  h.platform.queueKey(Key::F2);
  h.frame();
  EXPECT_EQ(game->modes.autoMode, 1);
  h.platform.queueKey(Key::F2);
  h.frame();
  EXPECT_EQ(game->modes.autoMode, 1);
}

TEST_F(ControlsTest, WhileAMessageShowsTabAloneGoesThroughTheIconsAndBackToTheMessage) {
  start("one\n\ntwo\n");
  h.frame();
  ASSERT_EQ(game->state, ClickWait);
  expectPointerSteps(h, {
                            // The arrows are not the icons' while a message shows.
                            {Key::Down, false, -1, -1},
                            {Key::Up, false, -1, -1},
                            {Key::Left, false, -1, -1},
                            {Key::Right, false, -1, -1},
                            {Key::Tab, false, 508, 348},
                            {Key::Tab, false, 526, 348},
                            {Key::Tab, false, 544, 348},
                            {Key::Tab, false, 562, 348},
                            {Key::Tab, false, 580, 348},
                            {Key::Tab, false, 598, 348},
                            {Key::Tab, false, 616, 348},
                            {Key::Tab, false, 319, 415},  // the message
                            {Key::Tab, false, 508, 348},
                            {Key::Tab, true, 319, 415},
                            {Key::Tab, true, 616, 348},
                            {Key::Tab, true, 598, 348},
                            {Key::Tab, true, 580, 348},
                            {Key::Tab, true, 562, 348},
                        });
  // Return on the auto icon is a click on it: on, and off again; the message stays.
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(game->modes.autoMode, 1);
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(game->modes.autoMode, 0);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  expectPointerSteps(h, {{Key::Tab, false, 580, 348},
                         {Key::Tab, false, 598, 348},
                         {Key::Tab, false, 616, 348},
                         {Key::Tab, false, 319, 415}});
  h.platform.queueKey(Key::Return);
  h.frame(3);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_EQ(line(0), "two");
}

TEST_F(ControlsTest, CtrlSkipsUnreadMessagesOnlyWithSkipReadOnly0AndNeverPassesAChoice) {
  for (uint8_t readOnly : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(readOnly);
    h.application->system.skipReadOnly = readOnly;
    start("one\n\ntwo\n\nthree\n\n@choice\n  a Dat/Scr/001.dat\n@end\n");
    h.platform.setKey(ModifierKey::Ctrl, true);
    h.frame(40);
    h.platform.setKey(ModifierKey::Ctrl, false);
    if (readOnly == 1) {
      EXPECT_EQ(game->state, ClickWait);
      EXPECT_EQ(game->cursor.messageIndex, 0);
      EXPECT_FALSE(h.application->system.isRead(0, 0));
      continue;
    }
    EXPECT_EQ(game->state, EffectWait);
    EXPECT_EQ(game->command, 20);
    EXPECT_NE(game->choice.surface, nullptr);
    EXPECT_EQ(game->cursor.messageIndex, 2);
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(h.application->system.isRead(0, m)) << m;
  }
}

TEST_F(ControlsTest, TheBacklogOpensFromAShownMessageButNotInStep) {
  start("@nop\none\n\ntwo\n");
  h.platform.queueKey(Key::Prior);
  h.frame();  // the first step: state was Step, nothing opens
  EXPECT_EQ(findTask(text::kTaskBacklog), nullptr);
  h.frame();
  ASSERT_EQ(game->state, ClickWait);
  h.platform.queueKey(Key::Prior);
  h.frame();
  EXPECT_NE(findTask(text::kTaskBacklog), nullptr);
  EXPECT_EQ(game->state, Overlay);  // the text window moved it on
}

TEST_F(ControlsTest, TheBacklogOpensFromTheHiddenWindowAndOverAChoiceWhichComesBackAfterIt) {
  start("above\n\n@choice\n  a Dat/Scr/001.dat\n@end\n");
  h.frame();
  hide();
  h.platform.queueKey(Key::Prior);
  h.frame();
  EXPECT_NE(findTask(text::kTaskBacklog), nullptr);
  EXPECT_EQ(game->state, Overlay);
  h.platform.queueRightButton();
  h.frame(2);
  ASSERT_EQ(game->state, ClickWait);

  // The backlog icon during the choice takes the panel away; the record runs again later.
  h.clickAt(300, 250);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  clickIcon(2);
  EXPECT_NE(findTask(text::kTaskBacklog), nullptr);
  EXPECT_EQ(game->choice.surface, nullptr);
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_EQ(game->cursor.pos, game->choice.recordPos);
  h.platform.queueRightButton();
  h.frame(2);
  ASSERT_EQ(game->state, ClickWait);
  EXPECT_EQ(line(0), "above");
  EXPECT_EQ(game->cursor.messageIndex, 0);
  h.clickAt(300, 250);
  h.frame(2);
  EXPECT_EQ(game->command, 20);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_EQ(countLiveTasks(text::kTaskChoiceSurface), 1);
}

TEST_F(ControlsTest, BehindASaveScreenTheGameKeysStillActButTheBacklogDoesNotOpen) {
  struct Row {
    const char* what;
    Key key;
    std::function<bool()> acted;
  };
  const Row rows[] = {
      {"quick save", Key::F5,
       [] {
         std::vector<uint8_t> b = Harness::readFile("Sav/00.sav");
         return b.size() > 77078 && b[77074] == 1;  // saved at message 1
       }},
      {"quick load", Key::F7,
       [this] { return game->cursor.messageIndex == 0 && game->state != Overlay; }},
      {"option screen", Key::F8, [] { return countLiveTasks(text::kTaskOption) == 2; }},
      {"auto mode", Key::F2, [this] { return game->modes.autoMode == 1; }},
      {"skip mode", Key::F3, [this] { return game->modes.skipMode == 1; }},
      {"no backlog", Key::Prior,
       [this] { return findTask(text::kTaskBacklog) == nullptr && game->state == Overlay; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start("one\n\ntwo\n");
    h.frame();
    game->saveGame("Sav/00.sav");  // at message 0
    h.clickAt(300, 250);
    h.frame(2);
    ASSERT_EQ(game->cursor.messageIndex, 1);
    h.platform.queueKey(Key::F5, true);
    h.frame(3);  // the option screen puts the game to sleep once; then the save screen it
    ASSERT_NE(findTask(text::kTaskSaveScreen), nullptr);
    ASSERT_EQ(game->state, Overlay);
    h.platform.queueKey(r.key);
    h.frame();
    EXPECT_TRUE(r.acted());
  }
}

TEST_F(ControlsTest, ShiftF5WhileHiddenOpensTheSaveScreenOnAnOptionScreen) {
  start("one\n");
  h.frame();
  hide();
  h.platform.queueKey(Key::F5, true);
  h.frame();
  auto* option = static_cast<OptionScreen*>(findTask(text::kTaskOption));
  auto* save = static_cast<SaveLoadScreen*>(findTask(text::kTaskSaveScreen));
  ASSERT_NE(option, nullptr);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(option->fadeFrames, 0);
  EXPECT_EQ(save->owner, option);
  EXPECT_EQ(option->owner, game);
  // Closing both shows the window again, waiting for a click.
  h.platform.queueRightButton();
  h.frame(2);
  h.platform.queueRightButton();
  h.frame(2);
  EXPECT_EQ(findTask(text::kTaskOption), nullptr);
  EXPECT_EQ(game->state, ClickWait);
}

TEST_F(ControlsTest, CancelFromTheHiddenWindowOpensTheOptionScreen) {
  start("one\n");
  h.frame();
  hide();
  h.platform.queueRightButton();
  h.frame();
  EXPECT_EQ(game->state, MenuFromHidden);
  auto* option = static_cast<OptionScreen*>(findTask(text::kTaskOption));
  ASSERT_NE(option, nullptr);
  EXPECT_GT(option->fadeFrames, 0);
}

TEST_F(ControlsTest, TheJumpStopsAtTheLastReadMessageBeforeTheChoice) {
  start(
      "one\n\ntwo\n\n@bg Dat/Img/White.bmp crossfade\nthree\n\n@nop\n"
      "@choice\n  a Dat/Scr/001.dat\n@end\n");
  for (int m = 0; m < 3; ++m) h.application->system.markRead(0, m);
  h.frame();
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  h.platform.queueKey(Key::F3, true);
  h.frame();
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskJumpToChoice);
  EXPECT_EQ(game->state, Step);
  EXPECT_STREQ(game->background->imageName, "Dat/Img/White.bmp");  // changes happen on the way
  EXPECT_EQ(line(0), "three");  // the last read message stays in the window
  h.frame(2);                   // @nop, then the choice
  EXPECT_EQ(game->command, 20);
  EXPECT_NE(game->choice.surface, nullptr);
}

TEST_F(ControlsTest, TheJumpFromAnUnreadMessageDoesNothing) {
  start("one\n\n@choice\n  a Dat/Scr/001.dat\n@end\n");
  h.frame();
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  h.platform.queueKey(Key::F3, true);
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
  EXPECT_EQ(game->cursor.messageIndex, 0);
}

}  // namespace
}  // namespace tavrin
