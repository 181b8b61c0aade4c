// The running game, frame by frame: records one per frame, typing out, the click wait, hiding,
// read marks, script numbers, the history, seeking and the end of a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/system_data.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/script_format.h"
#include "input/input_service.h"
#include "sound/audio_service.h"
#include "support/game_fixtures.h"
#include "support/harness.h"
#include "support/log_capture.h"
#include "support/outside_folder.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

// This fixture leaves textSpeed alone, so tests that depend on it set it themselves: 0 shows a
// message whole at once, 1 and 2 type it out.
class GameTest : public GameFixture {
 protected:
  TextWindow& window() { return *game->textWindow; }
  std::string line(int k) { return window().lines[k]; }
};

// Each @nop is a record and uses up one frame. The fifth frame reads the message and types its
// first character in the same update.
TEST_F(GameTest, OneRecordPerFrameAndTheTextTypesInTheFrameThatReachesIt) {
  start("@nop\n@nop\n@nop\n@nop\nAB\n");
  for (int frame = 1; frame <= 4; ++frame) {
    h.frame();
    EXPECT_EQ(game->state, Step) << frame;
    EXPECT_EQ(line(0), "") << frame;
  }
  h.frame();
  EXPECT_EQ(game->state, Reveal);
  EXPECT_EQ(line(0), "A");
}

TEST_F(GameTest, TextSpeedTwoShowsACharacterEveryOtherFrame) {
  h.application->system.textSpeed = 2;
  start("ABCDE\n");
  const size_t shown[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  for (int frame = 1; frame <= 10; ++frame) {
    h.frame();
    EXPECT_EQ(line(0).size(), shown[frame - 1]) << frame;
    EXPECT_EQ(game->state, Reveal) << frame;
  }
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
  EXPECT_EQ(line(0), "ABCDE");
  EXPECT_EQ(window().column + window().line + window().revealTimer, 0);
}

TEST_F(GameTest, ALineBreakIsTakenWithTheNextCharacter) {
  h.application->system.textSpeed = 1;
  start("A\nB\n");
  h.frame();
  EXPECT_EQ(line(0), "A");
  h.frame();
  EXPECT_EQ(line(0), "A");
  EXPECT_EQ(line(1), "B");
  EXPECT_EQ(game->state, Reveal);
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
}

TEST_F(GameTest, AutoDelayAndAutoAdvance) {
  h.application->system.textSpeed = 0;
  // 20 two-byte characters on two lines: 40 + 10 + (2 + 1) × 30.
  start("あいうえおかきくけこ\nさしすせそたちつてと\n\nnext\n");
  h.frame();
  ASSERT_EQ(game->state, ClickWait);
  EXPECT_EQ(game->modes.autoDelay, 140);
  game->modes.autoMode = 1;
  for (int update = 1; update < 140; ++update) {
    h.frame();
    ASSERT_EQ(game->state, ClickWait) << update;
  }
  h.frame();
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(game->cursor.messageIndex, 1);
}

// The auto wait as the system file holds it, through the game: a message of four characters and
// a line break counts 18 frames of its own, and the wait adds (autoWait + 1) × 30 to them. A
// negative wait adds nothing, as −1 does; auto mode then advances once the text's own count is
// down, instead of never.
TEST_F(GameTest, AutoWaitFromTheSystemFileAndTheFramesAutoModeWaits) {
  struct Case {
    int32_t autoWait;
    int32_t autoDelay;  // when the message waits
    bool advances;      // within 600 frames of auto mode
  };
  const Case cases[] = {{INT32_MIN, 18, true},
                        {-5, 18, true},
                        {-2, 18, true},
                        {-1, 18, true},
                        {0, 48, true},
                        {2, 108, true},
                        {INT32_MAX, INT32_MAX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoWait);
    SystemData settings;
    settings.textSpeed = 0;
    settings.autoWait = c.autoWait;
    std::vector<uint8_t> bytes(SystemData::kFileSize);
    settings.toBytes(bytes.data());
    Harness::writeFile("Sav/System.sav", bytes);
    h.application->loadSystemData();
    ASSERT_EQ(h.application->system.autoWait, c.autoWait);
    start("ab\ncd\n\nnext\n");
    h.frame();
    ASSERT_EQ(game->state, ClickWait);
    EXPECT_EQ(game->modes.autoDelay, c.autoDelay);
    game->modes.autoMode = 1;
    int waited = 0;
    while (game->cursor.messageIndex == 0 && waited < 600) {
      h.frame();
      ++waited;
    }
    if (c.advances)
      EXPECT_EQ(waited, c.autoDelay);
    else
      EXPECT_EQ(game->cursor.messageIndex, 0);
  }
}

TEST_F(GameTest, ClicksOnIconsDoNotAdvanceClicksElsewhereDoAndCancelHides) {
  h.application->system.textSpeed = 0;
  start("first\n\nsecond\n");
  h.frame();
  ASSERT_EQ(game->state, ClickWait);
  for (int i = 0; i < 7; ++i) {
    if (i == 5) continue;  // the hide icon hides
    h.clickAt(500 + 18 * i + 8, 348);
    h.frame();
    EXPECT_EQ(game->cursor.messageIndex, 0) << "icon " << i;
    if (game->state != ClickWait) {  // the backlog or the option screen opened: close it
      h.frame(10);                     // after the option screen's fade-in
      h.platform.queueKey(Key::Escape);
      h.frame(2);
    }
    EXPECT_EQ(game->state, ClickWait) << "icon " << i;
  }
  EXPECT_FALSE(game->isRead());
  h.clickAt(300, 200);
  h.frame();
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_TRUE(h.application->system.isRead(0, 0));
  h.frame();
  EXPECT_EQ(line(0), "second");

  h.platform.renderAudio(48000);  // let earlier sounds end
  h.platform.queueRightButton();
  h.frame();
  EXPECT_EQ(game->state, Hidden);
  EXPECT_GT(loudness(), 0.001);  // the hide sound
  EXPECT_EQ(game->cursor.messageIndex, 1);
  h.clickAt(300, 200);
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
  // The hide icon hides too, while typing and while waiting.
  h.clickAt(598, 348);
  h.frame();
  EXPECT_EQ(game->state, Hidden);
}

TEST_F(GameTest, ReadTextIsSkippedWhileCtrlIsHeld) {
  h.application->system.textSpeed = 2;
  start("one\n\ntwo\n@se Dat/Sud/Save.wav\n@bg Dat/Img/White.bmp crossfade\nthree\n\nfour\n");
  for (int m = 0; m < 3; ++m) h.application->system.markRead(0, m);
  h.platform.setKey(ModifierKey::Ctrl, true);
  h.frame();
  EXPECT_EQ(line(0), "one");  // whole at once
  EXPECT_EQ(game->state, ClickWait);
  h.frame(2);  // every click wait lasts one frame
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_EQ(line(0), "two");
  h.frame();
  h.platform.renderAudio(48000);
  h.frame();  // the sound effect: not played while skipping
  EXPECT_LT(loudness(), 1e-6);
  h.frame();  // the background changes at once, without its crossfade
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_STREQ(game->background->imageName, "Dat/Img/White.bmp");
  h.frame(2);
  EXPECT_EQ(line(0), "three");
  h.frame();
  EXPECT_EQ(game->state, Reveal);  // unread: typed out normally
  EXPECT_EQ(line(0), "f");
}

TEST_F(GameTest, ScriptNumbersFromThePath) {
  start("x\n");
  struct Row {
    const char* path;
    int number;
  };
  // The number is read as far as the digits go: " 7a" gives 7 and "ab" gives 0. Only 0 to 255 are
  // kept, so 256 becomes -1.
  const Row rows[] = {{"Dat/Scr/000.dat", 0}, {"Dat/Scr/123.dat", 123}, {"Dat/Scr/255.dat", 255},
                      {"Dat/Scr/256.dat", -1}, {"Dat/Scr/ab.dat", 0}, {"Dat/Scr/-01.dat", -1},
                      {"Dat/Scr/ 7a.dat", 7}};
  for (const Row& r : rows) {
    game->loadScript(r.path);
    EXPECT_EQ(game->scriptNumber, r.number) << r.path;
    EXPECT_STREQ(game->scriptName, r.path);
    EXPECT_EQ(game->cursor.pos, 0);
  }
  game->scriptNumber = -1;
  // A script with number -1 has no read marks, so marking it leaves it unread.
  game->markRead();
  EXPECT_FALSE(game->isRead());
}

TEST_F(GameTest, AJumpEntersTheNewFileInFrontOfTheHistory) {
  writeScript("Dat/Scr/001.dat", "there\n");
  start("here\n@jump Dat/Scr/001.dat\n");
  h.application->system.textSpeed = 0;
  h.frame();
  h.clickAt(300, 200);
  h.frame(2);  // the advance, then the jump
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_EQ(game->cursor.pos, 0);
  const char expected[] = "Dat/Scr/001.dat\0Dat/Scr/000.dat";
  ASSERT_EQ(game->historyLength, 32);
  EXPECT_EQ(game->historyCount, 2);
  EXPECT_EQ(std::memcmp(game->history.data(), expected, 32), 0);
  h.frame();
  EXPECT_EQ(line(0), "there");
}

TEST_F(GameTest, SeekingPassesCommandsWithoutRunningThem) {
  start("@bg Dat/Img/White.bmp\n@music Bgm/a.mid\n@nop\nfirst\n@nop\n@se a.wav\nsecond\n@nop\n");
  struct Row {
    int message;
    const char* textAtPos;
  };
  for (Row r : {Row{0, "first"}, Row{1, "second"}}) {
    game->cursor.messageIndex = r.message;
    game->seekMessage();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&game->cursor.script[static_cast<size_t>(game->cursor.pos)])),
              r.textAtPos);
  }
  EXPECT_STREQ(game->background->imageName, "Dat/Img/Black.bmp");
  EXPECT_EQ(game->musicOn, 0);
  game->cursor.messageIndex = 5;  // past the last message: the end
  game->seekMessage();
  EXPECT_EQ(game->cursor.pos, game->cursor.scriptLength);
}

TEST_F(GameTest, TheStoryDateWaitsForAClickWhenAskedToWithoutTheWindow) {
  h.application->system.textSpeed = 0;
  start("before\n@date 12 24 wait\n@raw 00 12 00 0d 28 ff\nx\n");  // month 13, day 40
  h.frame();
  h.pump();
  EXPECT_NE(h.platform.pixel(300, 450), h.platform.pixel(300, 200));
  h.clickAt(300, 200);
  h.frame(2);
  EXPECT_EQ(game->storyMonth, 12);
  EXPECT_EQ(game->storyDay, 24);
  EXPECT_EQ(game->state, EffectWait);
  h.frame(3);
  EXPECT_EQ(game->state, EffectWait);
  h.pump();
  EXPECT_EQ(h.platform.pixel(300, 450), h.platform.pixel(300, 200));  // no window while it waits
  h.platform.queueRightButton();
  h.frame();
  EXPECT_EQ(game->state, Step);
  h.frame();
  EXPECT_EQ(game->storyMonth, 0);  // out of range
  EXPECT_EQ(game->storyDay, 0);
  EXPECT_EQ(game->state, Step);  // no wait without an effect
}

TEST_F(GameTest, MusicAndVoices) {
  Harness::writeFile("Bgm/tone.wav", pcm16Wave(sineWave(48000, 2, 48000, 440, 0.5), 2, 48000));
  Harness::writeFile("Voice/v.wav", pcm16Wave(sineWave(24000, 1, 48000, 660, 0.5), 1, 48000));
  start("@music Bgm/tone.wav\n@voice Voice/v.wav\nhello\n@stopmusic\n");
  h.frame();
  EXPECT_EQ(game->musicOn, 1);
  EXPECT_STREQ(game->musicName, "Bgm/tone.wav");
  h.frame();
  EXPECT_GT(loudness(), 0.05);
  h.application->system.textSpeed = 0;
  h.frame();
  h.clickAt(300, 200);
  h.frame(2);
  EXPECT_EQ(game->musicOn, 0);
}

// One damaged script: the raw bytes of the file and a label that also names the test.
struct BrokenScript {
  const char* what;
  std::vector<uint8_t> bytes;
};

void PrintTo(const BrokenScript& b, std::ostream* os) { *os << b.what; }

// GameTest already brings in the Test base class, so only WithParamInterface is added;
// TestWithParam would bring in a second one.
class BrokenScriptTest : public GameTest, public ::testing::WithParamInterface<BrokenScript> {};

TEST_P(BrokenScriptTest, EndsTheGameAtTheTitleWithoutReadingOutside) {
  if (!GetParam().bytes.empty() || std::string(GetParam().what) != "missing")
    Harness::writeFile("Dat/Scr/000.dat", GetParam().bytes);
  game = startNewGame(h);
  h.application->scene = idleScene;
  h.application->sceneFlags = 0;
  for (int frame = 0; frame < 3 && h.application->nextScene != titleScene; ++frame) h.frame();
  EXPECT_EQ(h.application->nextScene, titleScene) << GetParam().what;
}

// The first four bytes give the length, low byte first: 0x40 claims 64 where only two bytes follow
// the header, and F0 FF FF FF is -16 as a signed number.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScriptTest,
    ::testing::Values(BrokenScript{"missing", {}}, BrokenScript{"empty", {}},
                      BrokenScript{"header only", {5, 0, 0, 0, 1, 0, 0, 0}},
                      BrokenScript{"shorter than its length", {0x40, 0, 0, 0, 1, 0, 0, 0, 'a', 'b'}},
                      BrokenScript{"negative length", {0xF0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
                      // A command cut before its terminator runs into the end of the body.
                      BrokenScript{"cut command", {3, 0, 0, 0, 0, 0, 0, 0, 0 ^ 3, 12 ^ 3, 0 ^ 3}}),
    [](const auto& info) { return testName(info.param.what); });

// A command record is read as its command's layout in the format's table says, and as it lies
// however it is broken: a string runs to its NUL, a byte the record lacks is the one that stands
// there, a slot wraps, an empty slot passes its record, and past the script every byte is 0.
TEST_F(GameTest, OperandsAreReadByTheLayoutAsTheyLieInABrokenRecord) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;  // the record, then what follows it
    int frames;                 // one step a frame
    int32_t pos;                // where the steps leave the read position
    std::function<void(const GameScene&)> check;
  };
  const Case cases[] = {
      {"a path runs past the terminator to its NUL",
       {0, cmd::Background, 0, 'A', 0xFF, 'B', 0, 'x', 0},
       1,
       8,
       [](const GameScene& g) {
         EXPECT_STREQ(g.background->imageName,
                      "A\xFF"
                      "B");
       }},
      {"a missing keep byte is the terminator, which keeps the characters",
       {0, cmd::ShowCharacter, 0, 2, 'C', 0, 10, 0, 0xFF, 0, cmd::PlainBackground, 0, 1, 0xFF, 'x',
        0},
       2,
       15,
       [](const GameScene& g) { EXPECT_NE(g.characters[2], nullptr); }},
      {"a slot past the sixteenth wraps",
       {0, cmd::ShowCharacter, 0, 17, 'C', 0, 0x34, 0x12, 0xFF, 'x', 0},
       1,
       9,
       [](const GameScene& g) {
         ASSERT_NE(g.characters[1], nullptr);
         EXPECT_EQ(g.characters[1]->x, 0x1234 - 256);  // its left edge, from the centre
         EXPECT_STREQ(g.characters[1]->imageName, "C");
       }},
      {"an empty slot passes the record without its operands",
       {0, cmd::MoveCharacter, 0, 3, 0x10, 0, 0xFF, 'x', 0},
       1,
       7,
       [](const GameScene& g) { EXPECT_EQ(g.characters[3], nullptr); }},
      {"a record the script's end cuts reads zeros",
       {0, cmd::StoryDate, 0, 5},
       1,
       6,
       [](const GameScene& g) {
         EXPECT_EQ(g.storyMonth, 5);
         EXPECT_EQ(g.storyDay, 0);
       }},
      {"a number without a command passes its head only",
       {0, 64, 0, 'z', 0xFF, 'x', 0},
       1,
       4,
       [](const GameScene& g) { EXPECT_EQ(g.command, kNoCommand); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness::writeFile("Dat/Scr/000.dat", writeScriptFile(scriptFileForBody(c.body)));
    game = startNewGame(h);
    h.frame(c.frames);
    EXPECT_EQ(game->cursor.pos, c.pos);
    c.check(*game);
  }
}

// A jump to a script outside the game folder fails as one to a missing script does: the game
// ends at the title. One that stays inside plays on.
TEST_F(GameTest, AJumpOutOfTheGameFolderEndsTheGameAsAMissingScriptDoes) {
  OutsideFolder outside;
  writeScript(outside.path() + "/001.dat", "elsewhere\n");
  writeScript("Dat/Scr/001.dat", "inside\n");
  makeLink(outside.path() + "/001.dat", "Dat/Scr/002.dat");
  struct Case {
    std::string target;
    bool plays;
  };
  const Case cases[] = {
      {outside.path() + "/001.dat", false},
      {"Dat\\..\\" + outside.fromGame() + "\\001.dat", false},
      {"Dat/Scr/002.dat", false},
      {"Dat/Img/../Scr/001.dat", true},
  };
  std::filesystem::create_directories("Dat/Img");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    LogCapture log;
    start("@jump " + c.target + "\n");
    h.application->scene = idleScene;
    h.application->sceneFlags = 0;
    h.application->nextScene = nullptr;
    h.application->system.textSpeed = 0;
    // Until the scene change that would take the game away.
    for (int frame = 0; frame < 4 && h.application->nextScene != titleScene; ++frame) h.frame();
    EXPECT_EQ(h.application->nextScene == titleScene, !c.plays);
    if (c.plays) {
      EXPECT_STREQ(game->scriptName, c.target.c_str());
      EXPECT_EQ(line(0), "inside");
    }
    EXPECT_EQ(log.has({"script " + c.target, "outside the game folder; treated as missing; the game "
                                             "ends here"}),
              !c.plays);
  }
}

// One movie command and how it should end. Frames count from 1, so endFrame 1 means that the
// command is over in the frame that runs it.
struct MovieCase {
  const char* what;
  const char* command;
  bool fileExists;
  int ctrlFrom;  // the frame from which Ctrl is held; 0: never
  bool opened;
  int endFrame;  // the frame whose update ends the command
};

void PrintTo(const MovieCase& m, std::ostream* os) { *os << m.what; }

class MovieTest : public GameTest, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(MovieTest, TheSceneWaitsForTheMovieUnlessSkippingCutsItShort) {
  const MovieCase& m = GetParam();
  if (m.fileExists) Harness::writeFile("Mov/op.mpg", {1, 2, 3});
  h.platform.movieFrames = 5;
  h.application->system.skipReadOnly = 0;  // Ctrl skips unread text too
  h.application->system.textSpeed = 0;
  start(std::string(m.command) + "\nafter\n");
  for (int frame = 1; frame <= m.endFrame; ++frame) {
    if (frame == m.ctrlFrom) h.platform.setKey(ModifierKey::Ctrl, true);
    h.frame();
    EXPECT_EQ(game->state, frame < m.endFrame ? EffectWait : Step) << "frame " << frame;
  }
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_EQ(h.platform.moviePath.empty(), !m.opened);
  EXPECT_FALSE(h.platform.movieOpen());  // closed when it ends
  h.frame();
  EXPECT_EQ(line(0), "after");
}

// Ctrl cuts a skippable movie in the frame it goes down, here 3, but a full one runs on from 2 to
// 5. Held from frame 1, it keeps the movie from being opened.
INSTANTIATE_TEST_SUITE_P(
    Movies, MovieTest,
    ::testing::Values(
        MovieCase{"full plays to its end", "@movie Mov/op.mpg full", true, 0, true, 5},
        MovieCase{"full is not cut by skipping", "@movie Mov/op.mpg full", true, 2, true, 5},
        MovieCase{"skippable plays to its end", "@movie Mov/op.mpg skippable", true, 0, true, 5},
        MovieCase{"skippable is cut by skipping", "@movie Mov/op.mpg skippable", true, 3, true, 3},
        MovieCase{"not played while skipping", "@movie Mov/op.mpg skippable", true, 1, false, 1},
        MovieCase{"not played without effect", "@movie Mov/op.mpg", true, 0, false, 1},
        MovieCase{"a missing file ends at once", "@movie Mov/none.mpg full", false, 0, false, 1}),
    [](const auto& info) { return testName(info.param.what); });

// Each of the two raw records takes a frame and ends in it without staying in EffectWait, so the
// text begins in the third.
TEST_F(GameTest, AnEffectWithoutAnEndIsOverAtOnce) {
  start("@raw 00 00 07 61 00 ff\n@raw 00 0b 05 ff\nnext\n");
  h.frame();
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(game->command, kNoCommand);
  h.frame();
  EXPECT_EQ(game->state, Step);
  h.frame();
  EXPECT_EQ(game->state, Reveal);
}

}  // namespace
}  // namespace tavrin
