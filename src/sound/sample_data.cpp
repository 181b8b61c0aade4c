// Reading stored samples out as the float stereo the mix adds.
#include "sound/sample_data.h"

namespace tavrin {

// Both functions pick the vector that type names and treat channels as the stride. readStereo
// checks no bounds, so the caller keeps first + count within frames().
size_t SampleData::frames() const {
  const size_t count = type == Type::Int16 ? int16.size() : floats.size();
  return channels > 0 ? count / static_cast<size_t>(channels) : 0;
}

void SampleData::readStereo(size_t first, size_t count, float* out) const {
  constexpr float kScale = 1.0f / 32768.0f;
  const size_t step = static_cast<size_t>(channels);
  if (type == Type::Int16) {
    const int16_t* in = int16.data() + first * step;
    for (size_t i = 0; i < count; ++i, in += step) {
      out[2 * i] = static_cast<float>(in[0]) * kScale;
      // With one channel step - 1 is 0, so the same sample goes to both sides; with two it is 1,
      // the right one.
      out[2 * i + 1] = static_cast<float>(in[step - 1]) * kScale;
    }
  } else {
    const float* in = floats.data() + first * step;
    for (size_t i = 0; i < count; ++i, in += step) {
      out[2 * i] = in[0];
      out[2 * i + 1] = in[step - 1];
    }
  }
}

}  // namespace tavrin
