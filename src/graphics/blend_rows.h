// The inner loops of the keyed, alpha and mixing blits: one row of pixels, on the best vector unit.
#pragma once

#include <cstdint>

namespace tavrin::blend {

// Every form gives the same bytes; Scalar is the reference the vector forms are tested against.
enum class Isa : uint8_t { Scalar, Sse2, Avx2 };

bool available(Isa isa);
// The widest form this processor runs.
Isa best();

// The second colour a mixing row moves toward: a second picture, one fixed colour, or the
// destination itself.
enum class Toward : uint8_t { Other, Color, Destination };

struct Mix {
  uint32_t level = 0;  // 0..255
  Toward toward = Toward::Destination;
  uint32_t color = 0;  // for Toward::Color, 0x00RRGGBB
  bool keyed = false;
  uint32_t key = 0;  // only the low 24 bits count
};

// n pixels each; d is written, s (and o) read. The alpha byte of d is never changed by the
// mixing rows; the keyed copy moves whole pixels.
void keyedRow(Isa isa, uint32_t* d, const uint32_t* s, int n, uint32_t key);
void alphaRow(Isa isa, uint32_t* d, const uint32_t* s, int n);
void mixRow(Isa isa, uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m);

}  // namespace tavrin::blend
