// The two kinds of music stream: a MIDI sequence on the synthesiser, and a decoded sound file.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/midi_sequence.h"
#include "sound/mixer.h"
#include "sound/resampler.h"
#include "sound/sndfile_memory.h"
#include "sound/synth_library.h"

namespace tavrin {

// Plays a parsed sequence on a synthesiser it does not own (through the library that made it),
// frame-accurately, looping at the sequence's end without a gap.
class MidiStream : public MusicStream {
 public:
  MidiStream(const SynthLibrary& fs, fluid_synth_t* synth, MidiSequence sequence);
  void read(float* stereo, int frames) override;
  // Also silences and resets the synthesiser, so the piece starts on a clean slate.
  void rewind() override;

 private:
  void send(const MidiEvent& event);

  const SynthLibrary& fs_;
  fluid_synth_t* synth_;
  MidiSequence sequence_;
  uint64_t position_ = 0;
  size_t next_ = 0;
};

// Decodes a sound file held in memory while it plays, resampled to the mixer's rate, going back
// to the file's start at its end so that the loop has no gap.
class SampledStream : public MusicStream {
 public:
  // Null when libsndfile cannot read the bytes.
  static std::unique_ptr<SampledStream> open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                             int outputRate);
  ~SampledStream() override;
  void read(float* stereo, int frames) override;
  void rewind() override;

 private:
  SampledStream() = default;
  int decode(float* stereo, int maxFrames);

  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  MemoryFile memory_;
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  std::vector<float> decoded_;
  Resampler resampler_;
};

}  // namespace tavrin
