// Tiny fixture files written by the tests themselves: BMP, TGA, WAV and script files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::testing {

void put16(std::vector<uint8_t>& out, uint16_t v);
void put32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace tavrin::testing
