// The title's load item frame by frame: the load screen over the white title, closing it, and a
// slot loaded in place of the title.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "game/menus/save_load_screen.h"
#include "game/menus/screen_fixture.h"
#include "game/menus/title_screen.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "input/input_service.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

using namespace testing;

class TitleLoadTest : public ::testing::Test {
 protected:
  TitleLoadTest() : h(options()) {
    writeGameFolder();
    writeScreenImages();
    writeScript("Dat/Scr/000.dat", "first message\n\nsecond message\n\nthird message\n");
  }
  static HarnessOptions options() {
    HarnessOptions o;
    o.runBootScene = true;
    return o;
  }
  TitleScreen* title() { return static_cast<TitleScreen*>(findTask(text::kTaskTitle)); }
  SaveLoadScreen* loadScreen() {
    return static_cast<SaveLoadScreen*>(findTask(text::kTaskLoadScreen));
  }
  void waitForTitleMenu() {
    for (int i = 0; i < 40 && !(title() && title()->fade == 0); ++i) h.frame();
    ASSERT_NE(title(), nullptr);
    ASSERT_EQ(title()->fade, 0);
  }
  // A game played to its second message and saved into slot 4, then back at the title.
  void saveSecondMessage() {
    waitForTitleMenu();
    GameScene* game = startNewGame(h);
    for (int i = 0; i < 300 && game->state != ClickWait; ++i) h.frame();
    h.clickAt(100, 100);
    for (int i = 0; i < 300 && !(game->cursor.messageIndex == 1 && game->state == ClickWait); ++i)
      h.frame();
    ASSERT_EQ(game->cursor.messageIndex, 1);
    game->saveGame("Sav/04.sav");
    h.application->switchScene(titleScene);
    waitForTitleMenu();
  }
  void chooseLoad() {
    h.clickAt(300, 300);
    h.frame(1 + 32);  // the frame that chooses, then the fade to white
    ASSERT_NE(loadScreen(), nullptr);
  }
  Harness h;
};

TEST_F(TitleLoadTest, TheLoadItemOpensTheLoadScreenOverTheWhiteTitleUntilItCloses) {
  waitForTitleMenu();
  chooseLoad();
  SaveLoadScreen* screen = loadScreen();
  EXPECT_EQ(screen->mode, 0);
  EXPECT_EQ(screen->owner, static_cast<Task*>(title()));
  EXPECT_EQ(screen->priority, 0xC300);
  EXPECT_EQ(screen->drawPriority, 0xD300);
  h.frame(10);
  EXPECT_EQ(title()->fade, 32);  // asleep in white
  h.pump();
  EXPECT_EQ(h.platform.pixel(190, 20) & 0xFFFFFF, kLoadBackColor);

  h.platform.queueKey(Key::Escape);
  h.frame(3);
  EXPECT_EQ(loadScreen(), nullptr);
  EXPECT_LT(title()->fade, 32);  // fading in again
  waitForTitleMenu();
}

TEST_F(TitleLoadTest, LoadingASlotFromTheTitleBuildsTheGameAtTheSavedMessage) {
  saveSecondMessage();
  for (int id : kGameOnlyMenuItems) ASSERT_FALSE(h.platform.menu().find(id)->enabled) << id;
  chooseLoad();
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  h.clickAt(slotLeft(4) + 64, slotTop(4) + 32);
  h.frame();

  EXPECT_EQ(title(), nullptr);
  EXPECT_EQ(findTask(text::kTaskTitleMenu), nullptr);
  EXPECT_EQ(loadScreen(), nullptr);
  auto* game = static_cast<GameScene*>(findTask(text::kTaskGameScene));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
  EXPECT_EQ(game->historyCount, 1);
  EXPECT_NE(findTask(text::kTaskBackground), nullptr);
  EXPECT_NE(findTask(text::kTaskTextWindow), nullptr);
  EXPECT_EQ(h.application->nextScene, idleScene);
  for (int id : kGameOnlyMenuItems) EXPECT_TRUE(h.platform.menu().find(id)->enabled) << id;

  for (int i = 0; i < 300 && game->state != ClickWait; ++i) h.frame();
  EXPECT_EQ(h.application->scene, idleScene);
  EXPECT_STREQ(game->textWindow->lines[0], "second message");
  h.clickAt(100, 100);
  for (int i = 0; i < 300 && game->cursor.messageIndex < 2; ++i) h.frame();
  EXPECT_EQ(game->cursor.messageIndex, 2);
}

}  // namespace
}  // namespace tavrin
