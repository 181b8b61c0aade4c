// Standard MIDI Files parsed into one time-ordered list of events, timed in output frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavrin {

struct MidiEvent {
  uint64_t frame = 0;  // when it happens, in frames from the start
  uint8_t status = 0;  // a channel message's status byte, or 0xF0 for a system exclusive one
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t sysexOffset = 0;  // into MidiSequence::sysex, without the framing bytes
  uint32_t sysexLength = 0;
};

struct MidiSequence {
  std::vector<MidiEvent> events;
  std::vector<uint8_t> sysex;
  // Where the longest track ends: the piece's loop point.
  uint64_t lengthFrames = 0;

  // Parses a Standard MIDI File (bare, or inside a RIFF 'RMID' form) of format 0, 1 or 2 (whose
  // patterns then sound together), timing its events at sampleRate. False when the bytes are not
  // a MIDI file with at least one track; a track cut short ends where the file does.
  bool parse(std::span<const uint8_t> file, int sampleRate);
};

// True when the bytes begin as a Standard MIDI File, bare or inside a RIFF 'RMID' form.
bool looksLikeMidi(std::span<const uint8_t> file);

}  // namespace tavrin
