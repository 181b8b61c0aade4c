// The audio service's lifecycle and its music operations.
#include "sound/audio_service.h"

#include <new>

#include "core/application.h"
#include "core/log.h"
#include "sound/sound_buffer.h"

namespace tavrin {

// Opens the sound device and takes one piece of music at a time through load, play, stop and
// unload. init sets up the mixer first and then the player that works on it; release undoes this
// in the opposite order. While the service is closed, the music operations return false or do
// nothing.
AudioService::AudioService() = default;

AudioService::~AudioService() {
  release();
  // Sound buffers that outlive the service must find no device rather than a freed one.
  if (app && app->audio == this) app->audio = nullptr;
}

bool AudioService::init() {
  // A repeated init starts again from the closed state.
  release();
  if (!app || !app->platform) return false;
  auto mixer = std::make_unique<Mixer>();
  int rate = 0;
  if (!app->platform->openAudio(mixer.get(), rate)) {
    logWarning("no sound device could be opened; the game runs without sound");
    return false;
  }
  device_ = app->platform;
  device = std::move(mixer);
  // device_ and device are already set here, so release also closes the device just opened.
  if (rate <= 0) {
    release();
    return false;
  }
  device->setSampleRate(rate);
  primaryBuffer = std::make_unique<DeviceFormat>(DeviceFormat{rate, 2});
  loader = std::make_unique<MusicLoader>();
  performance = std::make_unique<MusicPlayer>(*device);
  setMusicVolume(app->system.musicVolume);
  return true;
}

void AudioService::release() {
  releaseAllSoundBuffers();
  // Must come before the player is reset, since the piece is stopped and unloaded through it; the
  // player in turn goes before the mixer it refers to.
  unloadMusic();
  if (performance) {
    performance->closeDown();
    performance.reset();
  }
  loader.reset();
  primaryBuffer.reset();
  if (device) {
    // The device stops pulling before the mixer goes away.
    if (device_) device_->closeAudio();
    device.reset();
  }
  device_ = nullptr;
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
