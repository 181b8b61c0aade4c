// The MIDI file reader: event timing through tempo changes and time code, running status, track
// merging, the RIFF wrapper, and files cut short.
#include "sound/midi_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin::testing {
namespace {

// A chunk is a four-letter name, the body's length with the highest byte first, and the body: 300
// bytes give the length 00 00 01 2C.
std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id, id + 4);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(body.size() >> s));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The format and the track count are written as their low bytes only, so at most 255 tracks can be
// given. The division is written in full, as time code needs its high byte.
std::vector<uint8_t> smf(uint16_t format, uint16_t division,
                         const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out = chunk(
      "MThd", {0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks.size()),
               static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
  for (const auto& t : tracks) {
    std::vector<uint8_t> c = chunk("MTrk", t);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

struct Expected {
  uint64_t frame;
  uint8_t status, data1, data2;
};

void expectEvents(const MidiSequence& s, const std::vector<Expected>& expected) {
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(s.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.events[i].frame, expected[i].frame);
    EXPECT_EQ(s.events[i].status, expected[i].status);
    EXPECT_EQ(s.events[i].data1, expected[i].data1);
    EXPECT_EQ(s.events[i].data2, expected[i].data2);
  }
}

// A tempo is the microseconds of a quarter in three bytes: 07 A1 20 is 500000, 03 D0 90 is 250000.
// Times between events carry seven bits a byte: 81 40 is 1 * 128 + 64 = 192 ticks.
TEST(MidiSequence, TempoChangesTimeTheEventsThatFollow) {
  // 96 ticks a quarter; 0.5 s a quarter, then 0.25 s from tick 192.
  const std::vector<uint8_t> conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                          0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,
                                          0x00, 0xFF, 0x2F, 0x00};
  const std::vector<uint8_t> notes = {
      0x60, 0x91, 60, 100,  // tick 96: 0.5 s
      0x60, 62, 90,         // running status, tick 192: 1.0 s
      0x60, 0x81, 60, 0,    // tick 288: 1.25 s
      0x60, 0xFF, 0x2F, 0x00};  // ends at tick 384: 1.5 s
  MidiSequence s;
  ASSERT_TRUE(s.parse(smf(1, 96, {conductor, notes}), 48000));
  // The tempo stands in another track than the notes, yet must apply to them. The last note is 96
  // ticks past the change: 48000 + 0.25 * 48000 = 60000.
  expectEvents(s, {{24000, 0x91, 60, 100}, {48000, 0x91, 62, 90}, {60000, 0x81, 60, 0}});
  // The length runs to the end-of-track event, 96 ticks after the last note, so a loop keeps the
  // closing silence.
  EXPECT_EQ(s.lengthFrames, 72000u);
}

TEST(MidiSequence, TimeCodeDivisionIgnoresTempo) {
  // 25 frames a second, 40 ticks a frame: a millisecond a tick.
  const std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00,
                                      0x83, 0x74, 0xC0, 5,     // tick 500
                                      0x83, 0x74, 0xFF, 0x2F, 0x00};
  MidiSequence s;
  // A negative high byte marks time code: 0xE7 is -25, and 25 * 40 gives 1000 ticks a second. 83
  // 74 is 3 * 128 + 116 = 500 ticks, thus 22050 frames at 44100 Hz. The track's tempo event would
  // shift this if it were obeyed.
  ASSERT_TRUE(s.parse(smf(0, static_cast<uint16_t>(0xE7 << 8 | 40), {track}), 44100));
  expectEvents(s, {{22050, 0xC0, 5, 0}});
  EXPECT_EQ(s.lengthFrames, 44100u);
}

TEST(MidiSequence, TracksMergeInTimeAndSystemExclusiveIsKept) {
  const std::vector<uint8_t> a = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                                  0x10, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0x00};
  const std::vector<uint8_t> b = {0x08, 0x91, 61, 2, 0x08, 0x91, 62, 3, 0x20, 0xFF, 0x2F, 0x00};
  MidiSequence s;
  ASSERT_TRUE(s.parse(smf(1, 480, {a, b}), 960));  // a frame a tick
  expectEvents(s, {{0, 0xF0, 0, 0}, {8, 0x91, 61, 2}, {16, 0x90, 60, 1}, {16, 0x91, 62, 3}});
  const auto sysexStart = static_cast<ptrdiff_t>(s.events[0].sysexOffset);
  const auto sysexEnd = sysexStart + static_cast<ptrdiff_t>(s.events[0].sysexLength);
  EXPECT_EQ(std::vector<uint8_t>(s.sysex.begin() + sysexStart, s.sysex.begin() + sysexEnd),
            (std::vector<uint8_t>{0x7E, 0x7F, 0x09, 0x01}));
  EXPECT_EQ(s.lengthFrames, 48u);  // the longer track's end
}

TEST(MidiSequence, RiffWrapperAndCutTracksAreRead) {
  const std::vector<uint8_t> file = midiFile({{0, 480, 60, 100}}, 960);
  MidiSequence bare, wrapped, cut;
  ASSERT_TRUE(bare.parse(file, 48000));
  ASSERT_TRUE(wrapped.parse(riffFile("RMID", {{"data", file}}), 48000));
  EXPECT_EQ(wrapped.events.size(), bare.events.size());
  EXPECT_EQ(wrapped.lengthFrames, 48000u);
  EXPECT_TRUE(looksLikeMidi(riffFile("RMID", {{"data", file}})));

  // Cut after the note-on: the track ends where the file does.
  std::vector<uint8_t> shortFile(file.begin(), file.begin() + 14 + 8 + 7);
  // The cut keeps the 14-byte header, the 8-byte track header and 7 bytes of events: a program
  // change of three and a note-on of four. The track header still claims the full length, which
  // must not make the parser refuse the file.
  ASSERT_TRUE(cut.parse(shortFile, 48000));
  expectEvents(cut, {{0, 0xC0, 0, 0}, {0, 0x90, 60, 100}});
}

TEST(MidiSequence, NotMidiIsRefused) {
  const std::vector<uint8_t> good = smf(0, 96, {{0x00, 0xFF, 0x2F, 0x00}});
  std::vector<uint8_t> shortHeader = good;
  // Byte 7 is the low byte of the header chunk's length, which should be 6.
  shortHeader[7] = 4;
  std::vector<uint8_t> badFormat = good;
  // Byte 9 is the low byte of the format; 0, 1 and 2 are the ones defined.
  badFormat[9] = 3;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"other bytes", std::vector<uint8_t>(40, 'M')},
      {"header only", smf(0, 96, {})},
      {"header shorter than six bytes", shortHeader},
      {"unknown format", badFormat},
      {"no division", smf(0, 0, {{0x00, 0xFF, 0x2F, 0x00}})},
  };
  // One sequence serves all the cases after a good parse, so a result left from before must not
  // pass for success.
  MidiSequence s;
  ASSERT_TRUE(s.parse(good, 48000));
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(s.parse(bytes, 48000)) << name;
}

}  // namespace
}  // namespace tavrin::testing
