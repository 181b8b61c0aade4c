// RIFF WAVE files: the chunk walk that finds a sound's format and samples, and their decoding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/sample_data.h"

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
// How long a file that breaks the walk only because it ends too early would have to be: the end
// of the chunk it ends inside, or of the 'WAVE' form when a chunk the sound needs is not there
// yet; 0 when the file is long enough for what it says and something else is wrong with it.
uint64_t waveLengthWanted(std::span<const uint8_t> file);

// Decodes the samples of whatever codec the format names, with libsndfile reading exactly these
// two chunks, into samples kept as the file holds them. False when the codec is unknown, nothing
// decodes, or the sound is outside the limits of sample_data.h; for a limit, refusal (when given)
// tells which.
bool decodeWave(const WaveChunks& chunks, SampleData& out, std::string* refusal = nullptr);

}  // namespace tavrin
