// The system's own mixer: one voice per sound channel and one music stream, mixed in float.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_seam.h"
#include "sound/resampler.h"
#include "sound/sample_data.h"

namespace tavrin {

class Mixer;

inline constexpr int32_t kSilentVolume = -10000;
inline constexpr int32_t kMaxSoundVolume = 0;
inline constexpr int32_t kMaxMusicVolume = 1000;

// A volume in hundredths of a decibel as a linear gain, 10^(v/2000); at or below −10000 the gain
// is exactly 0, and above maxVolume it is that of maxVolume.
float gainFromVolume(int32_t volume, int32_t maxVolume);

// One piece of music feeding the mixer. The audio thread reads it in chunks outside the voice
// lock; the main thread touches it only while it is out of the mixer.
class MusicStream {
 public:
  virtual ~MusicStream() = default;
  // Fills frames of interleaved stereo from the current position, looping at the piece's end.
  virtual void read(float* stereo, int frames) = 0;
  // Back to the piece's beginning, as if never played.
  virtual void rewind() = 0;
};

// One decoded sound on its own voice, kept at its own rate and resampled to the mixer's as it
// plays, once.
class Voice {
 public:
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Written only before the voice first plays.
  SampleData& samples() { return samples_; }
  // How long it plays, in frames at the mixer's rate.
  size_t frames() const { return frames_; }
  // What its samples take in memory.
  size_t bytes() const { return samples_.bytes(); }

  // Clamped to −10000…0; takes effect at once, also on a sound that is playing.
  void setVolume(int32_t volume);
  // From the first frame, once; a sound still playing is cut and restarted.
  void play();
  void stop();
  bool playing() const;

 private:
  friend class Mixer;
  Voice(Mixer* mixer, SampleData samples, int outputRate);
  // The next frames of the sound at the mixer's rate, as float stereo (audio thread).
  void render(float* stereo, int frames);

  Mixer* mixer_;
  SampleData samples_;
  size_t frames_;
  // Guarded by the mixer's voice lock.
  Resampler resampler_;
  size_t consumed_ = 0;  // input frames handed to the resampler
  size_t position_ = 0;  // output frames played
  float gain_ = 1.0f;
  bool playing_ = false;
  Voice* prev_ = nullptr;
  Voice* next_ = nullptr;
};

class Mixer : public AudioSource {
 public:
  // Frames the audio thread handles at a time; fixed so that rendering never allocates.
  static constexpr int kChunkFrames = 256;

  Mixer();
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Set once the device has told its rate, before any voice or music exists.
  void setSampleRate(int rate) { sampleRate_ = rate; }
  int sampleRate() const { return sampleRate_; }

  // The audio thread's pull: music, then every playing voice, clipped at full scale.
  void render(float* interleavedStereo, int frames) override;

  // A voice for the samples, already part of the mix and not playing; it leaves the mix when
  // destroyed. Allocates: main thread only.
  std::unique_ptr<Voice> createVoice(SampleData samples);

  // Puts a stream into the music slot, or empties it with null. Waits until the audio thread has
  // finished the chunk it may be reading from the old stream, so the caller may then change or
  // free that stream.
  void setMusic(MusicStream* stream);
  // Clamped to −10000…+1000.
  void setMusicVolume(int32_t volume);

 private:
  friend class Voice;
  void unlink(Voice* voice);

  int sampleRate_ = 0;
  // The voices' filter tables; main thread only, like the making of voices.
  ResamplerTables tables_;

  // Held by the main thread only for a few field writes, and by the audio thread while it
  // resamples the voices and adds them into the output: no decoding and no allocation happen
  // under it.
  std::mutex voiceLock_;
  Voice* voices_ = nullptr;
  std::vector<float> voiceChunk_;

  // The audio thread only ever tries this lock; while the main thread holds it, music is silent
  // for that pull instead of the audio thread waiting.
  std::mutex musicLock_;
  MusicStream* music_ = nullptr;
  std::atomic<float> musicGain_{1.0f};
  std::vector<float> musicChunk_;
};

}  // namespace tavrin
