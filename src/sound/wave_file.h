// RIFF WAVE files: the chunk walk that finds a sound's format and samples, and their decoding.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavrin {

// The two chunks a sound is made of, as ranges of the file's bytes.
struct WaveChunks {
  std::span<const uint8_t> format;   // the whole 'fmt ' chunk
  std::span<const uint8_t> samples;  // the whole 'data' chunk
};

// Walks the file by the loader's rules: the first RIFF chunk of form 'WAVE'; inside it the
// 'fmt ' chunk, read whole; then the 'data' chunk, searched only after 'fmt '. False at the first
// rule broken, or when a chunk the sound needs runs past the end of the file.
bool findWaveChunks(std::span<const uint8_t> file, WaveChunks& out);

// A sound decoded to float: interleaved stereo at its own rate.
struct DecodedSound {
  int sampleRate = 0;
  std::vector<float> stereo;
  size_t frames() const { return stereo.size() / 2; }
};

// The sounds a channel takes: rates a sound device can play, and no longer than an hour, so that
// a file lying about its rate or length cannot make the system take all memory.
inline constexpr int kMinSampleRate = 100;
inline constexpr int kMaxSampleRate = 384000;
inline constexpr int kMaxSeconds = 3600;

// Decodes the samples of whatever codec the format names to float, with libsndfile reading
// exactly these two chunks. False when the codec is unknown, nothing decodes, or the sound is
// outside the limits above.
bool decodeWave(const WaveChunks& chunks, DecodedSound& out);

}  // namespace tavrin
