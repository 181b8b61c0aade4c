// The blit family: clipping, the exact blends row by row, rectangles, the wedge, the stretch.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/blend_rows.h"
#include "graphics/surface.h"

namespace tavrin {

namespace {

constexpr uint32_t kRgb = 0x00FFFFFFu;
constexpr uint32_t kAlpha = 0xFF000000u;

// Levels below 0 are not used by any caller; they count as 0.
int capLevel(int level) { return std::clamp(level, 0, 255); }

void negativeRow(uint32_t* d, const uint32_t* s, int n) {
  for (int j = 0; j < n; ++j) d[j] = (d[j] & kAlpha) | (~s[j] & kRgb);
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

// A row of pixels from s to d. Rows of two surfaces never overlap and take memcpy (memmove is a
// byte loop under the address sanitizer, which the fuzzers run); only a surface copied onto
// itself needs memmove.
void copyPixels(const Surface& d, const Surface& s, uint32_t* to, const uint32_t* from,
                size_t bytes) {
  if (&d == &s)
    std::memmove(to, from, bytes);
  else
    std::memcpy(to, from, bytes);
}

// Whole rows copied; a surface copied onto itself reads each row before it is overwritten.
template <typename Row>
void copyRows(Surface& d, const Surface& s, int64_t rowBegin, int64_t rowEnd, int64_t rowShift,
              Row row) {
  bool topFirst = &d == &s && rowShift > 0;
  for (int64_t k = rowBegin; k < rowEnd; ++k) {
    int64_t i = topFirst ? rowEnd - 1 - (k - rowBegin) : k;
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
    copyPixels(*d, *this, d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
               bits + i * width + p.colBegin, bytes);
  });
}

void Surface::BlitKeyed(int x, int y, uint32_t key, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d, [key](uint32_t* dr, const uint32_t* sr, int n, int64_t) {
      blend::keyedRow(blend::best(), dr, sr, n, key);
    });
}

void Surface::BlitAlpha(int x, int y, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d, [](uint32_t* dr, const uint32_t* sr, int n, int64_t) {
      blend::alphaRow(blend::best(), dr, sr, n);
    });
}

void Surface::BlitNegative(int x, int y, Surface* dst) {
  if (Surface* d = target(dst))
    eachRow(*this, x, y, *d,
            [](uint32_t* dr, const uint32_t* sr, int n, int64_t) { negativeRow(dr, sr, n); });
}

namespace {

// The mixing blits: the source toward m's second colour; `other` must match the source's size.
// The destination is the one the blit resolved: none draws nothing.
void mixInto(const Surface& s, int x, int y, const blend::Mix& m, const Surface* other,
             Surface* d) {
  if (!d) return;
  if (m.toward == blend::Toward::Other &&
      (!other || other->width != s.width || other->height != s.height))
    return;
  const blend::Isa isa = blend::best();
  eachRow(s, x, y, *d, [&](uint32_t* dr, const uint32_t* sr, int n, int64_t si) {
    blend::mixRow(isa, dr, sr, other ? other->bits + si : nullptr, n, m);
  });
}

blend::Mix mixOf(int level, blend::Toward toward) {
  blend::Mix m;
  m.level = static_cast<uint32_t>(capLevel(level));
  m.toward = toward;
  return m;
}

}  // namespace

void Surface::BlitCrossfade(int x, int y, int level, Surface* other, Surface* dst) {
  mixInto(*this, x, y, mixOf(level, blend::Toward::Other), other, target(dst));
}

void Surface::BlitFadeColor(int x, int y, int level, uint32_t color, Surface* dst) {
  blend::Mix m = mixOf(level, blend::Toward::Color);
  m.color = color & kRgb;
  mixInto(*this, x, y, m, nullptr, target(dst));
}

void Surface::BlitCrossfadeKeyed(int x, int y, int level, uint32_t key, Surface* other,
                                 Surface* dst) {
  blend::Mix m = mixOf(level, blend::Toward::Other);
  m.keyed = true;
  m.key = key;
  mixInto(*this, x, y, m, other, target(dst));
}

void Surface::BlitBlendKeyed(int x, int y, int level, uint32_t key, Surface* dst) {
  blend::Mix m = mixOf(level, blend::Toward::Destination);
  m.keyed = true;
  m.key = key;
  mixInto(*this, x, y, m, nullptr, target(dst));
}

void Surface::BlitRect(int x, int y, const Rect& rect, Surface* dst) {
  Surface* d = target(dst);
  if (!d) return;
  RectPlacement p = placeRect(*this, x, y, rect, *d);
  if (p.empty()) return;
  size_t bytes = static_cast<size_t>(p.colEnd - p.colBegin) * 4;
  copyRows(*d, *this, p.rowBegin, p.rowEnd, p.rowOffset - p.sourceRow0, [&](int64_t i) {
    copyPixels(*d, *this, d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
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
    blend::keyedRow(blend::best(), d->bits + (i + p.rowOffset) * d->width + x + p.colBegin,
                    bits + (i + p.sourceRow0) * width + rect.left + p.colBegin, n, key);
}

void Surface::BlitWedge(int x, int y, int step, int steps, Surface* dst) {
  Surface* d = target(dst);
  if (!d || steps == 0) return;
  const int cx = screen_ ? screen_->screenRect.right / 2 : d->width / 2;
  const int cy = screen_ ? screen_->screenRect.bottom / 2 : d->height / 2;
  const int radius = static_cast<int>(
      std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy) * 1.1);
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
  // two directions owns it; so neighbouring wedges neither overlap nor leave a gap. An edge owns
  // its line when it runs downward, or leftward along a row.
  //
  // On row r the edge from (x0, y0) by (dx, dy) has, at column c, the value
  //   dx·(2r + 1 − y0) − dy·(2c + 1 − x0) = v − 2dy·c,
  // so each edge bounds c from one side, and the row's run is solved exactly, edge by edge.
  auto floorDiv = [](int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
  };
  // Destination pixels covered by the source, within the triangle's rows.
  const int64_t c0 = std::max<int64_t>(0, x), c1 = std::min<int64_t>(d->width, int64_t{x} + width);
  int64_t r0 = std::max<int64_t>(0, y), r1 = std::min<int64_t>(d->height, int64_t{y} + height);
  r0 = std::max(r0, std::min({vy[0], vy[1], vy[2]}) / 2 - 1);
  r1 = std::min(r1, std::max({vy[0], vy[1], vy[2]}) / 2 + 2);
  if (r0 >= r1 || c0 >= c1) return;

  // An edge that has every pixel centre of the rows and columns drawn strictly on its inner side
  // bounds nothing there and is left out (its value is linear, so the four corners tell); one
  // that has them all strictly outside leaves nothing to draw. Each edge that is left bounds the
  // run on a row at floor(u / den) for a u that grows by the same amount from row to row: kept
  // as a quotient and a remainder, it is stepped without a division.
  struct Bound {
    bool upper;      // bounds the run's last column (a downward edge), else its first
    int64_t q, rem;  // floor(u / den) and u − q·den, on the current row
    int64_t qStep, remStep, den;
  };
  Bound bounds[3];
  int boundCount = 0;
  int64_t flatV[3], flatStep[3], flatDx[3];  // edges along a row: v on the current row
  int flatCount = 0;
  for (int k = 0; k < 3; ++k) {
    int n = (k + 1) % 3;
    int64_t dx = vx[n] - vx[k], dy = vy[n] - vy[k];
    auto value = [&](int64_t c, int64_t r) {
      return dx * (2 * r + 1 - vy[k]) - dy * (2 * c + 1 - vx[k]);
    };
    const int64_t corners[4] = {value(c0, r0), value(c1 - 1, r0), value(c0, r1 - 1),
                                value(c1 - 1, r1 - 1)};
    if (std::min({corners[0], corners[1], corners[2], corners[3]}) > 0) continue;
    if (std::max({corners[0], corners[1], corners[2], corners[3]}) < 0) return;
    int64_t v = dx * (2 * r0 + 1 - vy[k]) + dy * (vx[k] - 1);
    if (dy == 0) {
      flatV[flatCount] = v;
      flatStep[flatCount] = 2 * dx;
      flatDx[flatCount++] = dx;
      continue;
    }
    // v − 2dy·c ≥ 0 bounds c from above when dy > 0; v + 2|dy|·c > 0 from below when dy < 0.
    const int64_t sign = dy > 0 ? 1 : -1;
    Bound& b = bounds[boundCount++];
    b.upper = dy > 0;
    b.den = 2 * dy * sign;
    b.q = floorDiv(sign * v, b.den);
    b.rem = sign * v - b.q * b.den;
    b.qStep = floorDiv(sign * 2 * dx, b.den);
    b.remStep = sign * 2 * dx - b.qStep * b.den;
  }
  for (int64_t r = r0; r < r1; ++r) {
    int64_t lo = c0, hi = c1 - 1;
    for (int f = 0; f < flatCount; ++f) {
      if (flatV[f] < 0 || (flatV[f] == 0 && flatDx[f] >= 0)) hi = lo - 1;
      flatV[f] += flatStep[f];
    }
    for (int k = 0; k < boundCount; ++k) {
      Bound& b = bounds[k];
      if (b.upper)
        hi = std::min(hi, b.q);
      else
        lo = std::max(lo, b.q + 1);
      b.rem += b.remStep;
      const int64_t carry = b.rem >= b.den;
      b.rem -= carry * b.den;
      b.q += b.qStep + carry;
    }
    if (lo > hi) continue;
    const uint32_t* from = bits + (height - 1 - (r - y)) * width + (lo - x);
    copyPixels(*d, *this, d->bits + (d->height - 1 - r) * d->width + lo, from,
               static_cast<size_t>(hi - lo + 1) * 4);
  }
}

void Surface::StretchBlit(Surface* dst) {
  Surface* d = target(dst);
  if (!d || width == 0 || d->width == 0) return;
  // Column c takes c × ws / wd, stepped by quotient and remainder instead of a division a pixel.
  const int64_t step = width / d->width, rest = width % d->width;
  for (int64_t r = 0; r < d->height; ++r) {
    int64_t sr = r * height / d->height;
    const uint32_t* from = bits + (height - 1 - sr) * width;
    uint32_t* to = d->bits + (d->height - 1 - r) * d->width;
    int64_t sc = 0, carry = 0;
    for (int64_t c = 0; c < d->width; ++c) {
      to[c] = from[sc];
      sc += step;
      carry += rest;
      if (carry >= d->width) {
        carry -= d->width;
        ++sc;
      }
    }
  }
}

}  // namespace tavrin
