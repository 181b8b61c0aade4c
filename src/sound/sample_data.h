// Decoded samples as a sound file holds them, and the limits of what the mixer takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrin {

// Rates a sound device can play, no sound longer than an hour and none whose samples take more
// than 64 MB: a file lying about its rate or length cannot make the system take all memory, or
// the audio thread all of a core.
inline constexpr int kMinSampleRate = 100;
inline constexpr int kMaxSampleRate = 384000;
inline constexpr int kMaxSeconds = 3600;
inline constexpr size_t kMaxSoundBytes = size_t{64} << 20;

// A sound costs memory in proportion to its file: its own rate, one or two channels (the mix
// hears no more than the first two), 16-bit integers where the source has no more precision than
// that and floats otherwise. The mix resamples and spreads it to stereo as it plays.
struct SampleData {
  enum class Type : uint8_t { Int16, Float };

  int sampleRate = 0;
  int channels = 1;
  Type type = Type::Int16;
  std::vector<int16_t> int16;  // interleaved, while type is Int16
  std::vector<float> floats;   // interleaved, while type is Float

  static size_t sampleBytes(Type type) { return type == Type::Int16 ? 2 : 4; }
  size_t frames() const;
  size_t bytes() const { return frames() * static_cast<size_t>(channels) * sampleBytes(type); }

  // Frames [first, first + count) as float stereo; one channel goes to both sides. Integers
  // scale by 1/32768, as the decoder's own floats do.
  void readStereo(size_t first, size_t count, float* out) const;
};

}  // namespace tavrin
