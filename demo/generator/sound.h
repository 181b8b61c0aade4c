// Sound helpers shared by the sound recipes and the movie's soundtrack.
#pragma once

#include <string>
#include <vector>

namespace tavrin::demo {

// Writes interleaved float samples through libsndfile in the given format (SF_FORMAT_…).
bool writeSound(const std::string& path, const std::vector<float>& samples, int rate, int channels, int format);
// A mono sound as stereo, the right channel a few samples later for width.
std::vector<float> stereo(const std::vector<float>& mono, float spread);
// The first bars of the theme on a music box, mono.
std::vector<float> musicBox(float rate, float seconds);

}  // namespace tavrin::demo
