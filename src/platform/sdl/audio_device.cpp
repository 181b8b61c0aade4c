// SDL audio: float stereo at the device's own rate, filled on SDL's audio thread.
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio_seam.h"

namespace tavrin {

// open() gives SDL the pull() callback, which has source_ render straight into SDL's buffer. Both
// open() and the destructor go through close(), so one device is open at a time and each
// successful start of the audio subsystem is matched by one quit.
AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(AudioSource* source, int& sampleRate) {
  close();
  if (!source || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Set before the device exists, so the callback finds it from its first run.
  source_ = source;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL may choose another rate than the 48000 asked for, so the caller has to mix at this one.
  sampleRate = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  source_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::pull(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  // A frame is two floats, 8 bytes: 8192 bytes make 1024 frames.
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  std::memset(stream, 0, static_cast<size_t>(bytes));
  if (!device->source_ || frames <= 0) return;
  device->source_->render(out, frames);
  if (!device->active_.load()) std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace tavrin
