// The audio service: the sound device, the music player and the one loaded piece of music.
#pragma once

#include <cstdint>
#include <memory>

#include "core/task.h"
#include "sound/mixer.h"
#include "sound/music_loader.h"
#include "sound/music_player.h"

namespace tavrin {

class AudioSeam;

// The format the device was opened with: the mixer's output, and that of every sound buffer.
struct DeviceFormat {
  int sampleRate = 0;
  int channels = 2;
};

// Closed while every pointer is null; open with device, primary buffer, loader and performance;
// a piece is loaded while segment is set.
class AudioService : public Task {
 public:
  AudioService();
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

 private:
  AudioSeam* device_ = nullptr;  // the seam the device was opened on
};

}  // namespace tavrin
