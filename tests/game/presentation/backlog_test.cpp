// The backlog frame by frame: the entries it opens with, scrolling across script boundaries and
// its ends, closing, voices found and replayed, the split of a message into lines, and its colours.
#include "game/presentation/backlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/application.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/harness.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;
using Entries = std::vector<std::string>;

// Text colours as they land in the picture (0x00RRGGBB).
constexpr uint32_t kNoVoicePixel = 0xCCCC00;
constexpr uint32_t kVoicePixel = 0x00CC00;
constexpr uint32_t kHoveredPixel = 0x99FF99;

// Messages m0, m1, … of one line each.
std::string messages(const char* prefix, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(prefix) + std::to_string(i) + "\n\n";
  return s;
}

// A raw record line of the script language for these bytes.
std::string raw(const std::string& bytes) {
  std::string s = "@raw";
  char hex[4];
  for (char c : bytes) {
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(c));
    s += hex;
  }
  return s + "\n";
}

class BacklogTest : public GameFixture {
 protected:
  BacklogTest() { h.application->system.textSpeed = 0; }

  // Clicks on through the story until message n of the script is shown whole.
  void advanceTo(const char* scriptName, int n) {
    for (int frame = 0; frame < 400; ++frame) {
      if (game->state == ClickWait) {
        if (game->cursor.messageIndex == n && std::strcmp(game->scriptName, scriptName) == 0)
          return;
        h.clickAt(300, 200);
      }
      h.frame();
    }
    FAIL() << "message " << n << " of " << scriptName << " never shown";
  }
  // Page Up, as the player opens it.
  Backlog& open() {
    key(Key::Prior);
    EXPECT_EQ(game->state, Overlay);
    backlog = static_cast<Backlog*>(findTask(text::kTaskBacklog));
    EXPECT_NE(backlog, nullptr);
    return *backlog;
  }
  // The first line of each entry.
  Entries shown() {
    Entries e;
    for (auto& entry : backlog->lines) e.emplace_back(entry[0]);
    return e;
  }
  bool isOpen() { return countLiveTasks(text::kTaskBacklog) == 1; }
  void key(Key key) {
    h.platform.queueKey(key);
    h.frame();
  }
  int countInEntry(int a, uint32_t rgb) { return count(7, 10 + 118 * a, 560, 10 + 118 * a + 108, rgb); }

  Backlog* backlog = nullptr;
};

TEST_F(BacklogTest, OpensWithTheShownMessageAtTheBottomWhileTheGameSleeps) {
  start(messages("m", 8));
  advanceTo("Dat/Scr/000.dat", 5);
  Backlog& b = open();
  EXPECT_EQ(shown(), (Entries{"m2", "m3", "m4", "m5"}));
  EXPECT_EQ(b.topMessage, 2);
  // Clicks beside the entries and buttons neither advance the game nor close the backlog.
  for (int i = 0; i < 3; ++i) {
    h.clickAt(585, 300);
    h.frame();
  }
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(game->sleep, 1);  // set again in every frame, so the game's update never runs
  EXPECT_EQ(game->state, Overlay);
  EXPECT_EQ(game->cursor.messageIndex, 5);
  EXPECT_EQ(shown(), (Entries{"m2", "m3", "m4", "m5"}));
}

TEST_F(BacklogTest, OnTheFirstMessageOfTheGameOnlyEntryZeroIsFilledAndScrollingBackStops) {
  start(messages("m", 3));
  advanceTo("Dat/Scr/000.dat", 0);
  Backlog& b = open();
  EXPECT_EQ(shown(), (Entries{"m0", "", "", ""}));
  key(Key::Up);
  key(Key::Prior);
  h.platform.queueWheel(120);
  h.frame();
  h.clickAt(620, 60);
  h.frame();
  EXPECT_EQ(shown(), (Entries{"m0", "", "", ""}));
  EXPECT_EQ(b.topMessage, 0);
  EXPECT_EQ(b.historyIndex, 0);
  EXPECT_TRUE(isOpen());
}

TEST_F(BacklogTest, ScrollsBackIntoTheScriptBeforeAJumpAndForwardAgainToTheSameEntries) {
  writeScript("Dat/Scr/001.dat", messages("b", 3));
  start(messages("a", 4) + "@jump Dat/Scr/001.dat\n");
  advanceTo("Dat/Scr/001.dat", 1);
  Backlog& b = open();
  const Entries opened{"a2", "a3", "b0", "b1"};
  EXPECT_EQ(shown(), opened);
  key(Key::Up);
  key(Key::Up);
  EXPECT_EQ(shown(), (Entries{"a0", "a1", "a2", "a3"}));
  EXPECT_EQ(b.historyIndex, 1);
  key(Key::Up);  // the first script of the game: the end
  EXPECT_EQ(shown(), (Entries{"a0", "a1", "a2", "a3"}));
  key(Key::Down);
  key(Key::Down);
  EXPECT_EQ(shown(), opened);
  EXPECT_EQ(b.historyIndex, 0);
  EXPECT_TRUE(isOpen());
  key(Key::Down);
  EXPECT_FALSE(isOpen());
}

// A choice lowers the message number to name the message shown above it; at the head of a script
// that number is −1, and the message above the panel is the last one of the script before.
TEST_F(BacklogTest, OverAChoiceAtTheHeadOfAScriptTheBottomEntryIsTheMessageAboveThePanel) {
  writeScript("Dat/Scr/001.dat", "@choice\n  x Dat/Scr/002.dat\n@end\n");
  start(messages("a", 4) + "@jump Dat/Scr/001.dat\n");
  advanceTo("Dat/Scr/000.dat", 3);
  h.clickAt(300, 200);
  for (int i = 0; i < 10 && !game->choice.surface; ++i) h.frame();
  ASSERT_NE(game->choice.surface, nullptr);
  ASSERT_EQ(game->cursor.messageIndex, -1);
  ASSERT_STREQ(game->textWindow->lines[0], "a3");
  Backlog& b = open();
  EXPECT_EQ(shown(), (Entries{"a0", "a1", "a2", "a3"}));
  EXPECT_EQ(b.historyIndex, 1);
  key(Key::Down);
  EXPECT_FALSE(isOpen());
}

TEST_F(BacklogTest, AScriptWithoutMessagesInTheHistoryIsPassedThroughBothWays) {
  // 001 only leads on: stepping back from 002 continues with the last messages of 000.
  writeScript("Dat/Scr/001.dat", "@nop\n@jump Dat/Scr/002.dat\n");
  writeScript("Dat/Scr/002.dat", messages("c", 2));
  start(messages("a", 4) + "@jump Dat/Scr/001.dat\n");
  advanceTo("Dat/Scr/002.dat", 0);
  Backlog& b = open();
  EXPECT_EQ(shown(), (Entries{"a1", "a2", "a3", "c0"}));
  key(Key::Up);
  EXPECT_EQ(shown(), (Entries{"a0", "a1", "a2", "a3"}));
  EXPECT_EQ(b.historyIndex, 2);
  key(Key::Down);
  EXPECT_EQ(shown(), (Entries{"a1", "a2", "a3", "c0"}));
  EXPECT_EQ(b.historyIndex, 0);
  key(Key::Down);
  EXPECT_FALSE(isOpen());
}

TEST_F(BacklogTest, AnUnreadableHistoryEndsTheWayBackWithoutReadingOutside) {
  // 000 leads to 001, 001 to 002; the damage is done to 001 (or the history) once 002 is shown.
  const Entries stopped{"b0", "b1", "", ""};
  struct Row {
    const char* what;
    std::function<void()> damage;
    Entries opened, afterOneBack;
  };
  const Row rows[] = {
      {"a script in the middle is missing", [] { std::remove("Dat/Scr/001.dat"); }, stopped,
       stopped},
      {"a script in the middle is cut short",
       [] {
         std::vector<uint8_t> f = Harness::readFile("Dat/Scr/001.dat");
         f.resize(f.size() - 3);
         Harness::writeFile("Dat/Scr/001.dat", f);
       },
       stopped, stopped},
      {"the history block ends before its count of paths",
       [this] { game->history.resize(16); }, stopped, stopped},
      // A header that promises more messages than the file holds: those show as empty entries.
      {"a header promises two messages where the file holds one",
       [] { writeScript("Dat/Scr/001.dat", "@messages 2\nc0\n@jump Dat/Scr/002.dat\n"); },
       {"c0", "", "b0", "b1"}, {"a1", "c0", "", "b0"}},
  };
  for (const Row& r : rows) {
    writeScript("Dat/Scr/001.dat", "c0\n@jump Dat/Scr/002.dat\n");
    writeScript("Dat/Scr/002.dat", messages("b", 2));
    start(messages("a", 2) + "@jump Dat/Scr/001.dat\n");
    advanceTo("Dat/Scr/002.dat", 1);
    ASSERT_EQ(game->historyCount, 3);
    r.damage();
    open();
    EXPECT_EQ(shown(), r.opened) << r.what;
    key(Key::Up);
    EXPECT_EQ(shown(), r.afterOneBack) << r.what;
    EXPECT_TRUE(isOpen()) << r.what;
  }
}

TEST_F(BacklogTest, EveryWayOfClosingReturnsToTheShownMessage) {
  struct Row {
    const char* what;
    std::function<void()> input;
  };
  const Row rows[] = {
      {"down key", [this] { key(Key::Down); }},
      {"wheel towards the player",
       [this] {
         h.platform.queueWheel(-120);
         h.frame();
       }},
      {"click on the scroll-forward button",
       [this] {
         h.clickAt(622, 102);
         h.frame();
       }},
      {"page down", [this] { key(Key::Next); }},
      {"right click",
       [this] {
         h.platform.queueRightButton();
         h.frame();
       }},
      {"escape", [this] { key(Key::Escape); }},
      {"click on the close button",
       [this] {
         h.clickAt(610, 34);
         h.frame();
       }},
      {"quick load key", [this] { key(Key::F7); }},
  };
  for (const Row& r : rows) {
    start(messages("m", 8));
    advanceTo("Dat/Scr/000.dat", 5);
    open();
    h.frame();
    ASSERT_TRUE(isOpen()) << r.what;
    r.input();
    EXPECT_EQ(game->state, ClickWait) << r.what;
    EXPECT_FALSE(isOpen()) << r.what;
    // Nothing of the backlog is drawn any more, the text window is back.
    h.application->requestRepaint();
    EXPECT_EQ(count(0, 0, 640, 320, kNoVoicePixel) + count(0, 0, 640, 320, kVoicePixel), 0) << r.what;
    h.frame(2);
    EXPECT_EQ(findTask(text::kTaskBacklog), nullptr) << r.what;
    EXPECT_STREQ(game->textWindow->lines[0], "m5") << r.what;
    h.clickAt(300, 200);
    h.frame(2);
    EXPECT_EQ(game->cursor.messageIndex, 6) << r.what;
  }
}

TEST_F(BacklogTest, PageKeysMoveFourMessagesAndTheButtonRepeatsWhileHeld) {
  start(messages("m", 40));
  advanceTo("Dat/Scr/000.dat", 35);
  Backlog& b = open();
  ASSERT_EQ(b.topMessage, 32);
  key(Key::Prior);
  EXPECT_EQ(b.topMessage, 28);
  EXPECT_EQ(shown(), (Entries{"m28", "m29", "m30", "m31"}));
  key(Key::Next);
  EXPECT_EQ(b.topMessage, 32);
  EXPECT_EQ(shown(), (Entries{"m32", "m33", "m34", "m35"}));
  EXPECT_TRUE(isOpen());

  // Held on the scroll-back button: one step at the press, then one every repeatPeriod frames
  // once the button has been held for more than repeatDelay frames.
  h.platform.queueMouseMove(622, 62);
  h.platform.queueLeftButton(true);
  h.frame();
  const InputService& input = *h.application->input;
  int expected = 32;
  for (int held = 0; held < 39; ++held) {
    if (held == 0 || (held > input.repeatDelay && held % input.repeatPeriod == 0)) --expected;
    h.frame();
    EXPECT_EQ(b.topMessage, expected) << held;
  }
  EXPECT_LT(expected, 32 - 3);
  h.platform.queueLeftButton(false);
  h.frame(10);
  EXPECT_EQ(b.topMessage, expected);
}

TEST_F(BacklogTest, TheLastVoiceBeforeAMessageBelongsToIt) {
  struct Row {
    const char* what;
    std::string script;
    int message;
    const char* voice;
  };
  const Row rows[] = {
      {"commands between the voice and the text",
       "@voice Voice/a.wav\n@nop\n@bg Dat/Img/White.bmp\nm0\n", 0, "Voice/a.wav"},
      {"two voices", "@voice Voice/a.wav\n@voice Voice/b.wav\nm0\n", 0, "Voice/b.wav"},
      {"a voice before the message before", "@voice Voice/a.wav\nm0\n\nm1\n", 1, ""},
      {"a voice after the message", "m0\n@voice Voice/a.wav\n", 0, ""},
      {"a later voice with an empty path", "@voice Voice/a.wav\n" + raw(std::string("\0\x13\0\0\xFF", 5)) + "m0\n", 0, ""},
      {"a voice record too short for its path",
       raw(std::string("\0\x13\0\xFF", 4)) + "m0\n", 0, ""},
      {"a message past the end of the file", "@voice Voice/a.wav\nm0\n", 3, ""},
  };
  for (const Row& r : rows) {
    start(r.script);
    Backlog b(r.message, *game);
    EXPECT_STREQ(b.voices[0], r.voice) << r.what;
  }
}

TEST_F(BacklogTest, AClickOnAMessageReplaysItsVoiceAndAMessageWithoutOneIsYellow) {
  Harness::writeFile("Voice/quiet.wav", pcm16Wave(std::vector<float>(24000, 0.0f), 1, 48000));
  Harness::writeFile("Voice/loud.wav", pcm16Wave(sineWave(24000, 1, 48000, 660, 0.5), 1, 48000));
  start("m0\n\n@voice Voice/quiet.wav\n@voice Voice/loud.wav\n@nop\nm1\n\n@voice Voice/quiet.wav\nm2\n\nm3\n\nm4\n");
  advanceTo("Dat/Scr/000.dat", 3);
  open();
  ASSERT_EQ(shown(), (Entries{"m0", "m1", "m2", "m3"}));
  h.platform.queueMouseMove(585, 300);
  h.frame();
  loudness(48000);  // the backlog's own sound
  struct Row {
    int entry;
    uint32_t colour;
    bool heard;
  };
  for (Row r : {Row{0, kNoVoicePixel, false}, Row{1, kVoicePixel, true}, Row{2, kVoicePixel, false},
                Row{3, kNoVoicePixel, false}}) {
    h.application->requestRepaint();
    EXPECT_GT(countInEntry(r.entry, r.colour), 20) << r.entry;
    EXPECT_EQ(countInEntry(r.entry, r.colour == kVoicePixel ? kNoVoicePixel : kVoicePixel), 0) << r.entry;
    EXPECT_EQ(countInEntry(r.entry, kHoveredPixel), 0) << r.entry;
    // The click areas lie 120 pixels apart, the entries 118: the lowest row of entry 1's area is
    // below its text.
    int y = 100 + 120 * r.entry;
    h.clickAt(300, y);
    h.frame();
    h.application->requestRepaint();
    EXPECT_EQ(countInEntry(r.entry, kHoveredPixel) > 20, r.colour == kVoicePixel) << r.entry;
    EXPECT_EQ(loudness() > 0.05, r.heard) << r.entry;
    loudness(48000);
    EXPECT_TRUE(isOpen());
  }
  // Held on a message, the button replays its voice once: it does not repeat like the arrows.
  h.platform.queueMouseMove(300, 160);
  h.platform.queueLeftButton(true);
  h.frame(2);
  EXPECT_GT(loudness(), 0.05);
  loudness(48000);
  h.frame(40);
  EXPECT_EQ(loudness(), 0.0);
  h.platform.queueLeftButton(false);
  h.frame();
}

TEST_F(BacklogTest, AMessageIsSplitIntoFourZeroTerminatedLinesOfAtMost63Bytes) {
  const std::string x62(62, 'x');
  struct Row {
    const char* what;
    std::string record;  // without its NUL
    Entries lines;
  };
  const Row rows[] = {
      {"two-byte characters and breaks", "\x82\xa0\x82\xa2\nAB\n\nC", {"\x82\xa0\x82\xa2", "AB", "", "C"}},
      {"five lines", "1\n2\n3\n4\n5", {"1", "2", "3", "4"}},
      {"a line of 70 bytes", std::string(70, 'y') + "\nz", {std::string(63, 'y'), "z", "", ""}},
      {"a two-byte character across byte 63", x62 + "\x82\xa0" + "q", {x62, "", "", ""}},
      {"a lead byte before the end", "A\x82", {"A", "", "", ""}},
  };
  for (const Row& r : rows) {
    start(raw(r.record + std::string(1, '\0')) + "next\n");
    Backlog b(0, *game);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(b.lines[0][i], r.lines[i]) << r.what << " line " << i;
      EXPECT_EQ(b.lines[0][i][63], 0) << r.what;
    }
    EXPECT_EQ(b.lines[1][0][0], 0) << r.what;  // the next entry is untouched
    EXPECT_EQ(b.voices[0][0], 0) << r.what;
  }
  // A body that ends inside the text record.
  start(raw("AB"));
  Backlog b(0, *game);
  EXPECT_STREQ(b.lines[0][0], "AB");
}

// The picture against the same texts drawn by hand at the layout's places: entries 118 pixels
// apart, lines 27, each shadow two pixels right of and one below its text.
TEST_F(BacklogTest, EntriesAndShadowsStandAtTheirPlacesAndTheButtonsLightUpUnderTheMouse) {
  auto lineOf = [](int m, int i) {
    return "m" + std::to_string(m) + " line " + std::to_string(i);
  };
  std::string story = "@bg Dat/Img/White.bmp\n";
  for (int m = 0; m < 6; ++m)
    for (int i = 0; i < 4; ++i) story += lineOf(m, i) + (i < 3 ? "\n" : "\n\n");
  start(story);
  advanceTo("Dat/Scr/000.dat", 4);
  open();
  struct Button {
    const char* glyph;
    int x, y;
  };
  const Button buttons[] = {
      {text::kGlyphClose, 610, 10}, {text::kGlyphUp, 610, 50}, {text::kGlyphDown, 610, 90}};
  for (int hovered = -1; hovered < 3; ++hovered) {
    h.platform.queueMouseMove(hovered < 0 ? 585 : buttons[hovered].x + 12, hovered < 0 ? 300 : buttons[hovered].y + 12);
    h.frame();
    for (int i = 0; i < 3; ++i) {
      const Button& b = buttons[i];
      EXPECT_GT(count(b.x, b.y, b.x + 24, b.y + 24, i == hovered ? kHoveredPixel : kVoicePixel), 20) << i;
      EXPECT_EQ(count(b.x, b.y, b.x + 24, b.y + 24, i == hovered ? kVoicePixel : kHoveredPixel), 0) << i;
    }
  }

  h.platform.queueMouseMove(585, 300);  // over nothing
  h.frame();
  auto colorref = [](int r, int g, int b) { return static_cast<uint32_t>(r | g << 8 | b << 16); };
  Surface reference(640, 480, h.application->display);
  reference.Fill(look(300, 470));  // the dimmed scene
  auto drawEntries = [&](uint32_t colour, int x, int y) {
    reference.setTextColor(colour);
    for (int a = 0; a < 4; ++a)
      for (int i = 0; i < 4; ++i)
        reference.drawText(lineOf(1 + a, i).c_str(), x, y + 118 * a + 27 * i, 12, 24,
                           text::kFaceGothic);
  };
  drawEntries(colorref(0, 0, 0), 9, 11);
  drawEntries(colorref(204, 204, 0), 7, 10);
  reference.setTextColor(colorref(0, 204, 0));
  for (const Button& b : buttons) reference.drawText(b.glyph, b.x, b.y, 12, 24, text::kFaceGothic);
  h.pump();
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      differing += (h.platform.pixel(x, y) & 0xFFFFFF) != (reference.at(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(count(9, 11, 9 + 24, 35, 0x000000), 10);  // the shadow shows over the dimmed white scene
}

// A backlog left alone asks for no repaint; the pointer onto a button or a voiced entry, off it
// again, and a scroll each ask for one, and the closing asks for the scene below.
TEST_F(BacklogTest, OnlyAChangeInWhatItShowsAsksForARepaint) {
  start("@bg Dat/Img/White.bmp\n" + messages("m", 6));
  advanceTo("Dat/Scr/000.dat", 4);
  open();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool repaint;
  };
  const Step steps[] = {
      {"opened", [] {}, true},
      {"left alone", [] {}, false},
      {"pointer over nothing", [&] { h.platform.queueMouseMove(585, 300); }, false},
      {"pointer onto the close button", [&] { h.platform.queueMouseMove(620, 20); }, true},
      {"pointer within the button", [&] { h.platform.queueMouseMove(625, 25); }, false},
      {"pointer off it", [&] { h.platform.queueMouseMove(585, 300); }, true},
      {"left alone again", [] {}, false},
      {"a scroll", [&] { h.platform.queueKey(Key::Up); }, true},
      {"left alone after it", [] {}, false},
      {"closed", [&] { h.platform.queueKey(Key::Escape); }, true},
  };
  for (const Step& s : steps) {
    s.act();
    h.frame();
    EXPECT_EQ(h.platform.isInvalid(), s.repaint) << s.what;
    h.pump();  // the paint, if one was asked for
  }
  EXPECT_FALSE(isOpen());
}

}  // namespace
}  // namespace tavrin
