// Starting a new game at a message, reloading the running scene when its files change, and the
// log lines that name the source line of what the game runs.
#include <gtest/gtest.h>

#include <string>

#include "core/application.h"
#include "core/menu_resource.h"
#include "game/presentation/text_window.h"
#include "game/scene_watcher.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/log_capture.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

// Each picture is one flat colour, so a single pixel read with look() tells which of them is on
// screen at that place.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;

// Music, a red background, then a blue one and a character before message 1.
constexpr const char* kScene =
    "@music Bgm/a.wav\n"
    "@bg Dat/Img/Red.bmp\n"
    "one\n"
    "\n"
    "@bg Dat/Img/Blue.bmp\n"
    "@show 0 Dat/Img/Chara.bmp 320\n"
    "two\n"
    "\n"
    "three\n";

// Changes the first occurrence only. If `from` is not in the text, find gives npos and replace
// throws std::out_of_range, so a test stops there instead of going on with an unedited script.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

class SceneJumpTest : public GameFixture {
 protected:
  SceneJumpTest() {
    writeSolidBmp("Dat/Img/Red.bmp", 640, 480, kRed);
    writeSolidBmp("Dat/Img/Blue.bmp", 640, 480, kBlue);
    writeSolidBmp("Dat/Img/Chara.bmp", 512, 512, kGrey);
    Harness::writeFile("Bgm/a.wav", pcm16Wave(sineWave(48000, 2, 48000, 440, 0.5), 2, 48000));
    writeScript("Dat/Scr/000.dat", "first\n");
    h.application->system.textSpeed = 0;
  }

  // A new game at the message, by the scene the command line's start goes to.
  void startAt(const char* script, int message) {
    h.application->run.startScript = script;
    h.application->run.startMessage = message;
    startAtMessageScene(h.application);
  }
  // The watch as the boot scene starts it for --watch.
  void watch() {
    h.application->run.watch = true;
    TaskList::add(new SceneWatcher(*h.application, h.session), text::kTaskSceneWatcher,
                  priority::kWatcher, nullptr);
  }
  // Frames until the running game's message is typed out and waits for a click.
  GameScene& shown() {
    for (int i = 0; i < 300; ++i) {
      h.frame();
      GameScene* g = h.session.runningGame();
      if (g && g->state == ClickWait) return *g;
    }
    ADD_FAILURE() << "no message waits for a click";
    return *h.session.runningGame();
  }
  // Frames for the writes to settle and the reload to come, then the message it shows.
  GameScene& afterTheWatch() {
    h.frame(SceneWatcher::kQuietFrames + 1);
    return shown();
  }
  static std::string text(const GameScene& g) { return g.textWindow->lines[0]; }
};

TEST_F(SceneJumpTest, ANewGameStartsAtTheNamedMessageInTheSceneTheCommandsBeforeItMake) {
  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);
  // Messages count from 0, so 1 is "two". The commands before it set the red background and then
  // the blue one, and blue is what must be left.
  startAt("Dat/Scr/001.dat", 1);
  GameScene& g = shown();
  EXPECT_EQ(g.cursor.messageIndex, 1);
  EXPECT_EQ(text(g), "two");
  EXPECT_EQ(look(10, 10), kBlue);
  // The picture is 512 wide and centred on x 320, so it covers x 64 to 575: this point lies on the
  // character, while x 10 above shows the background.
  EXPECT_EQ(look(320, 100), kGrey);
  EXPECT_EQ(g.musicOn, 1);
  EXPECT_GT(loudness(), 0.05);
  // Entered as a new game enters its first script: the backlog and saves know it.
  EXPECT_EQ(std::string(g.history.begin(), g.history.end()), std::string("Dat/Scr/001.dat\0", 16));
  EXPECT_EQ(g.historyCount, 1);
  for (int id : kGameOnlyMenuItems) EXPECT_TRUE(h.platform.menu().find(id)->enabled) << id;

  h.clickAt(300, 200);
  EXPECT_EQ(text(shown()), "three");
}

TEST(SceneJump, TheBootSceneStartsTheGameThereInsteadOfTheTitle) {
  HarnessOptions options;
  options.runBootScene = true;
  Harness h(options);
  writeGameFolder();
  writeScript("Dat/Scr/000.dat", "a\n\nb\n\nc\n");
  h.application->run.startScript = "Dat/Scr/000.dat";
  h.application->run.startMessage = 2;
  GameScene* game = nullptr;
  for (int i = 0; i < 300 && !(game && game->state == ClickWait); ++i) {
    h.frame();
    game = h.session.runningGame();
    EXPECT_EQ(countLiveTasks(text::kTaskTitle), 0);
  }
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->cursor.messageIndex, 2);
  EXPECT_STREQ(game->textWindow->lines[0], "c");
}

TEST_F(SceneJumpTest, AChangedScriptIsReloadedAtTheSameMessageOnceTheWritesHaveSettled) {
  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);
  watch();
  startAt("Dat/Scr/001.dat", 1);
  ASSERT_EQ(text(shown()), "two");

  // The background before the message changes too: the reload takes the script's commands again.
  std::string edited = replaced(replaced(kScene, "two", "two, edited"), "Blue.bmp", "Red.bmp");
  buildScript("src/001.tvs", "Dat/Scr/001.dat", edited);
  h.frame(SceneWatcher::kQuietFrames - 1);
  EXPECT_EQ(text(*h.session.runningGame()), "two");  // not yet: a build may write more files
  GameScene& g = afterTheWatch();
  EXPECT_EQ(g.cursor.messageIndex, 1);
  EXPECT_EQ(text(g), "two, edited");
  EXPECT_EQ(look(10, 10), kRed);
  EXPECT_EQ(look(320, 100), kGrey);
  EXPECT_GT(loudness(), 0.05);

  // And again, from the same start.
  buildScript("src/001.tvs", "Dat/Scr/001.dat", replaced(edited, "@show 0", "@show 1"));
  EXPECT_EQ(text(afterTheWatch()), "two, edited");
  EXPECT_EQ(look(10, 10), kRed);
}

TEST_F(SceneJumpTest, AScriptThatNoLongerHasTheMessageIsReloadedAtItsLastOneWithALogLine) {
  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);
  watch();
  startAt("Dat/Scr/001.dat", 2);
  ASSERT_EQ(text(shown()), "three");
  LogCapture log(LogLevel::Warning);
  buildScript("src/001.tvs", "Dat/Scr/001.dat", "one\n\ntwo only\n");
  GameScene& g = afterTheWatch();
  EXPECT_EQ(g.cursor.messageIndex, 1);
  EXPECT_EQ(text(g), "two only");
  EXPECT_TRUE(
      log.has({"warning: Dat/Scr/001.dat has no message 2 now; the scene is reloaded at "
               "message 1, its last"}));

  // A script that cannot be read now leaves the game as it is.
  Harness::writeFile("Dat/Scr/001.dat", {1, 2, 3});
  h.frame(SceneWatcher::kQuietFrames + 5);
  EXPECT_EQ(text(*h.session.runningGame()), "two only");
  EXPECT_TRUE(log.has({"Dat/Scr/001.dat is not a whole script now; the scene is not reloaded"}));
}

TEST_F(SceneJumpTest, APictureTheSceneShowsReloadsItButOtherFilesAndTheSameBytesDoNot) {
  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);
  buildScript("src/002.tvs", "Dat/Scr/002.dat", "elsewhere\n");
  watch();
  startAt("Dat/Scr/001.dat", 1);
  shown();
  LogCapture log(LogLevel::Info);
  // Counts log lines, because a reload at the same message can leave the text on screen just as it
  // was.
  auto reloads = [&] {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.find("reloaded at") != std::string::npos;
    return n;
  };

  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);  // a build writes the same bytes again
  buildScript("src/002.tvs", "Dat/Scr/002.dat", "changed elsewhere\n");
  writeSolidBmp("Dat/Img/Red.bmp", 640, 480, 0x00FF00);  // no longer shown
  h.frame(SceneWatcher::kQuietFrames * 2);
  EXPECT_EQ(reloads(), 0);

  writeSolidBmp("Dat/Img/Blue.bmp", 640, 480, 0x00FFFF);
  EXPECT_EQ(text(afterTheWatch()), "two");
  // The new colour shows that the picture was read again from the disk, although the script itself
  // did not change.
  EXPECT_EQ(look(10, 10), 0x00FFFFu);
  EXPECT_EQ(reloads(), 1);
}

TEST_F(SceneJumpTest, AReloadWaitsForTheBacklogToClose) {
  buildScript("src/001.tvs", "Dat/Scr/001.dat", kScene);
  watch();
  startAt("Dat/Scr/001.dat", 1);
  shown();
  h.platform.queueKey(Key::Prior);
  h.frame();
  ASSERT_NE(findTask(text::kTaskBacklog), nullptr);
  buildScript("src/001.tvs", "Dat/Scr/001.dat", replaced(kScene, "two", "two, edited"));
  h.frame(SceneWatcher::kQuietFrames * 2);
  EXPECT_NE(findTask(text::kTaskBacklog), nullptr);
  EXPECT_EQ(text(*h.session.runningGame()), "two");
  h.platform.queueRightButton();
  EXPECT_EQ(text(afterTheWatch()), "two, edited");
}

TEST_F(SceneJumpTest, AReloadWaitsForAMovieToEnd) {
  const std::string movie = "one\n\n@movie Dat/m.mpg full\ntwo\n";
  buildScript("src/001.tvs", "Dat/Scr/001.dat", movie);
  Harness::writeFile("Dat/m.mpg", {0});
  h.platform.movieFrames = SceneWatcher::kQuietFrames * 4;
  watch();
  startAt("Dat/Scr/001.dat", 0);
  shown();
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_TRUE(h.platform.movieOpen());
  buildScript("src/001.tvs", "Dat/Scr/001.dat", replaced(movie, "two", "two, edited"));
  h.frame(SceneWatcher::kQuietFrames * 2);
  EXPECT_TRUE(h.platform.movieOpen());
  EXPECT_EQ(h.session.runningGame()->command, 15);
  for (int i = 0; i < 200 && h.platform.movieOpen(); ++i) h.frame();
  EXPECT_EQ(text(afterTheWatch()), "two, edited");
}

TEST_F(SceneJumpTest, AReloadAfterAChoiceKeepsWhatTheGameBroughtIntoTheScript) {
  buildScript("src/000.tvs", "Dat/Scr/000.dat",
              "@show 0 Dat/Img/Chara.bmp 320\nhello\n\n@choice\n  \"go\" Dat/Scr/002.dat\n@end\n");
  buildScript("src/002.tvs", "Dat/Scr/002.dat", "in two\n\n@bg Dat/Img/Blue.bmp\nlast\n");
  watch();
  game = startNewGame(h);
  shown();
  h.clickAt(300, 200);
  h.frame(2);
  h.clickAt(300, 90);  // the option
  ASSERT_EQ(text(shown()), "in two");
  h.clickAt(300, 200);
  ASSERT_EQ(text(shown()), "last");

  buildScript("src/002.tvs", "Dat/Scr/002.dat", "in two\n\n@bg Dat/Img/Red.bmp\nlast, edited\n");
  GameScene& g = afterTheWatch();
  EXPECT_EQ(text(g), "last, edited");
  EXPECT_EQ(look(10, 10), kRed);
  EXPECT_EQ(look(320, 100), kGrey);  // came with the game from the first script
  EXPECT_EQ(g.historyCount, 2);
}

TEST_F(SceneJumpTest, LogLinesNameTheSourceLineOfWhatTheGameRuns) {
  buildScript("src/000.tvs", "Dat/Scr/000.dat",
              "# a comment\n@bg Dat/Img/Nowhere.bmp\nhello\n\n@choice\n  \"a\" Dat/Scr/000.dat\n"
              "  \"b\" Dat/Scr/404.dat\n@end\n");
  LogCapture log(LogLevel::Debug);
  game = startNewGame(h);
  shown();
  EXPECT_TRUE(log.has({"warning: src/000.tvs:2:5: image Dat/Img/Nowhere.bmp", "missing"}));
  EXPECT_TRUE(log.has({"debug: src/000.tvs:3:1: running Dat/Scr/000.dat, message 0"}));
  h.clickAt(300, 200);
  h.frame(2);
  h.clickAt(300, 118);  // the second option
  h.frame();
  EXPECT_TRUE(log.has({"warning: src/000.tvs:7:7: script Dat/Scr/404.dat", "missing"}));
}

TEST_F(SceneJumpTest, ALineTableOfAnotherBuildNamesNoLines) {
  buildScript("src/000.tvs", "Dat/Scr/000.dat", "@bg Dat/Img/Nowhere.bmp\nhello\n");
  writeScript("Dat/Scr/000.dat", "@bg Dat/Img/Nowhere.bmp\nhello, built apart\n");
  LogCapture log(LogLevel::Info);
  game = startNewGame(h);
  shown();
  EXPECT_TRUE(log.has({"info: Dat/Scr/000.lines was made for another build of Dat/Scr/000.dat"}));
  EXPECT_TRUE(log.has({"warning: image Dat/Img/Nowhere.bmp"}));
}

}  // namespace
}  // namespace tavrin
