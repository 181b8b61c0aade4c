// The painter: scanline fills of supersampled outlines, paints, blurs and file writers.
#include "art/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/file_replace.h"
#include "platform/png_writer.h"
#include "platform/sjis.h"
#include "platform/text_rasteriser.h"

namespace tavrin::art {
namespace {

// Paints vector outlines, gradients, text and noise onto a supersampled picture and saves the
// result. Shape helpers build point lists, the coverage scan turns them into a mask of sub-pixels,
// and a paint is asked for a colour at each covered one, which is laid over what is there. Colours
// stay premultiplied by alpha until the pixels are read out. Reading them first averages the
// sub-pixels in place, so drawing meant to have smooth edges has to come before it.
constexpr float kPi = 3.14159265f;

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Source-over for premultiplied colours: src already carries its alpha, so just dst is weighted.
// Half-opaque white over opaque black gives 0.5 + 0 * 0.5 = 0.5 in the colours and 0.5 + 1 * 0.5 =
// 1 in alpha.
Rgba over(const Rgba& src, const Rgba& dst) {
  float k = 1 - src.a;
  return {src.r + dst.r * k, src.g + dst.g * k, src.b + dst.b * k, src.a + dst.a * k};
}

// Needs at least one stop, in ascending order. Positions before the first or past the last take
// the end colours, so callers need not clamp t. Two stops at the same position make a hard edge:
// that position takes the earlier colour, anything just above it starts from the later one.
Rgba stopsAt(const std::vector<std::pair<float, Rgba>>& stops, float t) {
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      float span = stops[i].first - stops[i - 1].first;
      float u = span > 0 ? (t - stops[i - 1].first) / span : 0;
      // A quarter of the way between two stops gives 0.0625 * 2.5 = 0.156, so colours ease out of
      // and into the stops.
      u = u * u * (3 - 2 * u);  // smooth between stops
      return mix(stops[i - 1].second, stops[i].second, u);
    }
  }
  return stops.back().second;
}

// Shoelace sum. With y pointing down, a positive area means the points run clockwise on the
// screen, as those of rect() and ellipse() do for positive sizes.
float signedArea(const Path& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& u = p[i];
    const Point& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Gives a path the positive direction, so that overlapping parts add to the winding number in
// coverage() instead of cancelling into a hole.
Path oriented(Path p) {
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

// Catmull-Rom spline between p1 (t = 0) and p2 (t = 1); p0 and p3 just shape the tangents, so the
// curve passes through the given points.
Point catmull(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// Unsigned arithmetic lets the products wrap and makes negative coordinates valid. The same
// position and seed give the same value, which keeps the noise repeatable.
uint32_t hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

uint32_t straight(const Rgba& c) {
  if (c.a <= 0.0001f) return 0;
  auto ch = [&](float v) { return static_cast<uint32_t>(std::lround(clamp01(v / c.a) * 255)); };
  uint32_t a = static_cast<uint32_t>(std::lround(clamp01(c.a) * 255));
  return (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFileReplacing(path, bytes.data(), bytes.size());
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

Rgba rgb(uint32_t hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f * alpha,
          static_cast<float>((hex >> 8) & 0xFF) / 255.0f * alpha,
          static_cast<float>(hex & 0xFF) / 255.0f * alpha, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Fades a premultiplied colour, which takes all four channels; scaling alpha alone would brighten
// it.
Rgba scaled(const Rgba& c, float alpha) { return {c.r * alpha, c.g * alpha, c.b * alpha, c.a * alpha}; }

Paint solid(const Rgba& c) {
  return [c](float, float) { return c; };
}

Paint linear(Point from, Point to, const std::vector<std::pair<float, Rgba>>& stops) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float len2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    float t = len2 > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / len2 : 0;
    return stopsAt(stops, t);
  };
}

Paint radial(Point centre, float radius, const std::vector<std::pair<float, Rgba>>& stops) {
  return [=](float x, float y) {
    float d = std::hypot(x - centre.x, y - centre.y) / radius;
    return stopsAt(stops, d);
  };
}

Path ellipse(float cx, float cy, float rx, float ry, int segments) {
  Path p;
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

Path rect(float x, float y, float w, float h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

Path roundRect(float x, float y, float w, float h, float r) {
  Path p;
  const Point corners[] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= 8; ++i) {
      float a = kPi / 2 * static_cast<float>(c - 1) + kPi / 2 * static_cast<float>(i) / 8;
      p.push_back({corners[c].x + r * std::cos(a), corners[c].y + r * std::sin(a)});
    }
  }
  return p;
}

Path quadBezier(Point a, Point c, Point b, int segments) {
  Path p;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
    p.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
  return p;
}

Path cubicBezier(Point a, Point c1, Point c2, Point b, int segments) {
  Path p;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
    float k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
    p.push_back({k0 * a.x + k1 * c1.x + k2 * c2.x + k3 * b.x, k0 * a.y + k1 * c1.y + k2 * c2.y + k3 * b.y});
  }
  return p;
}

Path smoothClosed(const Path& pts, int perSegment) {
  Path out;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < perSegment; ++k)
      out.push_back(catmull(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n],
                            static_cast<float>(k) / static_cast<float>(perSegment)));
  return out;
}

Path smoothOpen(const Path& pts, int perSegment) {
  Path out;
  size_t n = pts.size();
  if (n < 2) return pts;
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < perSegment; ++k)
      out.push_back(catmull(pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(i + 2, n - 1)],
                            static_cast<float>(k) / static_cast<float>(perSegment)));
  out.push_back(pts.back());
  return out;
}

// Builds a line from a disc at each point and a quad between neighbours, which gives round caps
// and joins. The parts overlap, so they have to share one direction and be filled together: a
// translucent paint then covers the overlaps once. A single point makes a dot.
std::vector<Path> stroke(const Path& line, float width) {
  std::vector<Path> parts;
  float r = width / 2;
  // A width of 10 gives r = 5 and 30 sides; thin strokes keep at least 12, thick ones stop at 48.
  int segments = std::clamp(static_cast<int>(r * 6), 12, 48);
  for (size_t i = 0; i < line.size(); ++i) {
    parts.push_back(oriented(ellipse(line[i].x, line[i].y, r, r, segments)));
    if (i + 1 == line.size()) break;
    Point a = line[i], b = line[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Coincident points have no direction to divide by, and their discs already cover the spot.
    if (len < 1e-4f) continue;
    float nx = -dy / len * r, ny = dx / len * r;
    parts.push_back(oriented({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}));
  }
  return parts;
}

void append(Path& to, const Path& more) { to.insert(to.end(), more.begin(), more.end()); }

// Replaces each corner with a curve that has the corner as its control point. Neighbouring points
// must differ, since the side lengths are divisors.
Path roundedPolygon(const Path& c, float radius) {
  Path out;
  size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = c[(i + n - 1) % n];
    const Point& p = c[i];
    const Point& b = c[(i + 1) % n];
    float la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
    // Taking at most half of either side keeps two neighbouring curves from overlapping: a side of
    // 10 with radius 8 gives up 5 at each end.
    float r = std::min({radius, la / 2, lb / 2});
    Point s{p.x + (a.x - p.x) / la * r, p.y + (a.y - p.y) / la * r};
    Point e{p.x + (b.x - p.x) / lb * r, p.y + (b.y - p.y) / lb * r};
    append(out, quadBezier(s, p, e, 8));
  }
  return out;
}

Path moved(const Path& p, float dx, float dy) {
  Path out(p);
  for (Point& q : out) {
    q.x += dx;
    q.y += dy;
  }
  return out;
}

// Mirroring flips a path's direction, so the points are also reversed to restore it. The result
// starts at the mirror of p's last point, so a half outline ending on the axis can be joined to it
// by append().
Path mirroredX(const Path& p, float axis) {
  Path out(p.rbegin(), p.rend());
  for (Point& q : out) q.x = 2 * axis - q.x;
  return out;
}

std::vector<Path> snowCrystal(float cx, float cy, float radius, float width, float rotation) {
  std::vector<Path> parts;
  for (int k = 0; k < 6; ++k) {
    float a = rotation + kPi / 3 * static_cast<float>(k);
    float ux = std::cos(a), uy = std::sin(a);
    auto at = [&](float along, float side) {
      return Point{cx + ux * along - uy * side, cy + uy * along + ux * side};
    };
    for (const Path& p : stroke({at(0, 0), at(radius, 0)}, width)) parts.push_back(p);
    for (float f : {0.45f, 0.7f}) {
      float len = radius * (f < 0.5f ? 0.32f : 0.22f);
      for (float side : {1.0f, -1.0f})
        for (const Path& p : stroke({at(radius * f, 0), at(radius * f + len * 0.7f, side * len)}, width * 0.8f))
          parts.push_back(p);
    }
  }
  return parts;
}

Picture::Picture(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale), sw_(width * scale), sh_(height * scale),
      px_(static_cast<size_t>(sw_) * static_cast<size_t>(sh_)) {}

void Picture::fill(const Paint& paint) {
  for (int j = 0; j < sh_; ++j) {
    float y = (static_cast<float>(j) + 0.5f) / static_cast<float>(scale_);
    Rgba* row = px_.data() + static_cast<size_t>(j) * static_cast<size_t>(sw_);
    for (int i = 0; i < sw_; ++i) row[i] = over(paint((static_cast<float>(i) + 0.5f) / static_cast<float>(scale_), y), row[i]);
  }
}

Picture::Mask Picture::coverage(const std::vector<Path>& outlines) const {
  struct Edge {
    float y0, y1, x0, slope;
    int dir;
  };
  std::vector<Edge> edges;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const Path& p : outlines) {
    for (size_t i = 0; i < p.size(); ++i) {
      const float s = static_cast<float>(scale_);
      Point a{p[i].x * s, p[i].y * s};
      Point b{p[(i + 1) % p.size()].x * s, p[(i + 1) % p.size()].y * s};
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, a.y);
      if (a.y == b.y) continue;
      int dir = a.y < b.y ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  Mask m;
  if (edges.empty()) return m;
  m.x0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, sw_);
  m.y0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, sh_);
  int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, sw_);
  int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, sh_);
  m.w = x1 - m.x0;
  m.h = y1 - m.y0;
  if (m.w <= 0 || m.h <= 0) {
    m.w = m.h = 0;
    return m;
  }
  m.bits.assign(static_cast<size_t>(m.w) * static_cast<size_t>(m.h), 0);
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<const Edge*> active;
  std::vector<std::pair<float, int>> cross;
  size_t next = 0;
  for (int j = m.y0; j < y1; ++j) {
    float yc = static_cast<float>(j) + 0.5f;
    while (next < edges.size() && edges[next].y0 <= yc) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= yc; }),
                 active.end());
    cross.clear();
    for (const Edge* e : active)
      if (e->y0 <= yc && yc < e->y1) cross.push_back({e->x0 + (yc - e->y0) * e->slope, e->dir});
    std::sort(cross.begin(), cross.end());
    int winding = 0;
    uint8_t* row = m.bits.data() + static_cast<size_t>(j - m.y0) * static_cast<size_t>(m.w);
    for (size_t k = 0; k + 1 < cross.size(); ++k) {
      winding += cross[k].second;
      if (winding == 0) continue;
      int i0 = std::max(m.x0, static_cast<int>(std::ceil(cross[k].first - 0.5f)));
      int i1 = std::min(x1, static_cast<int>(std::ceil(cross[k + 1].first - 0.5f)));
      for (int i = i0; i < i1; ++i) row[i - m.x0] = 1;
    }
  }
  return m;
}

template <typename Visit>
void Picture::forCovered(const Mask& m, Visit visit) {
  for (int j = 0; j < m.h; ++j) {
    const uint8_t* row = m.bits.data() + static_cast<size_t>(j) * static_cast<size_t>(m.w);
    for (int i = 0; i < m.w; ++i)
      if (row[i]) visit(m.x0 + i, m.y0 + j);
  }
}

void Picture::fillShape(const std::vector<Path>& outlines, const Paint& paint) {
  Mask m = coverage(outlines);
  forCovered(m, [&](int i, int j) {
    size_t k = static_cast<size_t>(j) * static_cast<size_t>(sw_) + static_cast<size_t>(i);
    const float s = static_cast<float>(scale_);
    px_[k] = over(paint((static_cast<float>(i) + 0.5f) / s, (static_cast<float>(j) + 0.5f) / s), px_[k]);
  });
}

void Picture::fillClipped(const std::vector<Path>& outlines, const std::vector<Path>& clip,
                          const Paint& paint) {
  Mask m = coverage(outlines), inside = coverage(clip);
  forCovered(m, [&](int i, int j) {
    if (!inside.at(i, j)) return;
    size_t k = static_cast<size_t>(j) * static_cast<size_t>(sw_) + static_cast<size_t>(i);
    const float s = static_cast<float>(scale_);
    px_[k] = over(paint((static_cast<float>(i) + 0.5f) / s, (static_cast<float>(j) + 0.5f) / s), px_[k]);
  });
}

void Picture::strokeLine(const Path& line, float width, const Paint& paint) {
  fillShape(stroke(line, width), paint);
}

// Compares sizes in sub-pixels: a picture already resolved is silently skipped over one still
// supersampled, even when their widths and heights agree.
void Picture::drawOver(const Picture& other, float opacity) {
  if (other.sw_ != sw_ || other.sh_ != sh_) return;
  for (size_t k = 0; k < px_.size(); ++k) px_[k] = over(scaled(other.px_[k], opacity), px_[k]);
}

int Picture::textWidth(std::string_view utf8, int cell) {
  return TextRasteriser::measure(utf8ToSjis(utf8), cell / 2);
}

void Picture::text(TextRasteriser& font, std::string_view utf8, float x, float y, int cell,
                   const Paint& paint) {
  std::string sjis = utf8ToSjis(utf8);
  int half = cell * scale_ / 2;
  int w = TextRasteriser::measure(sjis, half) + 2, h = cell * scale_ + 2;
  std::vector<uint32_t> glyphs(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  Canvas canvas{glyphs.data(), w, h, false};
  font.draw(canvas, 0, 0, sjis, half, cell * scale_, "gothic", 0xFFFFFF);
  const float s = static_cast<float>(scale_);
  int ox = static_cast<int>(std::lround(x * s)), oy = static_cast<int>(std::lround(y * s));
  for (int j = 0; j < h; ++j) {
    int sj = oy + j;
    if (sj < 0 || sj >= sh_) continue;
    for (int i = 0; i < w; ++i) {
      int si = ox + i;
      if (si < 0 || si >= sw_ || !(glyphs[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] & 0xFF)) continue;
      size_t k = static_cast<size_t>(sj) * static_cast<size_t>(sw_) + static_cast<size_t>(si);
      px_[k] = over(paint((static_cast<float>(si) + 0.5f) / s, (static_cast<float>(sj) + 0.5f) / s), px_[k]);
    }
  }
}

void Picture::resolve() {
  if (scale_ == 1) return;
  std::vector<Rgba> out(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  float n = static_cast<float>(scale_ * scale_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgba s;
      for (int j = 0; j < scale_; ++j) {
        for (int i = 0; i < scale_; ++i) {
          const Rgba& c = px_[static_cast<size_t>(y * scale_ + j) * static_cast<size_t>(sw_) + static_cast<size_t>(x * scale_ + i)];
          s.r += c.r;
          s.g += c.g;
          s.b += c.b;
          s.a += c.a;
        }
      }
      out[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = {s.r / n, s.g / n, s.b / n, s.a / n};
    }
  }
  px_ = std::move(out);
  scale_ = 1;
  sw_ = width_;
  sh_ = height_;
}

void Picture::blur(float radius) {
  int r = std::max(1, static_cast<int>(radius * static_cast<float>(scale_) / 1.7f));
  std::vector<Rgba> line;
  auto pass = [&](int count, int length, auto index) {
    line.resize(static_cast<size_t>(length));
    for (int c = 0; c < count; ++c) {
      for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = px_[index(c, i)];
      Rgba sum;
      auto addTo = [](Rgba& s, const Rgba& v, float k) {
        s.r += v.r * k;
        s.g += v.g * k;
        s.b += v.b * k;
        s.a += v.a * k;
      };
      for (int i = -r; i <= r; ++i) addTo(sum, line[static_cast<size_t>(std::clamp(i, 0, length - 1))], 1);
      float n = 2.0f * static_cast<float>(r) + 1;
      for (int i = 0; i < length; ++i) {
        px_[index(c, i)] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        addTo(sum, line[static_cast<size_t>(std::clamp(i + r + 1, 0, length - 1))], 1);
        addTo(sum, line[static_cast<size_t>(std::clamp(i - r, 0, length - 1))], -1);
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    const size_t w = static_cast<size_t>(sw_);
    pass(sh_, sw_, [&](int row, int i) { return static_cast<size_t>(row) * w + static_cast<size_t>(i); });
    pass(sw_, sh_, [&](int col, int i) { return static_cast<size_t>(i) * w + static_cast<size_t>(col); });
  }
}

std::vector<uint32_t> Picture::pixels() {
  resolve();
  std::vector<uint32_t> out(px_.size());
  for (size_t k = 0; k < px_.size(); ++k) out[k] = straight(px_[k]);
  return out;
}

// For pictures without alpha: pixels under half covered become the key, the rest turn opaque with
// their alpha divided out. At scale 4, 8 opaque samples of 16 are enough to stay. The key is
// compared with a 24-bit colour, so its top byte should be zero.
std::vector<uint32_t> Picture::keyedPixels(uint32_t key) {
  resolve();
  std::vector<uint32_t> out(px_.size());
  for (size_t k = 0; k < px_.size(); ++k) {
    const Rgba& c = px_[k];
    if (c.a < 0.5f) {
      out[k] = key;
      continue;
    }
    uint32_t v = straight(c) & 0x00FFFFFF;
    // A visible pixel that happens to equal the key would vanish; flipping green's lowest bit
    // saves it, as 0x00FF00 becomes 0x00FE00.
    out[k] = v == key ? (v ^ 0x000100) : v;
  }
  return out;
}

float noise2(float x, float y, uint32_t seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  auto v = [&](int a, int b) { return static_cast<float>(hash(a, b, seed) & 0xFFFF) / 65535.0f; };
  float u = fx * fx * (3 - 2 * fx), w = fy * fy * (3 - 2 * fy);
  float top = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * u;
  float bottom = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * u;
  return top + (bottom - top) * w;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += noise2(x, y, seed + static_cast<uint32_t>(o * 101)) * amp;
    total += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / total;
}

// Xorshift generator: a state of zero would stay zero for good, so the seed must not be zero.
uint32_t Random::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Random::uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() & 0xFFFFFF) / 16777215.0f; }

bool writeBmp(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  put32(out, static_cast<uint32_t>(54 + stride * height));
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, static_cast<uint32_t>(stride * height));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int row = height - 1; row >= 0; --row) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
    }
    for (int k = width * 3; k < stride; ++k) out.push_back(0);
  }
  return writeBytes(path, out);
}

bool writeTga(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(out, static_cast<uint32_t>(width));
  put16(out, static_cast<uint32_t>(height));
  out.push_back(32);
  out.push_back(8);  // eight alpha bits, rows bottom-up
  for (int row = height - 1; row >= 0; --row) {
    for (int x = 0; x < width; ++x) put32(out, pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
  }
  return writeBytes(path, out);
}

bool writePreview(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height, bool withAlpha) {
  std::vector<uint32_t> shown(pixels);
  if (withAlpha) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t& p = shown[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        uint32_t check = ((x / 8 + y / 8) & 1) ? 0x707070 : 0x9A9A9A;
        float a = static_cast<float>(p >> 24) / 255.0f;
        uint32_t out = 0;
        for (int s = 0; s < 24; s += 8) {
          float c = static_cast<float>((p >> s) & 0xFF) * a + static_cast<float>((check >> s) & 0xFF) * (1 - a);
          out |= static_cast<uint32_t>(std::lround(c)) << s;
        }
        p = out;
      }
    }
  }
  return writePng(path, shown.data(), width, height, false);
}

// The callback ignores the name it is given and answers with the same font file each time.
std::unique_ptr<TextRasteriser> makeFont() {
  return std::make_unique<TextRasteriser>([](const std::string&) { return std::string(TAVRIN_FONT_FILE); });
}

}  // namespace tavrin::art
