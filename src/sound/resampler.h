// Sample-rate conversion of interleaved stereo by windowed-sinc interpolation, pulled in chunks.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin {

// Filter tables that resamplers share. A table depends only on the conversion's cutoff, and every
// conversion up to a higher rate has the same one; the last few tables made stay, so that loading
// a sound seldom computes one. Main thread only.
class ResamplerTables {
 public:
  using Table = std::shared_ptr<const std::vector<float>>;
  static constexpr size_t kKept = 4;
  // The table for the conversion.
  Table table(int inRate, int outRate);

 private:
  // The most recently used first.
  std::vector<std::pair<double, Table>> tables_;
};

class Resampler {
 public:
  // Taps on each side of the interpolation point, and the number of tabulated sub-sample phases.
  static constexpr int kHalfTaps = 32;
  static constexpr int kTaps = kHalfTaps * 2;
  static constexpr int kPhaseBits = 8;
  static constexpr int kPhases = 1 << kPhaseBits;

  // Prepares the conversion and its filter table, from tables when given (allocates: main
  // thread only).
  void configure(int inRate, int outRate, ResamplerTables* tables = nullptr);
  // Forgets all input seen: the next output starts at input frame 0.
  void reset();
  bool passThrough() const { return inRate_ == outRate_; }

  // Writes frames output frames, pulling input through pull(float* stereo, int maxFrames), which
  // returns the frames it delivered; 0 ends the input, and silence follows. Never allocates.
  template <typename Pull>
  void render(float* out, int frames, Pull&& pull);

  // Output frames that inFrames of input at inRate make at outRate.
  static int64_t outputFrames(int64_t inFrames, int inRate, int outRate);

 private:
  void interpolate(float* out) const;

  int inRate_ = 0;
  int outRate_ = 0;
  // Input position of the next output frame: whole frames and a 32-bit fraction.
  int64_t position_ = 0;
  uint32_t fraction_ = 0;
  int64_t stepWhole_ = 1;
  uint32_t stepFraction_ = 0;
  // Input frames from bufferStart_ on, stereo.
  std::vector<float> buffer_;
  int64_t bufferStart_ = 0;
  int bufferFrames_ = 0;
  bool ended_ = false;
  // kPhases + 1 rows of kTaps weights each.
  ResamplerTables::Table table_;
};

template <typename Pull>
void Resampler::render(float* out, int frames, Pull&& pull) {
  if (passThrough()) {
    int done = 0;
    while (done < frames && !ended_) {
      int got = pull(out + static_cast<size_t>(done) * 2, frames - done);
      if (got <= 0) ended_ = true;
      else done += got;
    }
    std::memset(out + static_cast<size_t>(done) * 2, 0, static_cast<size_t>(frames - done) * 8);
    return;
  }
  const int capacity = static_cast<int>(buffer_.size() / 2);
  for (int k = 0; k < frames; ++k) {
    const int64_t last = position_ + kHalfTaps;  // the newest input frame this output needs
    while (bufferStart_ + bufferFrames_ <= last) {
      const int64_t first = position_ - kHalfTaps + 1;
      const int64_t drop = first - bufferStart_;
      if (drop >= bufferFrames_) {
        // A step longer than the buffer: input between its end and first is pulled and dropped.
        int64_t skip = drop - bufferFrames_;
        bufferFrames_ = 0;
        while (skip > 0 && !ended_) {
          int got = pull(buffer_.data(), static_cast<int>(skip < capacity ? skip : capacity));
          if (got <= 0) ended_ = true;
          else skip -= got;
        }
        bufferStart_ = first;
      } else if (drop > 0) {
        bufferFrames_ -= static_cast<int>(drop);
        std::memmove(buffer_.data(), buffer_.data() + static_cast<size_t>(drop) * 2,
                     static_cast<size_t>(bufferFrames_) * 8);
        bufferStart_ = first;
      }
      float* tail = buffer_.data() + static_cast<size_t>(bufferFrames_) * 2;
      const int room = capacity - bufferFrames_;
      int got = 0;
      if (!ended_) {
        got = pull(tail, room);
        if (got <= 0) ended_ = true;
      }
      if (ended_) {
        std::memset(tail, 0, static_cast<size_t>(room) * 8);
        got = room;
      }
      bufferFrames_ += got;
    }
    interpolate(out + static_cast<size_t>(k) * 2);
    const uint64_t f = static_cast<uint64_t>(fraction_) + stepFraction_;
    fraction_ = static_cast<uint32_t>(f);
    position_ += stepWhole_ + static_cast<int64_t>(f >> 32);
  }
}

}  // namespace tavrin
