// A small sound synthesiser for the games' sounds: filters, bells, a room, and the system sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/raster.h"

namespace tavrin::art {

// A second-order filter (the usual biquad forms).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad bandpass(float rate, float freq, float q);
  static Biquad lowpass(float rate, float freq, float q = 0.707f);
  static Biquad highpass(float rate, float freq, float q = 0.707f);
  // Takes another filter's coefficients and keeps this one's state, for sweeping filters.
  void retune(const Biquad& f);
  float operator()(float x);
};

inline float noise(Random& r) { return r.uniform(-1, 1); }

// A bell: inharmonic partials that die away, the higher ones sooner; added into out at `at`
// seconds.
void bell(std::vector<float>& out, float rate, float at, float freq, float length, float gain);
// A small room: a few feedback delays and all-passes mixed under the dry sound.
std::vector<float> reverb(const std::vector<float>& dry, float rate, float wet, float tail = 0.8f);
void normalise(std::vector<float>& s, float peak);
void fadeEdges(std::vector<float>& s, float rate, float seconds = 0.01f);
// A sound made ready to write: normalised to `peak`, its edges faded over 5 ms against clicks.
std::vector<float> finished(std::vector<float> s, float rate, float peak);

// A page turned over: a rustle and a light flap.
std::vector<float> pageTurn(float rate, uint32_t seed);

// Encodes interleaved float samples with libsndfile in the given format (SF_FORMAT_…) and
// writes the file whole; false, with why on standard error, when either fails.
bool writeSound(const std::string& path, const std::vector<float>& samples, int rate, int channels, int format);
// A mono sound as stereo, the right channel a few samples later for width.
std::vector<float> stereo(const std::vector<float>& mono, float spread);

// The four sounds the system plays by name into <game>/Dat/Sud: Save.wav and Load.wav (two
// chimes), WinDel.wav (a soft puff) and Log.wav (a page turned), in the codecs a game may use.
// False when a file could not be written.
bool makeSystemSounds(const std::string& game);

}  // namespace tavrin::art
