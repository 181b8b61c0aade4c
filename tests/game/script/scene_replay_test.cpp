// Working out the scene at a message from the script's records: what each command leaves behind,
// where the entry stands, and a message the script does not have.
#include "game/script/scene_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "script_compiler.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

// Compiles small scripts and replays their bytes from a given entry up to a message index, then
// compares the scene that comes out with what the commands should have left. A table of cases
// feeds one parameterised test, and separate tests take an entry in mid-script, a choice ahead of
// any message, and a message past the end. The helper here reports compile errors as test failures
// but still returns the bytes, so a mistyped case shows its diagnostic beside the wrong scene.
std::vector<uint8_t> body(std::string_view source) {
  CompiledScript c = compileScript(source);
  for (const Diagnostic& d : c.diagnostics)
    if (d.error) ADD_FAILURE() << formatDiagnostic("case", d);
  return c.file.body;
}

// The scene of a new game on the script: black, no characters, no music.
SceneEntry freshStart() {
  SceneEntry e;
  // Starting at the head makes the replay take the commands ahead of message 0. An entry at a
  // message leaves this flag alone and sets messageIndex instead.
  e.atStart = true;
  std::strcpy(e.scene.scriptName, "Dat/Scr/001.dat");
  std::strcpy(e.scene.backgroundName, "Dat/Img/Black.bmp");
  return e;
}

// One row of the table. The date and snow come last with defaults of zero, so only the case that
// sets them has to spell them out.
struct ReplayCase {
  const char* what;
  const char* source;
  // Counted from 0, so the second message of a source is 1.
  int32_t to;
  const char* background;
  // Slot, picture and left edge of each character there; the other slots are empty.
  std::vector<std::tuple<int, const char*, int32_t>> characters;
  const char* music;  // null: none
  uint8_t snow = 0;
  uint8_t month = 0, day = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in place of
// the raw bytes of the struct.
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.what; }

class Replay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replay, LeavesTheSceneThatPlayingUpToTheMessageLeaves) {
  const ReplayCase& c = GetParam();
  std::vector<uint8_t> b = body(c.source);
  SavedScene s;
  // Asserted, because after a refused replay the comparisons below would only add noise.
  ASSERT_TRUE(replayToMessage(b, freshStart(), c.to, s));
  EXPECT_EQ(s.messageIndex, c.to);
  EXPECT_STREQ(s.scriptName, "Dat/Scr/001.dat");
  EXPECT_STREQ(s.backgroundName, c.background);
  // All 16 slots are visited, not just the listed ones, so a character left behind in the wrong
  // slot fails as well.
  for (int slot = 0; slot < 16; ++slot) {
    auto it = std::find_if(c.characters.begin(), c.characters.end(),
                           [&](const auto& t) { return std::get<0>(t) == slot; });
    if (it == c.characters.end()) {
      EXPECT_EQ(s.characters[slot].present, 0) << "slot " << slot;
      continue;
    }
    EXPECT_EQ(s.characters[slot].present, 1) << "slot " << slot;
    EXPECT_STREQ(s.characters[slot].imageName, std::get<1>(*it)) << "slot " << slot;
    // The commands give a centre column and the scene holds the left edge, 256 less: 320 becomes
    // 64, and 100 becomes -156.
    EXPECT_EQ(s.characters[slot].x, std::get<2>(*it)) << "slot " << slot;
  }
  EXPECT_EQ(s.musicOn, c.music ? 1 : 0);
  // After a stop the name may hold anything; it is compared only when music should be playing.
  if (c.music) {
    EXPECT_STREQ(s.musicName, c.music);
  }
  EXPECT_EQ(s.snowMode, c.snow);
  EXPECT_EQ(s.storyMonth, c.month);
  EXPECT_EQ(s.storyDay, c.day);
}

// Blank lines separate the messages in a source. In the third case, going to message 1 passes the
// change to d.bmp and the move to 500, whose left edge is 500 - 256 = 244, and stops ahead of
// e.bmp. In the last case the jump is not followed: the replay runs on past it to "two".
INSTANTIATE_TEST_SUITE_P(
    Cases, Replay,
    ::testing::Values(
        ReplayCase{"message 0 takes the commands before it",
                   "@bg a.bmp crossfade\n@show 2 b.bmp 320 fade\n@music m.ogg\nhello\n",
                   0,
                   "a.bmp",
                   {{2, "b.bmp", 64}},
                   "m.ogg"},
        ReplayCase{"commands after the message are not taken",
                   "@bg a.bmp\none\n\n@bg b.bmp\n@music m.ogg\ntwo\n",
                   0,
                   "a.bmp",
                   {},
                   nullptr},
        ReplayCase{"the last of each wins up to the message",
                   "@bg a.bmp\n@show 0 c.bmp 100\none\n\n@bg b.bmp\n@change 0 d.bmp\n"
                   "@move 0 500\ntwo\n\n@bg e.bmp\nthree\n",
                   1,
                   "b.bmp",
                   {{0, "d.bmp", 244}},
                   nullptr},
        ReplayCase{"a scene that clears takes the characters away and one that keeps does not",
                   "@show 0 c.bmp 100\n@show 1 d.bmp 300\n@scene a.bmp keep\none\n\n"
                   "@scene b.bmp clear\n@show 3 e.bmp 400\ntwo\n",
                   1,
                   "b.bmp",
                   {{3, "e.bmp", 144}},
                   nullptr},
        ReplayCase{"a plain background is the white or black picture",
                   "@show 0 c.bmp 100\n@plain white keep\none\n\n@plain black clear\ntwo\n",
                   0,
                   "Dat/Img/White.bmp",
                   {{0, "c.bmp", -156}},
                   nullptr},
        ReplayCase{"removing and changing or moving an empty slot",
                   "@show 0 c.bmp 100\n@show 1 d.bmp 200\n@remove 0 fade\n@change 5 x.bmp\n"
                   "@move 6 10\none\n",
                   0,
                   "Dat/Img/Black.bmp",
                   {{1, "d.bmp", -56}},
                   nullptr},
        ReplayCase{"music stops and snow falls and the date is set",
                   "@music m.ogg\n@stopmusic\n@snow on\n@date 12 24 wait\none\n",
                   0,
                   "Dat/Img/Black.bmp",
                   {},
                   nullptr,
                   4,
                   12,
                   24},
        ReplayCase{"sounds voices movies effects jumps and the title leave nothing",
                   "@bg a.bmp\n@se s.wav\n@voice v.wav\n@movie m.mpg full\n@bgfx shake\n"
                   "@screenfx negative\n@charfx 0\n@nop\none\n\n@jump Dat/Scr/002.dat\n"
                   "@title black\ntwo\n",
                   1,
                   "a.bmp",
                   {},
                   nullptr}),
    [](const auto& info) { return testing::testName(info.param.what); });

TEST(Replay, AnEntryAtAMessageTakesOnlyTheCommandsAfterIt) {
  std::vector<uint8_t> b = body("@bg a.bmp\none\n\n@bg b.bmp\ntwo\n\n@show 0 c.bmp 256\nthree\n");
  SceneEntry loaded;
  std::strcpy(loaded.scene.backgroundName, "saved.bmp");
  loaded.scene.messageIndex = 1;  // a game loaded at "two": its own background, not a.bmp or b.bmp
  SavedScene s;
  // From message 1 to message 2 only the @show lies between, and its centre of 256 gives a left
  // edge of 0.
  ASSERT_TRUE(replayToMessage(b, loaded, 2, s));
  EXPECT_STREQ(s.backgroundName, "saved.bmp");
  EXPECT_EQ(s.characters[0].present, 1);
  EXPECT_EQ(s.characters[0].x, 0);
  // Going to the entry's own message takes no command at all. The same s is passed again, so the
  // character from the call above must also be gone from it.
  ASSERT_TRUE(replayToMessage(b, loaded, 1, s));
  EXPECT_EQ(s.characters[0].present, 0);
}

TEST(Replay, AChoiceAtTheHeadStopsAMessageBeforeIt) {
  // A game stopped at a choice that comes before any message stands at message −1.
  std::vector<uint8_t> b = body("@bg a.bmp\n@choice\n  \"x\" Dat/Scr/002.dat\n@end\n");
  SavedScene s;
  // The background command ahead of the choice is still taken, although no message has been
  // reached.
  ASSERT_TRUE(replayToMessage(b, freshStart(), -1, s));
  EXPECT_STREQ(s.backgroundName, "a.bmp");
  EXPECT_EQ(s.messageIndex, -1);
}

TEST(Replay, AMessageTheScriptDoesNotHaveIsRefusedWithTheSceneAsFarAsItGoes) {
  std::vector<uint8_t> b = body("@bg a.bmp\none\n\n@bg b.bmp\n");
  SceneOrigins origins;
  SavedScene s;
  // The script ends after message 0. The call returns false and yet fills in the scene and the
  // origins, which the checks below read.
  EXPECT_FALSE(replayToMessage(b, freshStart(), 1, s, &origins));
  EXPECT_STREQ(s.backgroundName, "b.bmp");
  // The second command, after the first (3 bytes, "a.bmp" and its NUL, 0xFF) and "one" with its
  // NUL.
  EXPECT_EQ(origins.background, 14);
  // An empty body has no message, so even index 0 is refused.
  EXPECT_FALSE(replayToMessage({}, freshStart(), 0, s));
}

}  // namespace
}  // namespace tavrin
