// The mixer: voices and the music slot under two locks, summed in float and clipped.
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrin {

// Mixes the music stream and the playing voices into one block of interleaved stereo.
// Mixer::render() clears the block, adds music and then voices in chunks, each scaled by its gain,
// and clips only the finished sum. Voices form a linked list that createVoice() extends and a
// voice's destructor shortens. The list and the voices' playing state change under voiceLock_,
// which render() holds for its whole voice pass, so a change falls between two passes and not
// inside one.
float gainFromVolume(int32_t volume, int32_t maxVolume) {
  if (volume <= kSilentVolume) return 0.0f;
  volume = std::min(volume, maxVolume);
  // −2000 gives 10^−1 = 0.1, and +1000 gives 10^0.5, about 3.16.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

Voice::Voice(Mixer* mixer, SampleData samples, int outputRate)
    : mixer_(mixer), samples_(std::move(samples)) {
  resampler_.configure(samples_.sampleRate, outputRate, &mixer->tables_);
  frames_ = static_cast<size_t>(Resampler::outputFrames(static_cast<int64_t>(samples_.frames()),
                                                        samples_.sampleRate, outputRate));
}

Voice::~Voice() {
  // mixer_ is null here when the mixer was destroyed first.
  if (mixer_) mixer_->unlink(this);
}

void Voice::setVolume(int32_t volume) {
  // Worked out before the lock is taken, so the audio thread does not wait for pow.
  float gain = gainFromVolume(volume, kMaxSoundVolume);
  if (!mixer_) return;
  std::lock_guard<std::mutex> hold(mixer_->voiceLock_);
  gain_ = gain;
}

void Voice::play() {
  if (!mixer_) return;
  std::lock_guard<std::mutex> hold(mixer_->voiceLock_);
  // Output position, input position and filter history go back together; otherwise a restart would
  // begin with the tail of the last playing.
  position_ = 0;
  consumed_ = 0;
  resampler_.reset();
  playing_ = frames_ > 0;
}

void Voice::stop() {
  if (!mixer_) return;
  std::lock_guard<std::mutex> hold(mixer_->voiceLock_);
  playing_ = false;
}

bool Voice::playing() const {
  if (!mixer_) return false;
  std::lock_guard<std::mutex> hold(mixer_->voiceLock_);
  return playing_;
}

void Voice::render(float* stereo, int frames) {
  resampler_.render(stereo, frames, [this](float* out, int max) {
    // consumed_ counts input frames while position_ counts output frames, so the two differ when
    // the rates do. Once the samples run out this returns 0.
    const size_t n = std::min(static_cast<size_t>(max), samples_.frames() - consumed_);
    samples_.readStereo(consumed_, n, out);
    consumed_ += n;
    return static_cast<int>(n);
  });
}

Mixer::Mixer() : voiceChunk_(kChunkFrames * 2), musicChunk_(kChunkFrames * 2) {}

Mixer::~Mixer() {
  // Voices normally leave before the mixer; any left over must not reach back into it.
  std::lock_guard<std::mutex> hold(voiceLock_);
  for (Voice* v = voices_; v; v = v->next_) v->mixer_ = nullptr;
  voices_ = nullptr;
}

std::unique_ptr<Voice> Mixer::createVoice(SampleData samples) {
  // Built before the lock is taken: making a filter table and allocating must not hold up the
  // audio thread.
  std::unique_ptr<Voice> voice(new Voice(this, std::move(samples), sampleRate_));
  std::lock_guard<std::mutex> hold(voiceLock_);
  voice->next_ = voices_;
  if (voices_) voices_->prev_ = voice.get();
  voices_ = voice.get();
  return voice;
}

void Mixer::unlink(Voice* voice) {
  std::lock_guard<std::mutex> hold(voiceLock_);
  // A voice with no predecessor is the head of the list, so the head itself must move on.
  if (voice->prev_)
    voice->prev_->next_ = voice->next_;
  else
    voices_ = voice->next_;
  if (voice->next_) voice->next_->prev_ = voice->prev_;
  voice->prev_ = voice->next_ = nullptr;
  voice->mixer_ = nullptr;
}

void Mixer::setMusic(MusicStream* stream) {
  std::lock_guard<std::mutex> hold(musicLock_);
  music_ = stream;
}

void Mixer::setMusicVolume(int32_t volume) {
  // Relaxed is enough, for the gain stands alone and no other data is published with it.
  musicGain_.store(gainFromVolume(volume, kMaxMusicVolume), std::memory_order_relaxed);
}

void Mixer::render(float* out, int frames) {
  if (frames <= 0) return;
  const size_t count = static_cast<size_t>(frames) * 2;
  std::fill(out, out + count, 0.0f);

  if (musicLock_.try_lock()) {
    if (music_) {
      const float gain = musicGain_.load(std::memory_order_relaxed);
      float* chunk = musicChunk_.data();
      for (int done = 0; done < frames;) {
        // A pull of 1000 frames is read as 256, 256, 256 and 232.
        int n = std::min(kChunkFrames, frames - done);
        // Read even when silent: the piece goes on playing at volume −10000.
        music_->read(chunk, n);
        float* o = out + static_cast<size_t>(done) * 2;
        for (int i = 0; i < n * 2; ++i) o[i] += gain * chunk[i];
        done += n;
      }
    }
    musicLock_.unlock();
  }

  {
    std::lock_guard<std::mutex> hold(voiceLock_);
    for (Voice* v = voices_; v; v = v->next_) {
      if (!v->playing_) continue;
      // A voice near its end adds just the frames it has left; the rest of the block keeps what
      // was mixed before.
      const size_t n = std::min(static_cast<size_t>(frames), v->frames_ - v->position_);
      const float g = v->gain_;
      float* chunk = voiceChunk_.data();
      for (size_t done = 0; done < n;) {
        const int m = static_cast<int>(std::min<size_t>(kChunkFrames, n - done));
        v->render(chunk, m);
        float* o = out + done * 2;
        for (int i = 0; i < m * 2; ++i) o[i] += g * chunk[i];
        done += static_cast<size_t>(m);
      }
      v->position_ += n;
      if (v->position_ >= v->frames_) v->playing_ = false;
    }
  }

  // Comparisons, not fmin and fmax, which are calls into the maths library here: this runs for
  // every sample the device takes, sound or silence. NaN still becomes -1.
  for (size_t i = 0; i < count; ++i) {
    const float v = out[i];
    out[i] = v > 1.0f ? 1.0f : v >= -1.0f ? v : -1.0f;
  }
}

}  // namespace tavrin
