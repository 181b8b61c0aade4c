// Rectangles: left, top, right, bottom in top-down picture coordinates, right and bottom exclusive.
#pragma once

#include <cstdint>

namespace tavrin {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace tavrin
