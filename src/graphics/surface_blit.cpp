// The blit family: clipping, the exact integer blends row by row, rectangles, the wedge, the stretch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/application.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin {

namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kAlpha = 0xFF000000u;

Surface* target(Surface* dst) {
  if (dst) return dst;
  return app && app->display ? app->display->backBuffer : nullptr;
}

int capLevel(int level) { return std::min(level, 255); }

bool isKey(uint32_t p, uint32_t key) { return ((p ^ key) & kRgb) == 0; }

// --- one channel, one pixel ---------------------------------------------------------------------
// b + trunc((a − b) × l / 256), written without a signed division: 256b + (a − b)l is never
// negative, and adding 255 when a < b turns its floor into the truncation toward zero of the
// formula. Every term fits 16 bits for l up to 256, which is what the vector rows rely on.
inline uint32_t mixChannel(uint32_t a, uint32_t b, uint32_t l) {
  return (b * (256 - l) + a * l + (a < b ? 255 : 0)) >> 8;
}

// The colour channels of a mixed toward b by l; the alpha byte comes from keep.
inline uint32_t mixPixel(uint32_t a, uint32_t b, uint32_t l, uint32_t keep) {
  return (keep & kAlpha) | mixChannel(a & 0xFF, b & 0xFF, l) |
         mixChannel((a >> 8) & 0xFF, (b >> 8) & 0xFF, l) << 8 |
         mixChannel((a >> 16) & 0xFF, (b >> 16) & 0xFF, l) << 16;
}

inline uint32_t alphaFactor(uint32_t p) {
  uint32_t a = p >> 24;
  return a + (a >> 7);
}

// --- rows: n pixels each; the tails and machines without SSE2 take the pixel forms above ---------

#if defined(__SSE2__)
// Four pixels of a mixed toward b, channel by channel in 16-bit lanes, by the per-lane levels
// lLo (pixels 0, 1) and lHi (pixels 2, 3). The alpha lanes are computed too and dropped later.
inline __m128i mix4(__m128i a, __m128i b, __m128i lLo, __m128i lHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
  __m128i bLo = _mm_unpacklo_epi8(b, zero), bHi = _mm_unpackhi_epi8(b, zero);
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(aLo, lLo),
                             _mm_mullo_epi16(bLo, _mm_sub_epi16(full, lLo)));
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(aHi, lHi),
                             _mm_mullo_epi16(bHi, _mm_sub_epi16(full, lHi)));
  lo = _mm_add_epi16(lo, _mm_srli_epi16(_mm_cmpgt_epi16(bLo, aLo), 8));
  hi = _mm_add_epi16(hi, _mm_srli_epi16(_mm_cmpgt_epi16(bHi, aHi), 8));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

inline __m128i load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The colour of mixed with the alpha byte of keep.
inline __m128i withAlphaOf(__m128i mixed, __m128i keep) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  return _mm_or_si128(_mm_andnot_si128(alpha, mixed), _mm_and_si128(alpha, keep));
}

// All ones in the pixels of s that are the key.
inline __m128i keyMask(__m128i s, __m128i key) {
  return _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(static_cast<int>(kRgb))), key);
}

inline __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}
#endif

void keyedRow(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(static_cast<int>(key & kRgb));
  for (; j + 4 <= n; j += 4) {
    __m128i sv = load4(s + j);
    store4(d + j, select(keyMask(sv, k), load4(d + j), sv));
  }
#endif
  for (; j < n; ++j)
    if (!isKey(s[j], key)) d[j] = s[j];
}

void alphaRow(uint32_t* d, const uint32_t* s, int n) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; j + 4 <= n; j += 4) {
    __m128i sv = load4(s + j), dv = load4(d + j);
    // Each pixel's alpha in all four of its lanes, then f = a + (a >> 7).
    __m128i aLo = _mm_unpacklo_epi8(sv, zero), aHi = _mm_unpackhi_epi8(sv, zero);
    aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(aLo, 0xFF), 0xFF);
    aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(aHi, 0xFF), 0xFF);
    __m128i fLo = _mm_add_epi16(aLo, _mm_srli_epi16(aLo, 7));
    __m128i fHi = _mm_add_epi16(aHi, _mm_srli_epi16(aHi, 7));
    store4(d + j, withAlphaOf(mix4(sv, dv, fLo, fHi), dv));
  }
#endif
  for (; j < n; ++j) d[j] = mixPixel(s[j], d[j], alphaFactor(s[j]), d[j]);
}

void negativeRow(uint32_t* d, const uint32_t* s, int n) {
  for (int j = 0; j < n; ++j) d[j] = (d[j] & kAlpha) | (~s[j] & kRgb);
}

// d = s mixed toward b (b = null: toward d itself, or toward the fixed colour), skipping the
// key's pixels when keyed.
struct MixSpec {
  int level = 0;
  const uint32_t* other = nullptr;  // second picture, same index as the source
  bool towardColor = false;
  uint32_t color = 0;
  bool keyed = false;
  uint32_t key = 0;
};

void mixRow(uint32_t* d, const uint32_t* s, const uint32_t* o, int n, const MixSpec& m) {
  const uint32_t l = static_cast<uint32_t>(m.level);
  int j = 0;
#if defined(__SSE2__)
  const __m128i lv = _mm_set1_epi16(static_cast<short>(l));
  const __m128i colour = _mm_set1_epi32(static_cast<int>(m.color));
  const __m128i k = _mm_set1_epi32(static_cast<int>(m.key & kRgb));
  for (; j + 4 <= n; j += 4) {
    __m128i sv = load4(s + j), dv = load4(d + j);
    __m128i bv = o ? load4(o + j) : m.towardColor ? colour : dv;
    __m128i out = withAlphaOf(mix4(sv, bv, lv, lv), dv);
    if (m.keyed) out = select(keyMask(sv, k), dv, out);
    store4(d + j, out);
  }
#endif
  for (; j < n; ++j) {
    if (m.keyed && isKey(s[j], m.key)) continue;
    uint32_t b = o ? o[j] : m.towardColor ? m.color : d[j];
    d[j] = mixPixel(s[j], b, l, d[j]);
  }
}

// --- placement --------------------------------------------------------------------------------

// Where a source placed at (x, y) meets the destination, in memory rows (bottom-up): source row i
// goes to destination row i + rowOffset, source column j to destination column x + j.
struct Placement {
  int64_t rowBegin = 0, rowEnd = 0;
  int64_t colBegin = 0, colEnd = 0;
  int64_t rowOffset = 0;
  bool empty() const { return rowBegin >= rowEnd || colBegin >= colEnd; }
};

Placement place(const Surface& s, int x, int y, const Surface& d) {
  Placement p;
  p.rowOffset = int64_t{d.height} - s.height - y;
  p.rowBegin = std::max<int64_t>(0, -p.rowOffset);
  p.rowEnd = std::min<int64_t>(s.height, d.height - p.rowOffset);
  p.colBegin = std::max<int64_t>(0, -int64_t{x});
  p.colEnd = std::min<int64_t>(s.width, int64_t{d.width} - x);
  return p;
}

// Runs row(destination, source, count, source index) over every clipped row, bottom row first.
template <typename Row>
void eachRow(const Surface& s, int x, int y, Surface& d, Row row) {
  Placement p = place(s, x, y, d);
  if (p.empty()) return;
  int n = static_cast<int>(p.colEnd - p.colBegin);
  for (int64_t i = p.rowBegin; i < p.rowEnd; ++i) {
    int64_t si = i * s.width + p.colBegin;
    row(d.bits + (i + p.rowOffset) * d.width + x + p.colBegin, s.bits + si, n, si);
  }
}

// A rectangle of the source in memory terms: rows [rowBegin, rowEnd) counted from the
// rectangle's bottom row, source memory row = i + sourceRow0, destination row = i + rowOffset;
// columns j from the rectangle's left edge.
struct RectPlacement {
  int64_t rowBegin = 0, rowEnd = 0;
  int64_t colBegin = 0, colEnd = 0;
  int64_t rowOffset = 0;
  int64_t sourceRow0 = 0;
  bool empty() const { return rowBegin >= rowEnd || colBegin >= colEnd; }
};

RectPlacement placeRect(const Surface& s, int x, int y, const Rect& r, const Surface& d) {
  RectPlacement p;
  int64_t rw = int64_t{r.right} - r.left, rh = int64_t{r.bottom} - r.top;
  if (rw <= 0 || rh <= 0) return p;
  p.rowOffset = int64_t{d.height} - rh - y;
  p.sourceRow0 = int64_t{s.height} - r.bottom;
  // The parts outside the source are left out where they are; the rest keeps its position.
  p.rowBegin = std::max({int64_t{0}, -p.sourceRow0, -p.rowOffset});
  p.rowEnd = std::min({rh, int64_t{r.bottom}, d.height - p.rowOffset});
  p.colBegin = std::max({int64_t{0}, -int64_t{r.left}, -int64_t{x}});
  p.colEnd = std::min({rw, int64_t{s.width} - r.left, int64_t{d.width} - x});
  return p;
}

// Whole rows copied; a surface copied onto itself reads each row before it is overwritten.
template <typename Row>
void copyRows(Surface& d, const Surface& s, int64_t rowBegin, int64_t rowEnd, int64_t rowShift,
              Row row) {
  bool upward = &d == &s && rowShift > 0;
  for (int64_t k = rowBegin; k < rowEnd; ++k) {
    int64_t i = upward ? rowEnd - 1 - (k - rowBegin) : k;
    row(i);
  }
}

}  // namespace

void Surface::Blit(int x, int y, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  Placement p = place(*this, x, y, *d);
  if (p.empty()) return;
  size_t bytes = static_cast<size_t>(p.colEnd - p.colBegin) * 4;
  copyRows(*d, *this, p.rowBegin, p.rowEnd, p.rowOffset, [&](int64_t i) {
    std::memmove(d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
                 bits + i * width + p.colBegin, bytes);
  });
}

void Surface::BlitKeyed(int x, int y, uint32_t key, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d, [key](uint32_t* dr, const uint32_t* sr, int n, int64_t) {
      keyedRow(dr, sr, n, key);
    });
}

void Surface::BlitAlpha(int x, int y, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d,
            [](uint32_t* dr, const uint32_t* sr, int n, int64_t) { alphaRow(dr, sr, n); });
}

void Surface::BlitNegative(int x, int y, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d,
            [](uint32_t* dr, const uint32_t* sr, int n, int64_t) { negativeRow(dr, sr, n); });
}

void Surface::BlitCrossfade(int x, int y, int level, Surface* other, Surface* dst) {
  Surface* d = target(dst);
  if (!d || !other || other->width != width || other->height != height) return;
  MixSpec m;
  m.level = capLevel(level);
  eachRow(*this, x, y, *d, [&](uint32_t* dr, const uint32_t* sr, int n, int64_t si) {
    mixRow(dr, sr, other->bits + si, n, m);
  });
}

void Surface::BlitFadeColor(int x, int y, int level, uint32_t color, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  MixSpec m;
  m.level = capLevel(level);
  m.towardColor = true;
  m.color = color & kRgb;
  eachRow(*this, x, y, *d, [&](uint32_t* dr, const uint32_t* sr, int n, int64_t) {
    mixRow(dr, sr, nullptr, n, m);
  });
}

void Surface::BlitCrossfadeKeyed(int x, int y, int level, uint32_t key, Surface* other,
                                 Surface* dst) {
  Surface* d = target(dst);
  if (!d || !other || other->width != width || other->height != height) return;
  MixSpec m;
  m.level = capLevel(level);
  m.keyed = true;
  m.key = key;
  eachRow(*this, x, y, *d, [&](uint32_t* dr, const uint32_t* sr, int n, int64_t si) {
    mixRow(dr, sr, other->bits + si, n, m);
  });
}

void Surface::BlitBlendKeyed(int x, int y, int level, uint32_t key, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  MixSpec m;
  m.level = capLevel(level);
  m.keyed = true;
  m.key = key;
  eachRow(*this, x, y, *d, [&](uint32_t* dr, const uint32_t* sr, int n, int64_t) {
    mixRow(dr, sr, nullptr, n, m);
  });
}

void Surface::BlitRect(int x, int y, const Rect& rect, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  RectPlacement p = placeRect(*this, x, y, rect, *d);
  if (p.empty()) return;
  size_t bytes = static_cast<size_t>(p.colEnd - p.colBegin) * 4;
  copyRows(*d, *this, p.rowBegin, p.rowEnd, p.rowOffset - p.sourceRow0, [&](int64_t i) {
    std::memmove(d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
                 bits + (i + p.sourceRow0) * width + rect.left + p.colBegin, bytes);
  });
}

void Surface::BlitRectKeyed(int x, int y, uint32_t key, const Rect& rect, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  RectPlacement p = placeRect(*this, x, y, rect, *d);
  if (p.empty()) return;
  int n = static_cast<int>(p.colEnd - p.colBegin);
  for (int64_t i = p.rowBegin; i < p.rowEnd; ++i)
    keyedRow(d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
             bits + (i + p.sourceRow0) * width + rect.left + p.colBegin, n, key);
}

void Surface::BlitWedge(int x, int y, int step, int steps, Surface* dst) {
  Surface* d = target(dst);
  if (!d || steps == 0 || !app) return;
  const int cx = app->clientWidth / 2, cy = app->clientHeight / 2;
  const int radius = static_cast<int>(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy) * 1.1);
  constexpr float kTwoPi = 6.2831855f;
  auto point = [&](int k, int64_t& px, int64_t& py) {
    float a = static_cast<float>(k) * kTwoPi / static_cast<float>(steps);
    px = cx + static_cast<int64_t>(radius * std::sin(static_cast<double>(a)));
    py = cy - static_cast<int64_t>(radius * std::cos(static_cast<double>(a)));
  };
  // The triangle in doubled coordinates, so that pixel centres (c + ½, r + ½) are integers.
  int64_t vx[3] = {cx, 0, 0}, vy[3] = {cy, 0, 0};
  point(step, vx[1], vy[1]);
  point(step + 1, vx[2], vy[2]);
  int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vy[1] - vy[0]) * (vx[2] - vx[0]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(vx[1], vx[2]);
    std::swap(vy[1], vy[2]);
  }
  for (int k = 0; k < 3; ++k) {
    vx[k] *= 2;
    vy[k] *= 2;
  }

  // One fill rule for every edge: a pixel centre inside, or on an edge that owns its line. Of
  // two triangles sharing an edge, each runs it in the other direction, and exactly one of the
  // two directions owns it; so neighbouring wedges neither overlap nor leave a gap.
  struct Edge {
    int64_t dx, dy, x0, y0;
    bool ownsLine;
  } e[3];
  for (int k = 0; k < 3; ++k) {
    int n = (k + 1) % 3;
    e[k] = {vx[n] - vx[k], vy[n] - vy[k], vx[k], vy[k], false};
    e[k].ownsLine = e[k].dy > 0 || (e[k].dy == 0 && e[k].dx < 0);
  }
  auto inside = [&](int64_t px2, int64_t py2) {
    for (const Edge& g : e) {
      int64_t v = g.dx * (py2 - g.y0) - g.dy * (px2 - g.x0);
      if (v < 0 || (v == 0 && !g.ownsLine)) return false;
    }
    return true;
  };

  // Destination pixels covered by both the source and the triangle's bounds.
  int64_t minX = std::min({vx[0], vx[1], vx[2]}) / 2 - 1, maxX = std::max({vx[0], vx[1], vx[2]}) / 2 + 1;
  int64_t minY = std::min({vy[0], vy[1], vy[2]}) / 2 - 1, maxY = std::max({vy[0], vy[1], vy[2]}) / 2 + 1;
  int64_t c0 = std::max({int64_t{0}, int64_t{x}, minX});
  int64_t c1 = std::min({int64_t{d->width}, int64_t{x} + width, maxX + 1});
  int64_t r0 = std::max({int64_t{0}, int64_t{y}, minY});
  int64_t r1 = std::min({int64_t{d->height}, int64_t{y} + height, maxY + 1});
  for (int64_t r = r0; r < r1; ++r) {
    // A triangle meets a row in one run of pixels.
    int64_t c = c0;
    while (c < c1 && !inside(2 * c + 1, 2 * r + 1)) ++c;
    int64_t end = c;
    while (end < c1 && inside(2 * end + 1, 2 * r + 1)) ++end;
    if (end == c) continue;
    const uint32_t* from = bits + (height - 1 - (r - y)) * width + (c - x);
    std::memmove(d->bits + (d->height - 1 - r) * d->width + c, from,
                 static_cast<size_t>(end - c) * 4);
  }
}

void Surface::StretchBlit(Surface* dst) {
  Surface* d = target(dst);
  if (!d || width == 0 || d->width == 0) return;
  for (int64_t r = 0; r < d->height; ++r) {
    int64_t sr = r * height / d->height;
    const uint32_t* from = bits + (height - 1 - sr) * width;
    uint32_t* to = d->bits + (d->height - 1 - r) * d->width;
    for (int64_t c = 0; c < d->width; ++c) to[c] = from[c * width / d->width];
  }
}

}  // namespace tavrin
