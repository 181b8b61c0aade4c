// Arithmetic on numbers that come from files: results stop at the ends of the 32-bit range
// instead of overflowing, so that a settings or save file holding any value is still a game.
#pragma once

#include <cstdint>
#include <limits>

namespace tavrin {

constexpr int32_t saturate(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

constexpr int32_t saturatingAdd(int32_t a, int64_t b) {
  // Both parts of any sum here are 32-bit or a small product of one; 64 bits hold them.
  return saturate(static_cast<int64_t>(a) + b);
}

}  // namespace tavrin
