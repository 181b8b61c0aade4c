// The window icon: a snowflake on a night-blue tile, drawn by code at any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

// size × size pixels 0xAARRGGBB, rows top-down, transparent around the rounded tile.
std::vector<uint32_t> makeWindowIcon(int size);

// The same design as a scalable SVG document.
std::string windowIconSvg();

}  // namespace tavrin
