// Fuzzes the sound loader's path after the file is read: the RIFF walk, decoding, and the voice
// that resamples the samples as the mix plays them; and the length a refused file would need,
// which is past its end or nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/mixer.h"
#include "core/log.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::setLogLevel(tavrin::LogLevel::Error);
  tavrin::WaveChunks chunks;
  tavrin::SampleData sound;
  const std::span<const uint8_t> file(data, size);
  if (!tavrin::findWaveChunks(file, chunks)) {
    // What a file the walk refuses would need, as the checker tells it.
    if (tavrin::waveLengthWanted(file) > 0 && tavrin::waveLengthWanted(file) <= size) __builtin_trap();
    return 0;
  }
  if (tavrin::waveLengthWanted(file) != 0) __builtin_trap();
  if (!tavrin::decodeWave(chunks, sound)) return 0;
  static tavrin::Mixer mixer;
  mixer.setSampleRate(48000);
  std::unique_ptr<tavrin::Voice> voice = mixer.createVoice(std::move(sound));
  voice->play();
  // The start and, for a long sound, the way into it: enough for every resampling step.
  std::vector<float> out(2048 * 2);
  for (int pull = 0; pull < 4 && voice->playing(); ++pull) mixer.render(out.data(), 2048);
  return 0;
}
