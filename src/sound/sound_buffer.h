// Sound channels: one whole decoded sound each, played once from its start at a given volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "core/task.h"
#include "sound/mixer.h"

namespace tavrin {

class AudioService;

// A buffer's sample format: one or two interleaved channels at a rate, of 16-bit integers or
// (32 bits) floats.
struct PcmFormat {
  int sampleRate = 0;
  int channels = 2;
  int bitsPerSample = 32;
  size_t blockAlign() const { return static_cast<size_t>(channels) * static_cast<size_t>(bitsPerSample / 8); }
};

class SoundBuffer : public Task {
 public:
  static constexpr int32_t kKeepVolume = 1;

  // The channel plays on the service's device and stands in its registry while it holds a
  // sound.
  explicit SoundBuffer(AudioService& audio);
  ~SoundBuffer() override;

  // Replaces the channel's sound with the RIFF WAVE file's (a Shift-JIS path). Without a device
  // the channel keeps what it held; any later failure leaves it empty.
  bool load(const char* path);
  // 1 keeps the volume, −10000 sets it without starting; otherwise sets it and restarts the
  // sound from its start, once.
  bool play(int32_t volume);
  bool loadAndPlay(const char* path, int32_t volume);
  // Makes a silent buffer on the device and enters the registry. False without a device, for a
  // format the mixer does not take, or for a size that is empty or past the memory limit.
  bool createBuffer(const PcmFormat& format, size_t bytes);
  void release();

  std::unique_ptr<Voice> buffer;
  std::list<SoundBuffer*>::iterator listEntry;

 private:
  // Everything after the device check and the release; throws only when memory runs out.
  bool loadFile(const char* path, Mixer& mixer);
  // Puts the samples on a new voice of the device and enters the registry.
  void adopt(Mixer& mixer, SampleData samples);

  AudioService& audio_;
};

}  // namespace tavrin
