// The resampler's filter table and its per-frame interpolation.
#include "sound/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin {
namespace {

// Builds windowed-sinc filter tables and uses them to compute output frames between input frames.
// makeTable() fills one row of weights for each fractional position, configure() turns the two
// rates into a fixed-point step and picks a table, and reset() puts the position back to the
// start. interpolate() then blends two neighbouring rows and applies them to the buffered input.
// ResamplerTables keeps recent tables so that conversions with the same cutoff share one.
constexpr int kBufferFrames = Resampler::kTaps + 1024;
constexpr double kKaiserBeta = 8.0;
// Below the lower Nyquist frequency, so that the filter's transition band does not alias.
constexpr double kCutoff = 0.94;

// Sums the power series of the modified Bessel function, each term made from the last by (x /
// 2k)². For x = 8 the terms grow to k = 3, then shrink until one no longer matters.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// The cutoff of a conversion, relative to the input's Nyquist frequency.
double cutoffOf(int inRate, int outRate) {
  // Going down, the output rate sets the limit: 96000 to 48000 gives 0.5 × 0.94 = 0.47. Any
  // conversion upwards gives 0.94, so all of those share a table.
  return std::min(1.0, static_cast<double>(outRate) / inRate) * kCutoff;
}

ResamplerTables::Table makeTable(double fc) {
  auto table = std::make_shared<std::vector<float>>(static_cast<size_t>(Resampler::kPhases + 1) *
                                                    Resampler::kTaps);
  constexpr int kTaps = Resampler::kTaps, kHalfTaps = Resampler::kHalfTaps;
  const double i0Beta = besselI0(kKaiserBeta);
  // One row more than there are phases, so the last phase also has a next row to blend towards.
  for (int r = 0; r <= Resampler::kPhases; ++r) {
    const double frac = static_cast<double>(r) / Resampler::kPhases;
    float* row = table->data() + static_cast<size_t>(r) * kTaps;
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      const double d = frac - (k - kHalfTaps + 1);
      const double x = d / kHalfTaps;
      const double window = x * x < 1.0 ? besselI0(kKaiserBeta * std::sqrt(1.0 - x * x)) / i0Beta
                                        : 0.0;
      const double arg = std::numbers::pi * fc * d;
      // The limit at zero is 1, where dividing would give NaN.
      const double sinc = std::abs(arg) < 1e-12 ? 1.0 : std::sin(arg) / arg;
      const double w = fc * sinc * window;
      row[k] = static_cast<float>(w);
      sum += w;
    }
    // Unity gain at every phase: a constant input stays exactly constant.
    for (int k = 0; k < kTaps; ++k) row[k] = static_cast<float>(row[k] / sum);
  }
  return table;
}

}  // namespace

ResamplerTables::Table ResamplerTables::table(int inRate, int outRate) {
  const double fc = cutoffOf(std::max(inRate, 1), std::max(outRate, 1));
  auto found = std::find_if(tables_.begin(), tables_.end(),
                            [fc](const auto& entry) { return entry.first == fc; });
  if (found == tables_.end()) {
    // The back holds the table unused for longest. Resamplers that share it keep it alive.
    if (tables_.size() == kKept) tables_.pop_back();
    found = tables_.emplace(tables_.end(), fc, makeTable(fc));
  }
  // Moves the table to the front and leaves the others in order, which keeps the list sorted by
  // last use.
  std::rotate(tables_.begin(), found, found + 1);
  return tables_.front().second;
}

void Resampler::configure(int inRate, int outRate, ResamplerTables* tables) {
  inRate_ = std::max(inRate, 1);
  outRate_ = std::max(outRate, 1);
  stepWhole_ = inRate_ / outRate_;
  // The remainder as a 32-bit fraction, widened first so the shift loses nothing: 22050 to 44100
  // gives a whole step of 0 and a fraction of 2^31, half a frame.
  stepFraction_ = static_cast<uint32_t>((static_cast<uint64_t>(inRate_ % outRate_) << 32) /
                                        static_cast<uint64_t>(outRate_));
  table_.reset();
  buffer_.clear();
  if (!passThrough()) {
    buffer_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.0f);
    table_ = tables ? tables->table(inRate_, outRate_) : makeTable(cutoffOf(inRate_, outRate_));
  }
  reset();
}

void Resampler::reset() {
  position_ = 0;
  fraction_ = 0;
  ended_ = false;
  if (passThrough()) return;
  // The frames before the input's start are silence.
  bufferStart_ = -(kHalfTaps - 1);
  // These silent frames count as already buffered, so the filter at position 0 starts reading at
  // the buffer's first frame.
  bufferFrames_ = kHalfTaps - 1;
  std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

int64_t Resampler::outputFrames(int64_t inFrames, int inRate, int outRate) {
  inRate = std::max(inRate, 1);
  outRate = std::max(outRate, 1);
  // Rounds up: 100 frames from 44100 to 48000 Hz are 108.8, so 109.
  return (inFrames * outRate + inRate - 1) / inRate;
}

void Resampler::interpolate(float* out) const {
  constexpr int kShift = 32 - kPhaseBits;
  // The top kPhaseBits bits choose the row and the bits below them say how far to blend towards
  // the next.
  const uint32_t phase = fraction_ >> kShift;
  const float t = static_cast<float>(fraction_ & ((1u << kShift) - 1)) /
                  static_cast<float>(1u << kShift);
  const float* a = table_->data() + static_cast<size_t>(phase) * kTaps;
  const float* b = a + kTaps;
  const float* in =
      buffer_.data() + static_cast<size_t>(position_ - kHalfTaps + 1 - bufferStart_) * 2;
  float left = 0.0f, right = 0.0f;
  for (int k = 0; k < kTaps; ++k) {
    const float w = a[k] + t * (b[k] - a[k]);
    left += w * in[2 * k];
    right += w * in[2 * k + 1];
  }
  out[0] = left;
  out[1] = right;
}

}  // namespace tavrin
