// Sound helpers shared by the sound recipes and the movie's soundtrack.
#pragma once

#include <vector>

#include "art/sound_synth.h"

namespace tavrin::demo {

using namespace tavrin::art;

// The first bars of the theme on a music box, mono.
std::vector<float> musicBox(float rate, float seconds);

}  // namespace tavrin::demo
