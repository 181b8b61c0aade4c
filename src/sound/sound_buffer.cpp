// Sound channels: the registry, loading through the RIFF walk and the decoder, and playing.
#include "sound/sound_buffer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/application.h"
#include "core/log.h"
#include "platform/file_path.h"
#include "sound/audio_service.h"
#include "sound/resampler.h"
#include "sound/wave_file.h"

namespace tavrin {

std::list<SoundBuffer*> liveSoundBuffers;

namespace {

Mixer* currentDevice() { return app && app->audio ? app->audio->device.get() : nullptr; }

}  // namespace

void releaseAllSoundBuffers() {
  for (SoundBuffer* channel : liveSoundBuffers) channel->buffer.reset();
  liveSoundBuffers.clear();
}

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer() { release(); }

bool SoundBuffer::createBuffer(const PcmFormat& format, size_t bytes) {
  Mixer* mixer = currentDevice();
  if (!mixer) return false;
  release();
  const size_t frames = bytes / format.blockAlign();
  // The device takes only its own format, and no empty buffer.
  if (format.sampleRate != mixer->sampleRate() || format.channels != 2 || frames == 0)
    return false;
  buffer = mixer->createVoice(frames);
  listEntry = liveSoundBuffers.insert(liveSoundBuffers.end(), this);
  return true;
}

bool SoundBuffer::load(const char* path) {
  Mixer* mixer = currentDevice();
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

bool SoundBuffer::loadFile(const char* path, const Mixer& mixer) {
  std::vector<uint8_t> file;
  if (!path || !readWholeFile(path, file)) return false;
  WaveChunks chunks;
  DecodedSound sound;
  if (!findWaveChunks(file, chunks) || !decodeWave(chunks, sound)) return false;

  Resampler resampler;
  resampler.configure(sound.sampleRate, mixer.sampleRate());
  const PcmFormat format{mixer.sampleRate(), 2};
  const int64_t frames = resampler.outputFrames(static_cast<int64_t>(sound.frames()));
  if (frames > static_cast<int64_t>(mixer.sampleRate()) * kMaxSeconds) return false;
  if (!createBuffer(format, static_cast<size_t>(frames) * format.blockAlign())) return false;

  size_t consumed = 0;
  resampler.render(buffer->samples(), static_cast<int>(frames), [&](float* out, int max) {
    const size_t n = std::min(static_cast<size_t>(max), sound.frames() - consumed);
    std::copy_n(sound.stereo.data() + consumed * 2, n * 2, out);
    consumed += n;
    return static_cast<int>(n);
  });
  return true;
}

bool SoundBuffer::play(int32_t volume) {
  if (!buffer) return false;
  if (volume != kKeepVolume) buffer->setVolume(volume);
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
  liveSoundBuffers.erase(listEntry);
}

}  // namespace tavrin
