// Draws the window icon with 4 × 4 samples per pixel: tile, gradient, snowflake arms.
#include "resources/window_icon.h"

#include <algorithm>
#include <cmath>

namespace tavrin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Distance from (x, y) to the segment a–b.
double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  double px = ax + t * dx - x, py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}

// In unit coordinates (0..1 across the icon).
bool inTile(double u, double v) {
  double r = 0.2, lo = 0.03, hi = 0.97;
  double cu = std::clamp(u, lo + r, hi - r), cv = std::clamp(v, lo + r, hi - r);
  return u >= lo && u <= hi && v >= lo && v <= hi && (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

bool inFlake(double u, double v) {
  double x = u - 0.5, y = v - 0.5;
  const double w = 0.035;
  for (int arm = 0; arm < 6; ++arm) {
    double a = arm * kPi / 3 - kPi / 2, c = std::cos(a), s = std::sin(a);
    if (segmentDistance(x, y, 0, 0, 0.36 * c, 0.36 * s) <= w) return true;
    // Two little branches on each arm.
    for (double at : {0.17, 0.27}) {
      double bx = at * c, by = at * s, len = at < 0.2 ? 0.11 : 0.08;
      for (double turn : {kPi / 4, -kPi / 4}) {
        double ex = bx + len * std::cos(a + turn), ey = by + len * std::sin(a + turn);
        if (segmentDistance(x, y, bx, by, ex, ey) <= w * 0.85) return true;
      }
    }
  }
  return x * x + y * y <= 0.07 * 0.07;
}

}  // namespace

std::vector<uint32_t> makeWindowIcon(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(std::max(size, 0)) * std::max(size, 0), 0);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      int tile = 0, flake = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          double u = (px + (sx + 0.5) / 4) / size, v = (py + (sy + 0.5) / 4) / size;
          if (inTile(u, v)) {
            ++tile;
            if (inFlake(u, v)) ++flake;
          }
        }
      if (!tile) continue;
      // Night blue, lighter towards the bottom, with the flake mixed in white.
      double t = static_cast<double>(py) / std::max(size - 1, 1);
      double r = 0x1C + t * (0x3A - 0x1C), g = 0x24 + t * (0x5C - 0x24), b = 0x5A + t * (0xA8 - 0x5A);
      double f = flake / static_cast<double>(tile);
      r += (0xFF - r) * f;
      g += (0xFF - g) * f;
      b += (0xFF - b) * f;
      uint32_t alpha = static_cast<uint32_t>(tile * 255 / 16);
      pixels[static_cast<size_t>(py) * size + px] =
          (alpha << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
          static_cast<uint32_t>(b);
    }
  return pixels;
}

}  // namespace tavrin
