// Rolling back and forth through the messages shown: the picture and the music of each message
// against a save made there and loaded, the way forward again, another choice that drops the old
// future, the backlog's way back, and the memory the log takes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/application.h"
#include "game/presentation/background.h"
#include "game/presentation/backlog.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/rollback_log.h"
#include "game/script/save_file.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr int kRate = 48000;
constexpr double kToneA = 300, kToneB = 1200;

class RollbackTest : public GameFixture {
 protected:
  RollbackTest() {
    writeSolidBmp("Dat/Img/Red.bmp", 640, 480, 0xC00000);
    writeSolidBmp("Dat/Img/Blue.bmp", 640, 480, 0x0000C0);
    // A character whose right half is the key colour: where it stands shows.
    std::vector<uint32_t> chara(512 * 512);
    for (size_t i = 0; i < 512 * 512; ++i) chara[i] = i % 512 < 256 ? 0xE040E0 : 0x00FF00;
    Harness::writeFile("Dat/Img/Chara.bmp", bmpFile(512, 512, chara));
    // Clear flakes: snow falls without changing a pixel, so pictures compare exactly.
    for (int i = 0; i < 4; ++i)
      Harness::writeFile("Dat/Img/Snow0" + std::to_string(i) + ".tga",
                         tgaFile(32, 32, std::vector<uint32_t>(32 * 32, 0)));
    Harness::writeFile("Bgm/a.wav",
                       pcm16Wave(sineWave(kRate * 4, 2, kRate, kToneA, 0.5), 2, kRate));
    Harness::writeFile("Bgm/b.wav",
                       pcm16Wave(sineWave(kRate * 4, 2, kRate, kToneB, 0.5), 2, kRate));
    h.application->system.textSpeed =
        2;  // messages type out, so a message shown whole at once is seen
  }

  // Plays, clicking through, until message `message` of the script waits for a click.
  void playTo(int message, const char* script = "Dat/Scr/000.dat") {
    for (int guard = 0; guard < 2000; ++guard) {
      if (game->state == ClickWait && game->cursor.messageIndex == message &&
          std::strcmp(game->scriptName, script) == 0)
        return;
      if (game->state == ClickWait) h.clickAt(320, 200);
      h.frame();
    }
    FAIL() << "message " << message << " of " << script << " never came";
  }
  void press(Key key) {
    h.platform.queueKey(key);
    h.frame();
  }
  std::vector<uint32_t> picture() {
    h.pump();
    return h.platform.frame;
  }
  // The picture composed anew: the icons leave a row below the part of the bar that is kept
  // between paints, which a recomposition draws once.
  std::vector<uint32_t> recomposed() {
    game->redraw = 1;
    h.application->requestRepaint();
    return picture();
  }
  // Which of the two pieces plays: the share of each tone in the next tenth of a second.
  double music() {
    std::vector<float> out = h.platform.renderAudio(kRate / 10);
    double a = toneAmplitude(out, 0, 0, out.size() / 2, kToneA, kRate);
    double b = toneAmplitude(out, 0, 0, out.size() / 2, kToneB, kRate);
    return a > 0.1 && b < 0.02 ? kToneA : b > 0.1 && a < 0.02 ? kToneB : 0;
  }

  static constexpr const char* kStory =
      "@music Bgm/a.wav\n@bg Dat/Img/Red.bmp\nthe first message\n\n"
      "@bg Dat/Img/Blue.bmp crossfade\nthe second message\n\n"
      "@show 3 Dat/Img/Chara.bmp 200 fade\nthe third message\n\n"
      "@music Bgm/b.wav\n@snow on\n@move 3 420 linear\nthe fourth message\n\n"
      "@remove 3 fade\nthe fifth message\n\n"
      "the last message\n";
};

TEST_F(RollbackTest, EachStepBackShowsAndPlaysWhatASaveMadeThereLoads) {
  constexpr int kNewest = 4;
  start(kStory);
  std::vector<std::vector<uint32_t>> live(kNewest + 1);
  for (int m = 0; m <= kNewest; ++m) {
    playTo(m);
    live[static_cast<size_t>(m)] = picture();
    game->saveGame(("Sav/1" + std::to_string(m) + ".sav").c_str());
  }
  ASSERT_EQ(game->rollback->size(), 5u);

  // Back one message at a time: each shown at once, whole, waiting for a click, with its scene.
  struct Seen {
    std::vector<uint32_t> picture;
    double music;
    uint8_t snow;
    bool character;
  };
  std::vector<Seen> back(kNewest + 1);
  h.application->system.autoWait = 2;
  game->modes.autoMode = 1;
  for (int m = kNewest - 1; m >= 0; --m) {
    press(Key::Left);
    ASSERT_EQ(game->state, ClickWait) << m;
    ASSERT_EQ(game->cursor.messageIndex, m) << m;
    EXPECT_EQ(game->modes.autoMode, 0);
    back[static_cast<size_t>(m)] = {recomposed(), music(), game->background->snowMode, game->characters[3] != nullptr};
  }
  EXPECT_STREQ(game->textWindow->lines[0], "the first message");
  press(Key::Left);  // nothing is older
  EXPECT_EQ(game->cursor.messageIndex, 0);

  // The same message loaded from its save, once typed out.
  for (int m = kNewest - 1; m >= 0; --m) {
    GameScene* fresh = startNewGame(h);
    game = fresh;
    fresh->loadGame(("Sav/1" + std::to_string(m) + ".sav").c_str());
    for (int guard = 0; guard < 300 && fresh->state != ClickWait; ++guard) h.frame();
    ASSERT_EQ(fresh->state, ClickWait);
    EXPECT_TRUE(recomposed() == back[static_cast<size_t>(m)].picture) << "message " << m;
    EXPECT_EQ(back[static_cast<size_t>(m)].music, music()) << "message " << m;
    EXPECT_EQ(back[static_cast<size_t>(m)].snow, fresh->background->snowMode) << "message " << m;
    EXPECT_EQ(back[static_cast<size_t>(m)].character, fresh->characters[3] != nullptr) << "message " << m;
  }
  EXPECT_EQ(back[0].music, kToneA);
  EXPECT_EQ(back[3].music, kToneB);
  EXPECT_EQ(back[3].snow, 4);
  EXPECT_TRUE(back[2].character);
  EXPECT_FALSE(back[1].character);
}

TEST_F(RollbackTest, ForwardReturnsToTheNewestMessageWherePlayGoesOn) {
  start(kStory);
  playTo(4);
  std::vector<uint32_t> newest = picture();
  for (int i = 0; i < 3; ++i) press(Key::Left);
  ASSERT_EQ(game->cursor.messageIndex, 1);
  uint32_t readBefore = h.application->system.readBits[0];
  for (int m = 2; m <= 4; ++m) {
    press(Key::Right);
    EXPECT_EQ(game->cursor.messageIndex, m);
    EXPECT_EQ(game->state, ClickWait);
  }
  EXPECT_TRUE(picture() == newest);
  EXPECT_EQ(music(), kToneB);
  press(Key::Right);  // nothing is newer
  EXPECT_EQ(game->cursor.messageIndex, 4);
  EXPECT_EQ(h.application->system.readBits[0], readBefore);  // read marks stay as they were
  // Normal play goes on from the newest message, and from a rolled-back one too.
  playTo(5);
  EXPECT_STREQ(game->textWindow->lines[0], "the last message");
  for (int i = 0; i < 4; ++i) press(Key::Left);
  ASSERT_EQ(game->cursor.messageIndex, 1);
  playTo(2);
  EXPECT_EQ(game->rollback->size(), 6u);  // the way on was the one already kept
  EXPECT_EQ(game->rollback->current(), 2);
}

TEST_F(RollbackTest, SkipAndAutoStopAndASaveMadeAfterRollingBackHoldsTheMessageRolledBackTo) {
  h.application->system.textSpeed = 0;
  start(kStory);
  playTo(3);
  game->modes.skipMode = 1;
  game->modes.autoMode = 1;
  h.platform.queueKey(Key::Left);
  h.frame();
  EXPECT_EQ(game->modes.skipMode, 0);
  EXPECT_EQ(game->modes.autoMode, 0);
  EXPECT_EQ(game->cursor.messageIndex, 2);
  press(Key::Left);
  h.platform.queueKey(Key::F5);
  h.frame();
  std::vector<uint8_t> save = Harness::readFile("Sav/00.sav");
  ASSERT_GT(save.size(), 77078u);
  EXPECT_EQ(save[77074], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&save[76818])), "the second message");
}

TEST_F(RollbackTest, BackOverAChoiceAndChoosingTheOtherLeadsToTheOtherScriptAndDropsTheOldWay) {
  writeScript("Dat/Scr/001.dat", "left one\n\nleft two\n");
  writeScript("Dat/Scr/002.dat", "right one\n");
  start("before\n\nabove\n\n@choice\n  left Dat/Scr/001.dat\n  right Dat/Scr/002.dat\n@end\n");
  playTo(1);
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  h.clickAt(300, 90);  // left
  playTo(1, "Dat/Scr/001.dat");
  ASSERT_EQ(game->rollback->size(), 4u);

  press(Key::Left);
  press(Key::Left);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
  EXPECT_EQ(game->cursor.messageIndex, 1);
  EXPECT_STREQ(game->textWindow->lines[0], "above");
  EXPECT_EQ(game->historyCount, 1);
  // The choice again; Right takes the choice made before.
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  ASSERT_NE(game->choice.surface, nullptr);
  Task* panel = game->choice.surface;
  press(Key::Right);
  EXPECT_TRUE(panel->killed());
  EXPECT_EQ(game->choice.surface, nullptr);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");
  EXPECT_STREQ(game->textWindow->lines[0], "left one");
  EXPECT_EQ(game->historyCount, 2);

  // Back over it once more, and the other option this time.
  press(Key::Left);
  h.clickAt(300, 200);
  h.frame(2);
  ASSERT_EQ(game->command, 20);
  h.clickAt(300, 120);  // right
  playTo(0, "Dat/Scr/002.dat");
  EXPECT_STREQ(game->textWindow->lines[0], "right one");
  EXPECT_EQ(game->rollback->size(), 3u);  // before, above, right one: the left way is gone
  press(Key::Right);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/002.dat");
  press(Key::Left);
  press(Key::Left);
  EXPECT_STREQ(game->textWindow->lines[0], "before");
}

TEST_F(RollbackTest, InTheBacklogLeftAsksAndReturnsToTheMessageAtTheBottomOfTheView) {
  h.application->system.textSpeed = 0;
  writeScript("Dat/Scr/001.dat", "after the jump\n\nand on\n");
  start(
      "@bg Dat/Img/Red.bmp\nzero\n\none\n\n@bg Dat/Img/Blue.bmp\ntwo\n\nthree\n"
      "@jump Dat/Scr/001.dat\n");
  playTo(1, "Dat/Scr/001.dat");
  auto backlog = [] { return static_cast<Backlog*>(findTask(text::kTaskBacklog)); };
  h.platform.queueKey(Key::Prior);
  h.frame(2);
  ASSERT_NE(backlog(), nullptr);
  // The view shows two, three, after the jump, and on: back two more, the bottom is "three".
  for (int i = 0; i < 2; ++i) {
    h.platform.queueKey(Key::Up);
    h.frame();
  }
  ASSERT_STREQ(backlog()->lines[3][0], "three");
  h.platform.dialogs.clear();
  h.platform.dialogAnswers = {DialogAnswer::No};
  press(Key::Left);
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskRollBack);
  EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNo);
  EXPECT_NE(backlog(), nullptr);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/001.dat");

  h.platform.dialogAnswers = {DialogAnswer::Yes};
  press(Key::Left);
  h.frame();
  EXPECT_EQ(countLiveTasks(text::kTaskBacklog), 0);
  EXPECT_STREQ(game->scriptName, "Dat/Scr/000.dat");
  EXPECT_EQ(game->cursor.messageIndex, 3);
  EXPECT_EQ(game->state, ClickWait);
  EXPECT_STREQ(game->textWindow->lines[0], "three");
  EXPECT_STREQ(game->background->imageName, "Dat/Img/Blue.bmp");
  EXPECT_EQ(game->historyCount, 1);

  // A message the way back no longer holds: the backlog says so and stays.
  game->rollback->clear();
  h.platform.queueKey(Key::Prior);
  h.frame(2);
  ASSERT_NE(backlog(), nullptr);
  h.platform.dialogs.clear();
  press(Key::Left);
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kCannotRollBack);
  EXPECT_NE(backlog(), nullptr);
}

// The worst a message can cost: sixteen characters, music and a background, each with a name
// of 255 bytes, and a new script entered before every message.
TEST(RollbackLogMemory, TheNewestThousandMessagesAreKeptInUnderEightMegabytes) {
  RollbackLog log;
  auto scene = std::make_unique<SavedScene>();
  auto fill = [](char* field, char c) {
    std::memset(field, c, 255);
    field[255] = 0;
  };
  fill(scene->musicName, 'm');
  scene->musicOn = 1;
  fill(scene->backgroundName, 'b');
  for (auto& c : scene->characters) {
    c.present = 1;
    fill(c.imageName, 'c');
  }
  size_t historyAt2000 = 0;
  for (int m = 0; m < 3000; ++m) {
    scene->messageIndex = m;
    std::string path(250, 'p');
    path += std::to_string(m % 1000);
    fill(scene->scriptName, 's');
    scene->history.insert(scene->history.begin(), path.c_str(), path.c_str() + path.size() + 1);
    scene->historyLength = static_cast<int32_t>(scene->history.size());
    if (m == 2000) historyAt2000 = scene->history.size();
    log.record(*scene);
  }
  EXPECT_EQ(log.size(), RollbackLog::kMaxMessages);
  EXPECT_LT(log.memoryBytes(), 8u << 20);
  // The oldest kept is the message a thousand back, whole.
  auto oldest = std::make_unique<SavedScene>();
  ASSERT_TRUE(log.moveTo(0, *oldest));
  EXPECT_EQ(oldest->messageIndex, 2000);
  EXPECT_EQ(oldest->history.size(), historyAt2000);
  EXPECT_EQ(std::memcmp(oldest->characters[15].imageName, scene->characters[15].imageName, 256), 0);
}

}  // namespace
}  // namespace tavrin
