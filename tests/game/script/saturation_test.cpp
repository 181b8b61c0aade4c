// Numbers from the system file and from saves at the ends of their range: the arithmetic on them
// stops at the ends of the 32-bit range instead of overflowing, and the game goes on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/application.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

void put32At(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class SaturationTest : public GameFixture {
 protected:
  static constexpr const char* kStory =
      "@show 0 Dat/Img/Chara.bmp 320\nfirst\n\n@move 0 400 linear\nsecond\n\nthird\n";

  SaturationTest() { writeSolidBmp("Dat/Img/Chara.bmp", 512, 512, 0x0000FF); }

  // Frames until the message waits for a click, or −1.
  int framesToClickWait(int limit) {
    for (int f = 1; f <= limit; ++f) {
      h.frame();
      if (game->state == ClickWait) return f;
    }
    return -1;
  }
};

// Settings as any system file may hold them. Each plays the first message to its click wait (the
// text whole), leaves auto mode on for a while, and clicks on to the next message.
TEST_F(SaturationTest, SettingsAtTheEndsOfTheirRange) {
  struct Case {
    const char* name;
    int32_t textSpeed;
    int32_t autoWait;
    int typingFrames;     // frames from the start to the click wait without a click, or −1
    int32_t autoDelay;    // after the message: its characters' 2 each, then the end's wait
    bool autoAdvances;    // within 200 frames of auto mode
  };
  const int32_t chars = 2 * 5;  // "first"
  const Case cases[] = {
      {"text speed -2^31 types a character a frame", INT_MIN, 2, 7, chars + 90, true},
      {"text speed 2^31-1 waits for a click", INT_MAX, 2, -1, chars + 90, true},
      {"auto wait 71,582,786 still fits", 0, 71582786, 2, 2147483620, false},
      {"auto wait 71,582,787 stops at 2^31-1", 0, 71582787, 2, INT_MAX, false},
      {"auto wait 2^31-1 stops at 2^31-1", 0, INT_MAX, 2, INT_MAX, false},
      {"auto wait -2^31 is no wait", 0, INT_MIN, 2, chars, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.application->system.textSpeed = c.textSpeed;
    h.application->system.autoWait = c.autoWait;
    start(kStory);
    EXPECT_EQ(framesToClickWait(60), c.typingFrames);
    if (game->state != ClickWait) {
      h.clickAt(300, 200);  // the whole message at once
      ASSERT_EQ(framesToClickWait(5), 1);
    }
    EXPECT_STREQ(game->textWindow->lines[0], "first");
    EXPECT_EQ(game->modes.autoDelay, c.autoDelay);
    game->modes.autoMode = 1;
    for (int f = 0; f < 200 && game->cursor.messageIndex == 0; ++f) h.frame();
    EXPECT_EQ(game->cursor.messageIndex > 0, c.autoAdvances);
    game->modes.autoMode = 0;
    if (game->cursor.messageIndex == 0) {
      h.clickAt(300, 200);
      h.frame(3);
    }
    EXPECT_EQ(game->cursor.messageIndex, 1);
    EXPECT_EQ(count(0, 0, 640, 324, 0x0000FF) > 0, true);  // the sprite is drawn
  }
}

// Saves as any file may hold them: loaded into the running game, which goes on.
TEST_F(SaturationTest, SavedNumbersAtTheEndsOfTheirRange) {
  h.application->system.textSpeed = 0;
  start(kStory);
  ASSERT_EQ(framesToClickWait(10), 2);
  game->saveGame("Sav/01.sav");
  const std::vector<uint8_t> saved = Harness::readFile("Sav/01.sav");
  // Message 0 scrambles with the key 0; no music: the background's name and snow follow the
  // script's name, then slot 0 with its picture's name and x.
  const size_t index = kSaveHeaderBytes, spriteX = index + 4 + 256 + 1 + 256 + 1 + 1 + 256;
  ASSERT_EQ(saved[spriteX - 257], 1);
  ASSERT_EQ(saved[spriteX], 64);  // 320 − 256

  struct Case {
    const char* name;
    size_t at;
    int32_t value;
    int32_t messageIndex;  // after the load
    int32_t x;             // slot 0's, after the load; INT_MIN for no sprite
  };
  const Case cases[] = {
      {"sprite x near 2^31", spriteX, 0x7FFFFF00, 0, INT16_MAX - 256},
      {"sprite x -2^31", spriteX, INT_MIN, 0, INT16_MIN - 256},
      {"message index near 2^31 ends the game", index, 0x7FFFFF00, 1 << 30, INT_MIN},
      {"message index -2^31 stands before the first", index, INT_MIN, -1, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = saved;
    put32At(b, c.at, c.value);
    Harness::writeFile("Sav/02.sav", b);
    start(kStory);
    ASSERT_EQ(framesToClickWait(10), 2);
    game->loadGame("Sav/02.sav");
    EXPECT_EQ(game->cursor.messageIndex, c.messageIndex);
    if (c.x != INT_MIN) {
      ASSERT_NE(game->characters[0], nullptr);
      EXPECT_EQ(game->characters[0]->x, c.x);
    }
    // Played on: the moves and counts from these numbers stay within range; a message past the
    // script's end is the end of the game, and the title comes.
    h.clickAt(300, 200);  // on past the move of the sprite
    for (int f = 0; f < 30 && countLiveTasks(text::kTaskGameScene) == 1; ++f) {
      h.frame();
      look(0, 0);
    }
    EXPECT_EQ(countLiveTasks(text::kTaskGameScene), c.x == INT_MIN ? 0 : 1);
  }
}

TEST_F(SaturationTest, AnEmptySystemFileReadsAsTheDefaults) {
  Harness::writeFile("Sav/System.sav", {});
  h.application->system.textSpeed = 3;
  h.application->loadSystemData();
  EXPECT_EQ(h.application->system.textSpeed, 2);
  EXPECT_EQ(h.application->system.autoWait, 2);
  EXPECT_EQ(h.application->system.skipReadOnly, 1);
  start(kStory);
  EXPECT_GT(framesToClickWait(60), 0);
}

}  // namespace
}  // namespace tavrin
