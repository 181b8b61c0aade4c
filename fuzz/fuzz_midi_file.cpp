// Fuzzes the MIDI file reader: any bytes, bare or as a RIFF 'RMID' form, timed at a device rate.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/midi_sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  tavrin::looksLikeMidi(bytes);
  tavrin::MidiSequence sequence;
  if (!sequence.parse(bytes, 48000)) return 0;
  // Events are in time order and within the piece, as the stream relies on.
  uint64_t last = 0;
  for (const tavrin::MidiEvent& e : sequence.events) {
    if (e.frame < last || e.frame > sequence.lengthFrames) __builtin_trap();
    if (e.status == 0xF0 && e.sysexOffset + e.sysexLength > sequence.sysex.size()) __builtin_trap();
    last = e.frame;
  }
  return 0;
}
