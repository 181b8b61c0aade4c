// Fuzzes the sound loader's path after the file is read: the RIFF walk, decoding and resampling.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/resampler.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::WaveChunks chunks;
  tavrin::DecodedSound sound;
  if (!tavrin::findWaveChunks(std::span<const uint8_t>(data, size), chunks) ||
      !tavrin::decodeWave(chunks, sound))
    return 0;
  tavrin::Resampler resampler;
  resampler.configure(sound.sampleRate, 48000);
  const int64_t frames = resampler.outputFrames(static_cast<int64_t>(sound.frames()));
  // Long sounds are legal but only slow the fuzzer down.
  if (frames > (int64_t{1} << 13)) return 0;
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  size_t consumed = 0;
  resampler.render(out.data(), static_cast<int>(frames), [&](float* to, int max) {
    size_t n = std::min(static_cast<size_t>(max), sound.frames() - consumed);
    std::copy_n(sound.stereo.data() + consumed * 2, n * 2, to);
    consumed += n;
    return static_cast<int>(n);
  });
  return 0;
}
