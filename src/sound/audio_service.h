// The audio service: the sound device, the music player and the one loaded piece of music.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "core/task.h"
#include "sound/mixer.h"
#include "sound/music_loader.h"
#include "sound/music_player.h"

namespace tavrin {

class AudioSeam;
class AudioService;
class SoundBuffer;

// The format the device was opened with: the mixer's output, and that of every sound buffer.
struct DeviceFormat {
  int sampleRate = 0;
  int channels = 2;
};

// What the audio service works with: the sound device's seam and the system data's music volume,
// which the music takes when the device opens. registeredAs, when given, is the pointer that
// names the service elsewhere; it is cleared when the service goes.
struct AudioParts {
  AudioSeam& device;
  const int32_t& musicVolume;
  AudioService** registeredAs = nullptr;
};

// Closed while every pointer is null; open with device, primary buffer, loader and performance;
// a piece is loaded while segment is set.
class AudioService : public Task {
 public:
  explicit AudioService(const AudioParts& parts);
  ~AudioService() override;

  bool init();
  void release();
  bool setMusicVolume(int32_t volume);
  bool loadMusic(const char* path);
  void unloadMusic();
  bool playMusic();
  void stopMusic();
  bool loadAndPlayMusic(const char* path);

  std::unique_ptr<MusicLoader> loader;
  std::unique_ptr<MusicPlayer> performance;
  std::unique_ptr<MusicPiece> segment;
  std::unique_ptr<DeviceFormat> primaryBuffer;
  // The open device: the mixer it pulls from.
  std::unique_ptr<Mixer> device;

  // Every channel that holds a sound, so that all of them can let go before the device does.
  std::list<SoundBuffer*> liveSoundBuffers;
  // Stops and drops the sound of every channel in the registry and empties it; the channels
  // themselves stay, empty.
  void releaseAllSoundBuffers();

 private:
  AudioSeam& seam_;
  const int32_t& musicVolume_;
  AudioService** registeredAs_;
};

}  // namespace tavrin
