// A small real movie for tests, made once per test program by ffmpeg.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin::testing {

// The bytes of an MPEG-1 program stream: 160×120, one second of a test picture with a tone.
// Empty when ffmpeg could not make it.
const std::vector<uint8_t>& mpegMovie();
// The same of another size and length, made anew at each call.
std::vector<uint8_t> mpegMovie(int width, int height, double seconds);

}  // namespace tavrin::testing
