// The row loops written once over a vector unit's few operations; included by one file per unit.
//
// Everything here has internal linkage: each including file compiles it for its own unit, and
// no copy built for a wider unit may stand in for another's.
#pragma once

#include <cstdint>

#include "graphics/blend_rows.h"

namespace tavrin::blend {
namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kAlphaByte = 0xFF000000u;

inline bool isKey(uint32_t p, uint32_t key) { return ((p ^ key) & kRgb) == 0; }

// b + trunc((a − b) × l / 256) for one channel, l in 0..256, written without a signed division:
// 256b + (a − b)l is never negative, and adding 255 when a < b turns its floor into the
// truncation toward zero.
inline uint32_t mixChannel(uint32_t a, uint32_t b, uint32_t l) {
  return (b * (256 - l) + a * l + (a < b ? 255 : 0)) >> 8;
}

// The colour channels of a mixed toward b by l, with the alpha byte of keep.
inline uint32_t mixPixel(uint32_t a, uint32_t b, uint32_t l, uint32_t keep) {
  return (keep & kAlphaByte) | mixChannel(a & 0xFF, b & 0xFF, l) |
         mixChannel((a >> 8) & 0xFF, (b >> 8) & 0xFF, l) << 8 |
         mixChannel((a >> 16) & 0xFF, (b >> 16) & 0xFF, l) << 16;
}

inline uint32_t alphaLevel(uint32_t p) {
  uint32_t a = p >> 24;
  return a + (a >> 7);
}

inline void keyedPixels(uint32_t* d, const uint32_t* s, int from, int n, uint32_t key) {
  for (int j = from; j < n; ++j)
    if (!isKey(s[j], key)) d[j] = s[j];
}

inline void alphaPixels(uint32_t* d, const uint32_t* s, int from, int n) {
  for (int j = from; j < n; ++j) d[j] = mixPixel(s[j], d[j], alphaLevel(s[j]), d[j]);
}

inline void mixPixels(uint32_t* d, const uint32_t* s, const uint32_t* o, int from, int n,
                      const Mix& m) {
  for (int j = from; j < n; ++j) {
    if (m.keyed && isKey(s[j], m.key)) continue;
    uint32_t b = m.toward == Toward::Other ? o[j] : m.toward == Toward::Color ? m.color : d[j];
    d[j] = mixPixel(s[j], b, m.level, d[j]);
  }
}

// --- vector forms over a unit U: U::N pixels per register
// -----------------------------------------
//
// With p = a − b where a > b and n = b − a where b > a (one of them 0 in each channel), the mix is
// b − floor(n·l / 256) + floor(p·l / 256): both floors are the truncation of the formula. Each
// floor is one unsigned high multiply in 16-bit lanes, blue and red in one register, green in
// another; the alpha lanes are left at 0, so the result keeps b's alpha byte.

// floor(x·l / 256) for the three colour bytes of x; level holds l·256 in every 16-bit lane.
template <typename U>
inline typename U::V scaleColours(typename U::V x, typename U::V level) {
  auto blueRed = U::and_(x, U::set1(0x00FF00FFu));
  auto green = U::and_(U::template srl32<8>(x), U::set1(0x000000FFu));
  return U::or_(U::mulhi16(blueRed, level), U::template sll32<8>(U::mulhi16(green, level)));
}

// The same for a level per pixel of up to 256, which does not fit 16 bits as l·256: x·2 times l·128
// is the same product. level holds l·128 in both 16-bit lanes of each pixel.
template <typename U>
inline typename U::V scaleColoursWide(typename U::V x, typename U::V level) {
  auto blueRed = U::and_(U::template sll32<1>(x), U::set1(0x01FE01FEu));
  auto green = U::and_(U::template srl32<7>(x), U::set1(0x000001FEu));
  return U::or_(U::mulhi16(blueRed, level), U::template sll32<8>(U::mulhi16(green, level)));
}

template <typename U>
inline typename U::V isKeyMask(typename U::V s, typename U::V key) {
  return U::cmpeq32(U::and_(s, U::set1(kRgb)), key);
}

template <typename U>
void keyedRowOf(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
  const auto k = U::set1(key & kRgb);
  int j = 0;
  for (; j + U::N <= n; j += U::N) {
    auto sv = U::load(s + j);
    U::store(d + j, U::select(isKeyMask<U>(sv, k), U::load(d + j), sv));
  }
  keyedPixels(d, s, j, n, key);
}

template <typename U>
void alphaRowOf(uint32_t* d, const uint32_t* s, int n) {
  int j = 0;
  for (; j + U::N <= n; j += U::N) {
    auto sv = U::load(s + j), dv = U::load(d + j);
    auto alpha = U::template srl32<24>(sv);
    auto l = U::add32(alpha, U::template srl32<7>(alpha));
    auto level = U::or_(U::template sll32<7>(l), U::template sll32<23>(l));
    auto up = scaleColoursWide<U>(U::subsu8(sv, dv), level);
    auto down = scaleColoursWide<U>(U::subsu8(dv, sv), level);
    U::store(d + j, U::add8(U::sub8(dv, down), up));
  }
  alphaPixels(d, s, j, n);
}

template <typename U, Toward toward, bool keyed>
void mixRowOf(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m) {
  const auto level = U::set1(m.level << 8 | m.level << 24);
  const auto colour = U::set1(m.color & kRgb);
  const auto key = U::set1(m.key & kRgb);
  const auto alphaBytes = U::set1(kAlphaByte);
  int j = 0;
  for (; j + U::N <= n; j += U::N) {
    auto sv = U::load(s + j), dv = U::load(d + j);
    auto bv = toward == Toward::Other ? U::load(o + j) : toward == Toward::Color ? colour : dv;
    auto out = U::add8(U::sub8(bv, scaleColours<U>(U::subsu8(bv, sv), level)),
                       scaleColours<U>(U::subsu8(sv, bv), level));
    if (toward != Toward::Destination) out = U::select(alphaBytes, dv, out);
    if (keyed) out = U::select(isKeyMask<U>(sv, key), dv, out);
    U::store(d + j, out);
  }
  mixPixels(d, s, o, j, n, m);
}

template <typename U>
void mixRowFor(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const Mix& m) {
  switch (m.toward) {
    case Toward::Other:
      return m.keyed ? mixRowOf<U, Toward::Other, true>(d, s, o, n, m)
                     : mixRowOf<U, Toward::Other, false>(d, s, o, n, m);
    case Toward::Color:
      return m.keyed ? mixRowOf<U, Toward::Color, true>(d, s, o, n, m)
                     : mixRowOf<U, Toward::Color, false>(d, s, o, n, m);
    case Toward::Destination:
      return m.keyed ? mixRowOf<U, Toward::Destination, true>(d, s, o, n, m)
                     : mixRowOf<U, Toward::Destination, false>(d, s, o, n, m);
  }
}

}  // namespace
}  // namespace tavrin::blend
