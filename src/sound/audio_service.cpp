// The audio service's lifecycle and its music operations.
#include "sound/audio_service.h"

#include <new>

#include "core/log.h"
#include "platform/audio_seam.h"
#include "sound/sound_buffer.h"

namespace tavrin {

AudioService::AudioService(const AudioParts& parts)
    : seam_(parts.device), musicVolume_(parts.musicVolume), registeredAs_(parts.registeredAs) {}

AudioService::~AudioService() {
  // Every sound buffer lets go of its voice now: one that outlives the service holds nothing of
  // the device.
  release();
  if (registeredAs_ && *registeredAs_ == this) *registeredAs_ = nullptr;
}

void AudioService::releaseAllSoundBuffers() {
  for (SoundBuffer* channel : liveSoundBuffers) channel->buffer.reset();
  liveSoundBuffers.clear();
}

bool AudioService::init() {
  release();
  auto mixer = std::make_unique<Mixer>();
  int rate = 0;
  if (!seam_.openAudio(mixer.get(), rate)) {
    logWarning("no sound device could be opened; the game runs without sound");
    return false;
  }
  device = std::move(mixer);
  if (rate <= 0) {
    release();
    return false;
  }
  device->setSampleRate(rate);
  primaryBuffer = std::make_unique<DeviceFormat>(DeviceFormat{rate, 2});
  loader = std::make_unique<MusicLoader>();
  performance = std::make_unique<MusicPlayer>(*device);
  setMusicVolume(musicVolume_);
  return true;
}

void AudioService::release() {
  releaseAllSoundBuffers();
  unloadMusic();
  if (performance) {
    performance->closeDown();
    performance.reset();
  }
  loader.reset();
  primaryBuffer.reset();
  if (device) {
    // The device stops pulling before the mixer goes away.
    seam_.closeAudio();
    device.reset();
  }
}

bool AudioService::setMusicVolume(int32_t volume) {
  if (!performance) return false;
  performance->setMasterVolume(volume);
  return true;
}

bool AudioService::loadMusic(const char* path) {
  if (!loader || !performance) return false;
  // The old piece goes first, so a failed load leaves no music loaded.
  unloadMusic();
  try {
    segment = loader->loadObjectFromFile(path);
    if (segment && performance->download(*segment)) return true;
  } catch (const std::bad_alloc&) {
    // A file too large for memory is one that cannot be loaded.
  }
  // Also drops a piece that was read but that the player did not accept.
  unloadMusic();
  logFileProblem("music", path, "not music this program plays", "no music");
  return false;
}

void AudioService::unloadMusic() {
  if (!segment) return;
  if (performance) {
    performance->stop(*segment);
    performance->unload(*segment);
  }
  segment.reset();
}

bool AudioService::playMusic() {
  if (!performance || !segment) return false;
  performance->stop(*segment);
  return performance->play(*segment);
}

void AudioService::stopMusic() {
  if (performance && segment) performance->stop(*segment);
}

bool AudioService::loadAndPlayMusic(const char* path) {
  if (!loadMusic(path)) return false;
  return playMusic();
}

}  // namespace tavrin
