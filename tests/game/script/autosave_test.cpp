// The autosave and the offer to resume: written when a choice appears, on the return to the
// title and on quitting, a valid save each time and never one of the slots; the mark of a running
// game, the offer after a run that ended inside a game, none after one that did not, --continue,
// and an autosave that would not load.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string_view>

#include "core/application.h"
#include "core/task.h"
#include "game/menus/title_screen.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr char kStory[] =
    "@bg Dat/Img/Red.bmp\nbefore\n\nabove\n\n"
    "@choice\n  left Dat/Scr/001.dat\n  right Dat/Scr/002.dat\n@end\n";

void writeStory() {
  writeGameFolder();
  writeSolidBmp("Dat/Img/Red.bmp", 640, 480, 0xC00000);
  writeScript("Dat/Scr/000.dat", kStory);
  writeScript("Dat/Scr/001.dat", "left one\n\nleft two\n");
  writeScript("Dat/Scr/002.dat", "right one\n");
}

GameScene* runningGame() { return static_cast<GameScene*>(findTask(text::kTaskGameScene)); }

// Plays, clicking, until message `message` of the script waits for a click, or the choice shows.
void playTo(Harness& h, int message, const char* script = "Dat/Scr/000.dat") {
  for (int guard = 0; guard < 600; ++guard) {
    GameScene* g = runningGame();
    if (g && g->state == ClickWait && g->cursor.messageIndex == message &&
        std::strcmp(g->scriptName, script) == 0)
      return;
    if (g && g->state == ClickWait) h.clickAt(320, 200);
    h.frame();
  }
  FAIL() << "message " << message << " of " << script << " never came";
}

void toTheChoice(Harness& h) {
  playTo(h, 1);
  h.clickAt(320, 200);
  for (int i = 0; i < 10 && runningGame()->command != 20; ++i) h.frame();
  ASSERT_EQ(runningGame()->command, 20);
}

// The autosave as the save reader takes it: whole, loadable, and at which message.
void expectLoadableAt(Harness& h, int message, const char* text) {
  const SaveFolder& saves = h.application->saves;
  SavedScene scene;
  std::string detail;
  ASSERT_EQ(checkSavedGame(*h.application, autoSaveFileName(saves).c_str(), scene, detail),
            SaveProblem::None)
      << detail;
  EXPECT_EQ(scene.messageIndex, message);
  SaveHeader header;
  readSaveHeader(Harness::readFile(autoSaveFileName(saves)), header);
  EXPECT_STREQ(header.text, text);
}

bool anySlotFile() {
  const SaveFolder saves;  // the game folder's Sav/, as every test here has it
  for (int n = 0; n <= 60; ++n)
    if (Harness::fileExists(slotFileName(saves, n))) return true;
  return false;
}

class AutoSaveTest : public GameFixture {
 protected:
  AutoSaveTest() {
    writeSolidBmp("Dat/Img/Red.bmp", 640, 480, 0xC00000);
    writeScript("Dat/Scr/001.dat", "left one\n\nleft two\n");
    writeScript("Dat/Scr/002.dat", "right one\n");
    h.application->system.textSpeed = 0;
    start(kStory);
  }
};

TEST_F(AutoSaveTest, AChoiceWritesItBeforeItsPanelAndItLoadsBackToTheChoice) {
  playTo(h, 1);
  EXPECT_FALSE(Harness::fileExists(autoSaveFileName(h.application->saves)));
  toTheChoice(h);  // up to the frame of the choice record's step
  expectLoadableAt(h, 1, "above");
  // Its picture is the scene without the panel (the panel's blue lies over red at 320, 100).
  SaveHeader header;
  readSaveHeader(Harness::readFile(autoSaveFileName(h.application->saves)), header);
  const uint8_t* p = header.thumbnail + 4 * ((119 - 100 / 4) * 160 + 320 / 4);
  EXPECT_EQ(p[2], 0xC0);
  EXPECT_EQ(p[0], 0x00);
  EXPECT_FALSE(anySlotFile());
  EXPECT_TRUE(h.platform.dialogs.empty());

  // Loaded into a fresh game, the message above comes back and then the choice.
  h.clickAt(300, 90);  // the left option, then back through the autosave
  playTo(h, 0, "Dat/Scr/001.dat");
  GameScene* fresh = startNewGame(h);
  game = fresh;
  ASSERT_TRUE(fresh->loadCheckedGame(autoSaveFileName(h.application->saves).c_str()));
  playTo(h, 1);
  h.clickAt(320, 200);
  h.frame(2);
  EXPECT_EQ(game->command, 20);
}

TEST_F(AutoSaveTest, ReturningToTheTitleAndQuittingWriteIt) {
  playTo(h, 0);
  h.platform.dialogAnswers = {DialogAnswer::No};  // no system data, but the way back to the title
  h.platform.queueKey(Key::F6);
  h.frame(2);
  ASSERT_EQ(runningGame(), nullptr);
  expectLoadableAt(h, 0, "before");
  EXPECT_FALSE(Harness::fileExists(runningMarkFileName(h.application->saves)));  // no game runs

  game = startNewGame(h);
  EXPECT_TRUE(Harness::fileExists(runningMarkFileName(h.application->saves)));
  playTo(h, 1);
  // Quitting from a screen over the game: the game as it stands beneath it.
  h.platform.queueKey(Key::F8);
  h.frame(12);
  ASSERT_NE(findTask(text::kTaskOption), nullptr);
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  h.platform.queueClose();
  h.frame(2);
  EXPECT_TRUE(h.quit);
  expectLoadableAt(h, 1, "above");
  EXPECT_FALSE(anySlotFile());
}

// An end asked from outside (a signal) while a quick save is still on its way to the disk: once
// the window goes, with the game's tasks still there, every file is written and the mark is gone.
// What follows the window is tidying up, which a stuck sound device may cut short.
TEST_F(AutoSaveTest, AnEndAskedFromOutsideLeavesNothingUnwrittenOnceTheWindowGoes) {
  playTo(h, 1);
  h.platform.queueKey(Key::F5);
  h.frame();  // the quick save is handed to the writer
  h.platform.queue(TerminateEvent{SIGTERM});
  h.frame(2);
  EXPECT_TRUE(h.quit);
  EXPECT_FALSE(h.platform.hasMainWindow());
  ASSERT_NE(runningGame(), nullptr);
  expectLoadableAt(h, 1, "above");
  SavedScene quick;
  std::string detail;
  EXPECT_EQ(
      checkSavedGame(*h.application, slotFileName(h.application->saves, 0).c_str(), quick, detail),
      SaveProblem::None)
      << detail;
  EXPECT_EQ(Harness::readFile(h.application->saves.systemFile()).size(), SystemData::kFileSize);
  EXPECT_FALSE(Harness::fileExists(runningMarkFileName(h.application->saves)));
  EXPECT_TRUE(h.platform.dialogs.empty());
}

TEST_F(AutoSaveTest, AGameAtTheEndOfItsStoryLeavesTheLastAutosaveAsItWas) {
  toTheChoice(h);
  std::vector<uint8_t> atChoice = Harness::readFile(autoSaveFileName(h.application->saves));
  h.clickAt(300, 120);  // right: one message, then the end of the script returns to the title
  playTo(h, 0, "Dat/Scr/002.dat");
  h.clickAt(320, 200);
  h.frame(3);
  ASSERT_EQ(runningGame(), nullptr);
  EXPECT_EQ(Harness::readFile(autoSaveFileName(h.application->saves)), atChoice);
}

// A second run in a folder the first left behind: the scene functions from the boot on.
class ResumeTest : public ::testing::Test {
 protected:
  static HarnessOptions boot() {
    HarnessOptions o;
    o.runBootScene = true;
    return o;
  }
  // What a first run leaves: the autosave of its choice.
  static std::vector<uint8_t> firstRun() {
    Harness h;
    writeStory();
    startServices(h);
    h.application->system.textSpeed = 0;
    startNewGame(h);
    toTheChoice(h);
    return Harness::readFile(autoSaveFileName(h.application->saves));
  }
  // The second run's folder: the story, the autosave, and the mark when the first run was
  // killed inside the game.
  static void leftBehind(const std::vector<uint8_t>& autoSave, bool mark) {
    const SaveFolder saves;  // the game folder's Sav/, as every test here has it
    writeStory();
    Harness::writeFile(autoSaveFileName(saves), autoSave);
    if (mark) Harness::writeFile(runningMarkFileName(saves), {});
  }
  static TitleScreen* title() { return static_cast<TitleScreen*>(findTask(text::kTaskTitle)); }
  // Frames until the title has faded in and the frame after it.
  static void untilTheTitleShows(Harness& h) {
    for (int i = 0; i < 60 && !(title() && title()->fade == 0); ++i) h.frame();
    ASSERT_NE(title(), nullptr);
    h.frame();
  }
};

// The question comes in the first frame, before the title is made: no click meant for one of
// the title's items can answer it. The title that follows is the one of a start without an offer,
// picture for picture. Only a real no lets the mark go; a box closed without an answer leaves
// the mark and the autosave as they were, for the next start.
TEST_F(ResumeTest, AfterARunThatEndedInsideAGameTheQuestionComesBeforeTheTitle) {
  std::vector<uint8_t> autoSave = firstRun();
  ASSERT_FALSE(autoSave.empty());
  // The pictures presented in the frames after the boot, one hash each: the title's fade.
  auto pictures = [](Harness& h) {
    std::vector<size_t> seen;
    for (int i = 0; i < 45; ++i) {
      h.frame();
      seen.push_back(std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(h.platform.frame.data()),
                           h.platform.frame.size() * sizeof(uint32_t))));
    }
    return seen;
  };
  std::vector<size_t> plainTitle;
  {
    Harness h(boot());
    leftBehind(autoSave, false);
    h.frame();  // the boot
    plainTitle = pictures(h);
    ASSERT_TRUE(h.platform.dialogs.empty());
  }

  struct Case {
    DialogAnswer answer;
    bool resumed;
    bool markStays;
  };
  for (const Case& c : {Case{DialogAnswer::Yes, true, true}, Case{DialogAnswer::No, false, false},
                        Case{DialogAnswer::Closed, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    Harness h(boot());
    leftBehind(autoSave, true);
    h.platform.dialogAnswers = {c.answer};
    h.frame();
    ASSERT_EQ(h.platform.dialogs.size(), 1u);
    EXPECT_EQ(h.platform.dialogs[0].text, text::kAskResume);
    EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNo);
    EXPECT_EQ(title(), nullptr);
    if (c.resumed) {
      ASSERT_NE(runningGame(), nullptr);
      playTo(h, 1);  // the message above the choice, then the choice again
      EXPECT_STREQ(runningGame()->textWindow->lines[0], "above");
      EXPECT_EQ(title(), nullptr);  // it never showed
      h.clickAt(320, 200);
      h.frame(2);
      EXPECT_EQ(runningGame()->command, 20);
      EXPECT_TRUE(
          Harness::fileExists(runningMarkFileName(h.application->saves)));  // a game runs again
      continue;
    }
    EXPECT_EQ(pictures(h), plainTitle);
    EXPECT_EQ(runningGame(), nullptr);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->fade, 0);
    EXPECT_EQ(h.platform.dialogs.size(), 1u);  // not asked again in this run
    EXPECT_EQ(Harness::fileExists(runningMarkFileName(h.application->saves)), c.markStays);
    EXPECT_EQ(Harness::readFile(autoSaveFileName(h.application->saves)), autoSave);
  }
}

TEST_F(ResumeTest, AfterANormalEndNothingIsOfferedAndContinueLoadsWithoutAsking) {
  std::vector<uint8_t> autoSave = firstRun();
  {
    Harness h(boot());
    leftBehind(autoSave, false);
    untilTheTitleShows(h);
    h.frame(30);
    EXPECT_TRUE(h.platform.dialogs.empty());
    EXPECT_EQ(runningGame(), nullptr);
  }
  Harness h(boot());
  leftBehind(autoSave, false);
  h.application->run.continueGame = true;
  untilTheTitleShows(h);
  h.frame();
  EXPECT_TRUE(h.platform.dialogs.empty());
  ASSERT_NE(runningGame(), nullptr);
  EXPECT_EQ(runningGame()->cursor.messageIndex, 1);
}

TEST_F(ResumeTest, AnAutosaveThatWouldNotLoadIsPassedOverWithALogLineAndTheTitleStays) {
  std::vector<uint8_t> autoSave = firstRun();
  autoSave.resize(autoSave.size() / 2);
  Harness h(boot());
  leftBehind(autoSave, true);
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  ::testing::internal::CaptureStderr();
  untilTheTitleShows(h);
  h.frame(2);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("auto.sav"), std::string::npos) << log;
  EXPECT_TRUE(h.platform.dialogs.empty());  // nothing to offer, nothing to tell
  EXPECT_EQ(runningGame(), nullptr);
  ASSERT_NE(title(), nullptr);
  // The player is not stuck: the title's start item begins a new game.
  h.clickAt(300, 260);
  h.frame(40);
  EXPECT_NE(runningGame(), nullptr);
}

}  // namespace
}  // namespace tavrin
