// A small real movie for tests, made once per test program by ffmpeg.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin::testing {

// The bytes of an MPEG-1 program stream: 160×120, one second of a test picture with a tone.
// Empty when ffmpeg could not make it.
const std::vector<uint8_t>& mpegMovie();

}  // namespace tavrin::testing
