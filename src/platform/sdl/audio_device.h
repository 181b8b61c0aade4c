// The sound device: an SDL audio device that pulls stereo float frames from the system's mixer.
#pragma once

#include <atomic>
#include <cstdint>

namespace tavrin {

class AudioSource;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False when SDL audio cannot start or no device opens; sampleRate is the device's rate.
  bool open(AudioSource* source, int& sampleRate);
  void close();
  bool isOpen() const { return device_ != 0; }
  // While inactive the device plays silence; the source is still pulled, so nothing pauses.
  void setActive(bool active) { active_.store(active); }

 private:
  static void pull(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  AudioSource* source_ = nullptr;
  std::atomic<bool> active_{true};
};

}  // namespace tavrin
