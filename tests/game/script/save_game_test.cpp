// Saved games: the file's layout byte by byte, the scramble key, a save and load round trip,
// missing, cut and unwritable files, the quick save and load keys in the game, during a choice
// and on the title.
#include <gtest/gtest.h>

#include <cstring>

#include "core/application.h"
#include "core/menu_resource.h"
#include "core/save_folder.h"
#include "game/menus/save_load_screen.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/surface.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "support/game_fixtures.h"
#include "support/log_capture.h"
#include "support/outside_folder.h"
#include "support/planted_files.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

int32_t i32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}

std::string unscrambled(const std::vector<uint8_t>& b, size_t at, size_t n, uint8_t key) {
  std::string s;
  for (size_t i = 0; i < n && (b[at + i] ^ key) != 0; ++i) s.push_back(static_cast<char>(b[at + i] ^ key));
  return s;
}

class SaveTest : public GameFixture {
 protected:
  SaveTest() {
    writeSolidBmp("Dat/Img/Red.bmp", 640, 480, 0xFF0000);
    writeSolidBmp("Dat/Img/Chara.bmp", 512, 512, 0x00FF00);
    Harness::writeFile("Bgm/a.wav", pcm16Wave(sineWave(48000, 2, 48000, 440, 0.5), 2, 48000));
    h.application->system.textSpeed = 0;
  }
  // Plays until the message numbered `message` waits for a click.
  void playTo(int message) {
    for (int guard = 0; guard < 400; ++guard) {
      h.frame();
      if (game->state == ClickWait && game->cursor.messageIndex == message) return;
      if (game->state == ClickWait) {
        h.clickAt(300, 200);
      }
    }
    FAIL() << "message " << message << " never came";
  }
  static constexpr const char* kStory =
      "@music Bgm/a.wav\n@bg Dat/Img/Red.bmp\n@snow on\n@date 12 24\n"
      "@show 2 Dat/Img/Chara.bmp 320\n@show 9 Dat/Img/Chara.bmp 100\nfirst\n\nsecond\nline two\n\nthird\n";
};

TEST_F(SaveTest, TheFileHoldsEveryFieldAtItsOffset) {
  start(kStory);
  playTo(1);
  game->saveGame("Sav/05.sav");
  std::vector<uint8_t> b = Harness::readFile("Sav/05.sav");
  const uint8_t key = 1;  // the low byte of message index 1
  size_t history = std::strlen("Dat/Scr/000.dat") + 1;
  ASSERT_EQ(b.size(), 77335u + 256 + 257 + (14 + 2 * 261) + 8 + history);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(b[1], 24);
  EXPECT_GE(i32At(b, 2), 1);
  EXPECT_LE(i32At(b, 2), 12);
  // The thumbnail is the scene scaled down: red above the text window, in the file's pixel order.
  EXPECT_EQ(b[18 + 4 * (119 * 160 + 0) + 2], 0xFF);  // top-left pixel's red byte
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[76818])), "second");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[76818 + 64])), "line two");
  EXPECT_EQ(i32At(b, 77074), 1);
  EXPECT_EQ(unscrambled(b, 77078, 256, key), "Dat/Scr/000.dat");
  EXPECT_EQ(b[77334], 1);
  EXPECT_EQ(unscrambled(b, 77335, 256, key), "Bgm/a.wav");
  EXPECT_EQ(unscrambled(b, 77591, 256, key), "Dat/Img/Red.bmp");
  EXPECT_EQ(b[77847] ^ key, 4);  // snow
  size_t at = 77848;
  for (int slot = 0; slot < 16; ++slot) {
    bool present = slot == 2 || slot == 9;
    ASSERT_EQ(b[at], present ? 1 : 0) << slot;
    ++at;
    if (!present) continue;
    EXPECT_EQ(unscrambled(b, at, 256, key), "Dat/Img/Chara.bmp");
    EXPECT_EQ(i32At(b, at + 256), slot == 2 ? 64 : -156);
    at += 260;
  }
  EXPECT_EQ(i32At(b, at), static_cast<int32_t>(history));
  EXPECT_EQ(i32At(b, at + 4), 1);
  EXPECT_EQ(unscrambled(b, at + 8, history, key), "Dat/Scr/000.dat");
  EXPECT_TRUE(Harness::fileExists("Sav/System.sav"));
}

TEST_F(SaveTest, AMessageIndexOfAMultipleOf256StoresNamesInClear) {
  start("x\n");
  h.frame();
  game->cursor.messageIndex = 512;
  game->saveGame("Sav/01.sav");
  std::vector<uint8_t> b = Harness::readFile("Sav/01.sav");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[77078])), "Dat/Scr/000.dat");
  EXPECT_EQ(b[77334], 0);  // no music: the flag and no path
  EXPECT_EQ(b.size(), 77335u + 257 + 16 + 8 + 16);
}

TEST_F(SaveTest, LoadingRestoresTheSceneAndShowsTheSavedMessageAgain) {
  start(kStory);
  playTo(1);
  game->saveGame("Sav/00.sav");
  playTo(2);
  h.application->audio->stopMusic();

  // A fresh game loads the save, as the title's quick load does.
  GameScene* fresh = startNewGame(h);
  game = fresh;
  fresh->loadGame("Sav/00.sav");
  EXPECT_EQ(fresh->cursor.messageIndex, 1);
  EXPECT_EQ(fresh->storyMonth, 12);
  EXPECT_EQ(fresh->storyDay, 24);
  EXPECT_EQ(fresh->musicOn, 1);
  EXPECT_STREQ(fresh->musicName, "Bgm/a.wav");
  EXPECT_STREQ(fresh->background->imageName, "Dat/Img/Red.bmp");
  EXPECT_EQ(fresh->background->snowMode, 4);
  ASSERT_NE(fresh->characters[2], nullptr);
  ASSERT_NE(fresh->characters[9], nullptr);
  EXPECT_EQ(fresh->characters[2]->x, 64);
  EXPECT_EQ(fresh->characters[9]->x, -156);
  EXPECT_EQ(fresh->characters[0], nullptr);
  EXPECT_EQ(fresh->historyCount, 1);
  EXPECT_EQ(fresh->state, Step);
  EXPECT_EQ(fresh->command, kNoCommand);
  h.frame();
  EXPECT_STREQ(fresh->textWindow->lines[0], "second");
  EXPECT_GT(loudness(), 0.05);  // the music plays again
}

TEST_F(SaveTest, AnEmptySceneReplacesALongerSaveAndLoadingItLeavesNothingOnScreen) {
  start(kStory);
  playTo(1);
  game->saveGame("Sav/07.sav");
  const size_t longer = Harness::readFile("Sav/07.sav").size();

  // The same scene without music, characters or history.
  game->removeCharacters();
  game->musicOn = 0;
  game->history.clear();
  game->historyLength = game->historyCount = 0;
  game->saveGame("Sav/07.sav");
  std::vector<uint8_t> b = Harness::readFile("Sav/07.sav");
  const size_t slots = 77335 + 257;
  ASSERT_EQ(b.size(), slots + 16 + 8);  // nothing of the longer file is left
  EXPECT_LT(b.size(), longer);
  // Sixteen empty slots and two zero integers, none of them scrambled (K is 1 here).
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + slots, b.end()), std::vector<uint8_t>(24, 0));

  // Loaded over a scene with characters, it leaves none of them.
  start(kStory);
  playTo(1);
  ASSERT_NE(game->characters[2], nullptr);
  game->loadGame("Sav/07.sav");
  for (CharacterSprite* c : game->characters) EXPECT_EQ(c, nullptr);
  h.frame();
  EXPECT_EQ(countLiveTasks(text::kTaskCharacter), 0);
  EXPECT_EQ(game->historyLength, 0);
  EXPECT_EQ(game->historyCount, 0);
  EXPECT_TRUE(game->history.empty());
}

TEST_F(SaveTest, LoadingWithoutMusicStopsItAndAMissingFileChangesNothing) {
  start("@music Bgm/a.wav\nx\n");
  playTo(0);
  game->musicOn = 0;
  game->saveGame("Sav/02.sav");
  game->musicOn = 1;
  game->loadGame("Sav/02.sav");
  EXPECT_EQ(game->musicOn, 0);
  h.platform.renderAudio(48000);
  EXPECT_LT(loudness(), 1e-6);

  game->cursor.messageIndex = 7;
  game->loadGame("Sav/59.sav");
  EXPECT_EQ(game->cursor.messageIndex, 7);
}

TEST_F(SaveTest, ACutOrLyingFileLoadsWithinItsBytes) {
  start(kStory);
  playTo(1);
  game->saveGame("Sav/03.sav");
  std::vector<uint8_t> whole = Harness::readFile("Sav/03.sav");
  for (size_t cut : {size_t(0), size_t(10), size_t(77074), size_t(77400), whole.size() - 5}) {
    Harness::writeFile("Sav/04.sav", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
    game->loadGame("Sav/04.sav");
    EXPECT_EQ(game->state, Step) << cut;
  }
  // A file cut inside the script's name: the name ends at the cut.
  Harness::writeFile("Sav/04.sav", std::vector<uint8_t>(whole.begin(), whole.begin() + 77078 + 5));
  game->loadGame("Sav/04.sav");
  EXPECT_STREQ(game->scriptName, "Dat/S");
  // A history length far beyond the file.
  std::vector<uint8_t> lying = whole;
  size_t historyAt = whole.size() - 8 - 16;
  lying[historyAt + 3] = 0x7F;
  Harness::writeFile("Sav/04.sav", lying);
  game->loadGame("Sav/04.sav");
  EXPECT_LE(static_cast<size_t>(game->historyLength), game->history.size());
}

TEST_F(SaveTest, AFailedSaveTellsAndKeepsTheOldFile) {
  start("x\n");
  h.frame();
  game->saveGame("Sav/06.sav");
  std::vector<uint8_t> before = Harness::readFile("Sav/06.sav");
  h.platform.dialogs.clear();
  std::remove("Sav/System.sav");
  game->cursor.messageIndex = 3;
  {
    FileSizeLimit limit(4096);  // the new file cannot be written whole
    game->saveGame("Sav/06.sav");
  }
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kGameFileSaveFailed);
  EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::Ok);
  EXPECT_EQ(Harness::readFile("Sav/06.sav"), before);
  EXPECT_FALSE(Harness::fileExists("Sav/System.sav"));  // nothing else written
  EXPECT_TRUE(newFilesIn("Sav").empty());
}

TEST_F(SaveTest, AFailedSaveSaysWhyAndWhereAndIsLogged) {
  start("x\n");
  h.frame();
  Harness::writeFile("a-file", {1});
  h.application->saves = SaveFolder::ofPlayer(h.folder.path() + "/a-file/saves");
  LogCapture log;
  h.platform.dialogs.clear();
  game->saveGame(slotFileName(h.application->saves, 3).c_str());
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kGameFileSaveFailed);
  EXPECT_EQ(h.platform.dialogs[0].detail.substr(0, h.platform.dialogs[0].detail.find('\n')),
            text::kFailureNoFolder);
  EXPECT_TRUE(log.has({"error: saved game " + h.folder.path() + "/a-file/saves/03.sav",
                       "not written: Not a directory"}));
}

TEST_F(SaveTest, QuickSaveAndQuickLoadKeys) {
  start("one\n\ntwo\n\nthree\n");
  playTo(0);
  h.platform.queueKey(Key::F5);
  h.frame(2);
  ASSERT_TRUE(Harness::fileExists("Sav/00.sav"));
  playTo(2);
  h.platform.queueKey(Key::F7);
  h.frame(2);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  h.frame(2);
  EXPECT_STREQ(game->textWindow->lines[0], "one");
}

TEST_F(SaveTest, AQuickSaveLeavesTheDiskToTheWriterAndWhatOpensNextSeesIt) {
  start("one\n\ntwo\n\nthree\n");
  playTo(0);
  h.platform.queueKey(Key::F5);
  h.frame();
  playTo(2);
  // F5, and the load in the very next frame: it reads the save just made, not the one before.
  h.platform.queueKey(Key::F5);
  h.frame();
  h.platform.queueKey(Key::F7);
  h.frame(2);
  EXPECT_EQ(game->cursor.messageIndex, 2);
  EXPECT_STREQ(game->textWindow->lines[0], "three");
  // And the save screen opened right after a save shows it in the quick-save slot.
  playTo(2);
  game->cursor.messageIndex = 1;  // a message of its own, to tell the new save from the old
  h.platform.queueKey(Key::F5);
  h.frame();
  h.platform.queueKey(Key::F5, true);
  h.frame(2);
  auto* screen = static_cast<SaveLoadScreen*>(findTask(text::kTaskSaveScreen));
  ASSERT_NE(screen, nullptr);
  SaveHeader header;
  readSaveHeader(Harness::readFile("Sav/00.sav"), header);
  EXPECT_EQ(i32At(Harness::readFile("Sav/00.sav"), 77074), 1);
  EXPECT_EQ(std::string(screen->slots[0].text, 64), std::string(header.text, 64));
}

TEST_F(SaveTest, AQuickSaveThatFailsSaysSoInALaterFrameAndKeepsTheOldFile) {
  start("one\n\ntwo\n");
  playTo(0);
  h.platform.queueKey(Key::F5);
  h.frame();
  std::vector<uint8_t> before = Harness::readFile("Sav/00.sav");
  std::remove("Sav/System.sav");
  h.platform.dialogs.clear();
  game->cursor.messageIndex = 7;
  {
    FileSizeLimit limit(4096);  // the new file cannot be written whole
    h.platform.queueKey(Key::F5);
    h.frame();
    EXPECT_TRUE(h.platform.dialogs.empty());  // the frame of the save did not wait for the disk
    h.application->writer.flush();
  }
  h.frame();
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kGameFileSaveFailed);
  EXPECT_EQ(h.platform.dialogs[0].icon, DialogIcon::Warning);
  EXPECT_EQ(Harness::readFile("Sav/00.sav"), before);
  EXPECT_FALSE(Harness::fileExists("Sav/System.sav"));  // nothing else written
  EXPECT_TRUE(newFilesIn("Sav").empty());
  h.frame(3);
  EXPECT_EQ(h.platform.dialogs.size(), 1u);  // told once
}

// Each way a quick save can be damaged: F7 keeps the game where it is and says so.
TEST_F(SaveTest, ADamagedQuickSaveKeepsTheRunningGameAndSaysSo) {
  writeScript("Dat/Scr/001.dat", "elsewhere\n");
  start("one\n\ntwo\n\nthree\n");
  playTo(1);
  game->saveGame("Sav/00.sav");
  const std::vector<uint8_t> whole = Harness::readFile("Sav/00.sav");
  // The message index 257 keeps the scramble key of message 1, so only the number is wrong.
  std::vector<uint8_t> pastEnd = whole;
  pastEnd[77074 + 1] = 1;
  // A save in a script that is gone by the time of the load.
  game->loadScript("Dat/Scr/001.dat");
  game->cursor.messageIndex = 0;
  game->saveGame("Sav/00.sav");
  const std::vector<uint8_t> otherScript = Harness::readFile("Sav/00.sav");
  start("one\n\ntwo\n\nthree\n\nfour\n");
  playTo(2);

  // The script the save stands in, where it is gone: nowhere, or outside the game folder.
  OutsideFolder outside;
  Harness::writeFile(outside.path() + "/001.dat", Harness::readFile("Dat/Scr/001.dat"));
  enum Gone { Kept, Removed, LinkedOutside };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    Gone script;
    const char* why;
  };
  const Case cases[] = {
      {"empty", {}, Kept, "empty"},
      {"cut in the header", {whole.begin(), whole.begin() + 10}, Kept, "cut short"},
      {"cut in the script name", {whole.begin(), whole.begin() + 77078 + 5}, Kept, "cut short"},
      {"cut in the history", {whole.begin(), whole.end() - 5}, Kept, "cut short"},
      {"message past the end", pastEnd, Kept, "past the end"},
      {"missing script", otherScript, Removed, "cannot be read"},
      {"script outside the game folder", otherScript, LinkedOutside, "cannot be read"},
  };
  for (const Case& c : cases) {
    Harness::writeFile("Sav/00.sav", c.file);
    if (c.script != Kept) std::remove("Dat/Scr/001.dat");
    if (c.script == LinkedOutside) makeLink(outside.path() + "/001.dat", "Dat/Scr/001.dat");
    h.platform.dialogs.clear();
    ::testing::internal::CaptureStderr();
    h.platform.queueKey(Key::F7);
    h.frame(3);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game->state, ClickWait) << c.what;
    EXPECT_EQ(game->cursor.messageIndex, 2) << c.what;
    EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat") << c.what;
    EXPECT_STREQ(game->textWindow->lines[0], "three") << c.what;
    ASSERT_EQ(h.platform.dialogs.size(), 1u) << c.what;
    EXPECT_EQ(h.platform.dialogs[0].text, text::kSaveWillNotLoad) << c.what;
    EXPECT_EQ(h.platform.dialogs[0].icon, DialogIcon::Warning) << c.what;
    EXPECT_NE(log.find("Sav/00.sav"), std::string::npos) << c.what << ": " << log;
    EXPECT_NE(log.find(c.why), std::string::npos) << c.what << ": " << log;
  }
  // The game goes on from where it stood.
  playTo(3);
  EXPECT_STREQ(game->textWindow->lines[0], "four");
}

constexpr char kChoiceStory[] =
    "first\n\nabove\n\n@choice\n  left Dat/Scr/001.dat\n  right Dat/Scr/002.dat\n@end\n";

TEST_F(SaveTest, AQuickLoadWithoutASaveOnlyPlaysItsSoundAndSwitchesTheModesOff) {
  h.application->system.skipReadOnly = 0;  // skip mode stays on over unread messages
  start(kChoiceStory);
  playTo(0);
  h.platform.queueRightButton();
  h.frame();
  ASSERT_EQ(game->state, Hidden);  // nothing advances while modes are on
  loudness(48000);                 // let the hide sound end
  game->modes.skipMode = 1;
  game->modes.autoMode = 1;
  h.platform.dialogs.clear();
  h.platform.queueKey(Key::F7);
  h.frame();
  EXPECT_EQ(game->modes.skipMode, 0);
  EXPECT_EQ(game->modes.autoMode, 0);
  EXPECT_GT(loudness(), 0.001);  // the load sound
  EXPECT_EQ(game->state, Hidden);
  EXPECT_EQ(game->cursor.messageIndex, 0);
  EXPECT_STREQ(game->textWindow->lines[0], "first");
  EXPECT_TRUE(h.platform.dialogs.empty());
  EXPECT_FALSE(Harness::fileExists("Sav/00.sav"));

  // During a choice the panel stays and the choice still waits for its answer.
  h.clickAt(300, 200);
  h.frame();
  playTo(1);
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  Task* panel = game->choice.surface;
  ASSERT_NE(panel, nullptr);
  h.platform.queueKey(Key::F7);
  h.frame();
  EXPECT_EQ(game->choice.surface, panel);
  EXPECT_FALSE(panel->killed());
  EXPECT_EQ(game->state, EffectWait);
  EXPECT_EQ(game->command, 20);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  h.clickAt(300, 120);  // option 1
  h.frame();
  EXPECT_STREQ(game->scriptName, "Dat/Scr/002.dat");
}

TEST_F(SaveTest, AChoiceAtTheHeadOfAScriptComesBackFromItsSave) {
  // The jump leads into a script that opens with its choice: the choice's message number is −1.
  writeScript("Dat/Scr/001.dat", "@choice\n  \"left\" Dat/Scr/002.dat\n@end\n");
  writeScript("Dat/Scr/002.dat", "chosen\n");
  start("before\n@jump Dat/Scr/001.dat\n");
  playTo(0);
  h.clickAt(300, 200);
  h.frame(3);
  ASSERT_EQ(game->command, 20);
  ASSERT_EQ(game->cursor.messageIndex, -1);
  h.platform.queueKey(Key::F5);
  h.frame();
  h.platform.queueKey(Key::F7);
  h.frame(2);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");
  EXPECT_EQ(game->command, 20);  // the choice again, not the end of the script
  EXPECT_EQ(game->cursor.messageIndex, -1);
  ASSERT_NE(game->choice.surface, nullptr);
  h.clickAt(300, 90);
  h.frame(2);
  EXPECT_STREQ(game->textWindow->lines[0], "chosen");
}

// Saved in the frame after the click on the last message, before its choice was read: the save
// holds the number one past the last message, and its load goes on to the choice.
TEST_F(SaveTest, SavedBetweenTheLastMessageAndItsChoiceTheLoadGoesOnToTheChoice) {
  writeScript("Dat/Scr/001.dat", "one\n");
  start(kChoiceStory);
  playTo(1);
  h.clickAt(300, 200);
  h.frame();
  ASSERT_EQ(game->state, Step);
  ASSERT_EQ(game->cursor.messageIndex, 2);
  h.platform.queueKey(Key::F5);
  h.frame(2);
  h.application->writer.flush();
  ASSERT_EQ(i32At(Harness::readFile("Sav/00.sav"), 77074), 2);
  ASSERT_EQ(game->command, 20);
  h.platform.dialogs.clear();
  h.platform.queueKey(Key::F7);
  h.frame(3);
  EXPECT_TRUE(h.platform.dialogs.empty()) << "the save was refused";
  EXPECT_EQ(game->command, 20);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  ASSERT_NE(game->choice.surface, nullptr);
  h.clickAt(300, 90);
  h.frame(2);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");
}

TEST_F(SaveTest, SavedAndLoadedDuringAChoiceTheGameShowsTheMessageAboveItThenTheChoice) {
  writeScript("Dat/Scr/001.dat", "one\n");
  start(kChoiceStory);
  playTo(1);
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  h.platform.queueKey(Key::F5);
  h.frame();
  std::vector<uint8_t> b = Harness::readFile("Sav/00.sav");
  ASSERT_GT(b.size(), 77078u);
  EXPECT_EQ(i32At(b, 77074), 1);  // the message above the choice
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[76818])), "above");

  // F7 over the choice: the panel goes, the load sound plays, the message above comes back.
  Task* panel = game->choice.surface;
  loudness(48000);
  h.platform.queueKey(Key::F7);
  h.frame();
  EXPECT_TRUE(panel->killed());
  EXPECT_EQ(game->choice.surface, nullptr);
  EXPECT_GT(loudness(), 0.001);
  EXPECT_EQ(game->state, Step);
  EXPECT_EQ(game->command, kNoCommand);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  h.frame();
  EXPECT_EQ(game->state, ClickWait);
  EXPECT_STREQ(game->textWindow->lines[0], "above");
  h.clickAt(300, 200);
  h.frame(2);
  EXPECT_EQ(game->command, 20);
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_NE(game->choice.surface, nullptr);
  EXPECT_EQ(countLiveTasks(text::kTaskChoiceSurface), 1);

  // From the chosen script the same save leads back there.
  h.clickAt(300, 90);
  h.frame(2);
  ASSERT_STREQ(game->textWindow->lines[0], "one");
  h.platform.queueKey(Key::F7);
  h.frame(2);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
  EXPECT_STREQ(game->textWindow->lines[0], "above");
}

// F7 on the title, with the scene functions from the boot on.
class ContinueTest : public ::testing::Test {
 protected:
  ContinueTest() : h(options()) {
    writeGameFolder();
    writeScript("Dat/Scr/000.dat", "one\n\ntwo\n\nthree\n");
    h.application->system.textSpeed = 0;
  }
  static HarnessOptions options() {
    HarnessOptions o;
    o.runBootScene = true;
    return o;
  }
  GameScene* game() { return static_cast<GameScene*>(findTask(text::kTaskGameScene)); }
  bool gameItemsEnabled(bool enabled) {
    for (int id : kGameOnlyMenuItems)
      if (h.platform.menu().find(id)->enabled != enabled) return false;
    return true;
  }
  Harness h;
};

TEST_F(ContinueTest, F7OnTheTitleContinuesFromTheQuickSaveAndEnablesTheGameItems) {
  h.frame(3);
  ASSERT_NE(findTask(text::kTaskTitle), nullptr);
  ASSERT_TRUE(gameItemsEnabled(false));
  // Without a quick save it is a new game.
  h.platform.queueKey(Key::F7);
  h.frame();
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(findTask(text::kTaskTitle), nullptr);
  EXPECT_EQ(h.application->nextScene, idleScene);
  EXPECT_TRUE(gameItemsEnabled(true));
  h.frame();
  ASSERT_EQ(game()->state, ClickWait);
  EXPECT_STREQ(game()->textWindow->lines[0], "one");

  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game()->cursor.messageIndex, 1);
  h.platform.queueKey(Key::F5);
  h.frame();
  h.platform.dialogAnswers = {DialogAnswer::No};
  h.platform.queueKey(Key::F6);
  h.frame(2);
  ASSERT_NE(findTask(text::kTaskTitle), nullptr);
  ASSERT_TRUE(gameItemsEnabled(false));

  h.platform.queueKey(Key::F7);
  h.frame();
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->cursor.messageIndex, 1);
  EXPECT_EQ(game()->historyCount, 1);  // the saved history, not the new game's added to it
  EXPECT_TRUE(gameItemsEnabled(true));
  h.frame();
  EXPECT_STREQ(game()->textWindow->lines[0], "two");
}

TEST_F(ContinueTest, F7OnTheTitleWithADamagedQuickSaveSaysSoAndStaysOnTheTitle) {
  h.frame(3);
  Harness::writeFile("Sav/00.sav", std::vector<uint8_t>(100, 7));
  h.platform.dialogs.clear();
  h.platform.queueKey(Key::F7);
  h.frame(2);
  EXPECT_EQ(game(), nullptr);
  EXPECT_NE(findTask(text::kTaskTitle), nullptr);
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kSaveWillNotLoad);
  EXPECT_TRUE(gameItemsEnabled(false));
}

}  // namespace
}  // namespace tavrin
