// Sound channels: the registry, loading through the RIFF walk and the decoder, and playing.
#include "sound/sound_buffer.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/log.h"
#include "platform/file_path.h"
#include "sound/audio_service.h"
#include "sound/wave_file.h"

namespace tavrin {

SoundBuffer::SoundBuffer(AudioService& audio) : audio_(audio) {}

SoundBuffer::~SoundBuffer() { release(); }

bool SoundBuffer::createBuffer(const PcmFormat& format, size_t bytes) {
  Mixer* mixer = audio_.device.get();
  if (!mixer) return false;
  release();
  const bool floats = format.bitsPerSample == 32;
  if ((!floats && format.bitsPerSample != 16) || format.channels < 1 || format.channels > 2 ||
      format.sampleRate < kMinSampleRate || format.sampleRate > kMaxSampleRate ||
      bytes < format.blockAlign() || bytes > kMaxSoundBytes)
    return false;
  SampleData silence;
  silence.sampleRate = format.sampleRate;
  silence.channels = format.channels;
  const size_t samples = bytes / format.blockAlign() * static_cast<size_t>(format.channels);
  if (floats) {
    silence.type = SampleData::Type::Float;
    silence.floats.assign(samples, 0.0f);
  } else {
    silence.int16.assign(samples, 0);
  }
  adopt(*mixer, std::move(silence));
  return true;
}

void SoundBuffer::adopt(Mixer& mixer, SampleData samples) {
  buffer = mixer.createVoice(std::move(samples));
  listEntry = audio_.liveSoundBuffers.insert(audio_.liveSoundBuffers.end(), this);
}

bool SoundBuffer::load(const char* path) {
  Mixer* mixer = audio_.device.get();
  if (!mixer) return false;
  release();
  try {
    if (loadFile(path, *mixer)) return true;
  } catch (const std::bad_alloc&) {
    release();
  }
  logFileProblem("sound", path, "not a sound this program plays", "nothing played");
  return false;
}

bool SoundBuffer::loadFile(const char* path, Mixer& mixer) {
  std::vector<uint8_t> file;
  if (!path || !readWholeFile(path, file)) return false;
  WaveChunks chunks;
  SampleData sound;
  std::string refusal;
  if (!findWaveChunks(file, chunks)) return false;
  if (!decodeWave(chunks, sound, &refusal)) {
    // Only a decoder refusal with a stated reason gets this extra line; load logs its general one
    // for every failed file.
    if (!refusal.empty()) logWarning("sound %s refused: %s", forLog(path).c_str(), refusal.c_str());
    return false;
  }
  adopt(mixer, std::move(sound));
  return true;
}

bool SoundBuffer::play(int32_t volume) {
  if (!buffer) return false;
  if (volume != kKeepVolume) buffer->setVolume(volume);
  // The volume is already set by now; the voice is neither started nor stopped.
  if (volume == kSilentVolume) return true;
  buffer->play();
  return true;
}

bool SoundBuffer::loadAndPlay(const char* path, int32_t volume) {
  if (!load(path)) return false;
  return play(volume);
}

void SoundBuffer::release() {
  if (!buffer) return;
  buffer->stop();
  buffer.reset();
  // Only a channel that holds a sound gets here, and the service takes every sound before it
  // goes: the registry is still there.
  audio_.liveSoundBuffers.erase(listEntry);
}

}  // namespace tavrin
