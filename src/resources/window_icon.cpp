// Draws the window icon with 4 × 4 samples per pixel (tile, gradient, snowflake arms), and the
// same design as SVG for the desktop's scalable icon.
#include "resources/window_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavrin {
namespace {

// Draws one design twice: as a bitmap, by testing sample points against the shapes, and as SVG
// text, by writing the same shapes as strokes. Both take their sizes from the constants here and
// their directions from armAngle. Flake coordinates are relative to the icon's centre, so inFlake
// subtracts 0.5 and the SVG adds it back.
constexpr double kPi = 3.14159265358979323846;

// The design in unit coordinates (0..1 across the icon); both drawings read these, so the
// bitmap and the SVG cannot drift apart.
constexpr double kTileInset = 0.03, kTileRadius = 0.2;
constexpr double kArmLength = 0.36, kArmHalfWidth = 0.035, kBranchWidth = 0.85;
constexpr double kCoreRadius = 0.07;
// A side branch starts at this distance from the centre along its arm and runs for the length,
// both as fractions of the icon's width.
struct Branch {
  double at, length;
};
constexpr Branch kBranches[] = {{0.17, 0.11}, {0.27, 0.08}};
constexpr double kBranchTurn = kPi / 4;
// Night blue, lighter towards the bottom.
constexpr uint32_t kTopColour = 0x1C245A, kBottomColour = 0x3A5CA8;

// With y growing downwards, arm 0 at -90° points straight up and each next arm is 60° further
// clockwise.
double armAngle(int arm) { return arm * kPi / 3 - kPi / 2; }

double channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Distance from (x, y) to the segment a–b.
double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  // Projects the point onto the line and clamps to the ends, which gives the capsule its round
  // caps. The two ends must differ, or this divides zero by zero.
  double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  double px = ax + t * dx - x, py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}

bool inTile(double u, double v) {
  double r = kTileRadius, lo = kTileInset, hi = 1 - kTileInset;
  // The nearest point of the inner square 0.23..0.77, which holds the corner centres. For (0.05,
  // 0.05) that is (0.23, 0.23); the squared distance 0.0648 exceeds 0.04, so the corner is cut
  // off.
  double cu = std::clamp(u, lo + r, hi - r), cv = std::clamp(v, lo + r, hi - r);
  return u >= lo && u <= hi && v >= lo && v <= hi && (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

bool inFlake(double u, double v) {
  double x = u - 0.5, y = v - 0.5;
  const double w = kArmHalfWidth;
  for (int arm = 0; arm < 6; ++arm) {
    double a = armAngle(arm), c = std::cos(a), s = std::sin(a);
    if (segmentDistance(x, y, 0, 0, kArmLength * c, kArmLength * s) <= w) return true;
    for (const Branch& branch : kBranches) {
      double bx = branch.at * c, by = branch.at * s;
      for (double turn : {kBranchTurn, -kBranchTurn}) {
        double ex = bx + branch.length * std::cos(a + turn), ey = by + branch.length * std::sin(a + turn);
        if (segmentDistance(x, y, bx, by, ex, ey) <= w * kBranchWidth) return true;
      }
    }
  }
  return x * x + y * y <= kCoreRadius * kCoreRadius;
}

}  // namespace

std::vector<uint32_t> makeWindowIcon(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(std::max(size, 0)) * static_cast<size_t>(std::max(size, 0)), 0);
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
      // The gradient, with the flake mixed in white.
      double t = static_cast<double>(py) / std::max(size - 1, 1);
      double r = channel(kTopColour, 16) + t * (channel(kBottomColour, 16) - channel(kTopColour, 16));
      double g = channel(kTopColour, 8) + t * (channel(kBottomColour, 8) - channel(kTopColour, 8));
      double b = channel(kTopColour, 0) + t * (channel(kBottomColour, 0) - channel(kTopColour, 0));
      double f = flake / static_cast<double>(tile);
      r += (0xFF - r) * f;
      g += (0xFF - g) * f;
      b += (0xFF - b) * f;
      uint32_t alpha = static_cast<uint32_t>(tile * 255 / 16);
      pixels[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)] =
          (alpha << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
          static_cast<uint32_t>(b);
    }
  return pixels;
}

std::string windowIconSvg() {
  // Drawn on a 256-unit canvas: round-capped strokes are the capsules the bitmap samples.
  constexpr double n = 256;
  std::string svg;
  // Reused for each piece; snprintf cuts a piece at 255 characters, so long paths are added
  // segment by segment.
  char line[256];
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    svg += line;
  };
  add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n",
      n, n, n, n);
  add("  <defs>\n    <linearGradient id=\"night\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
      "x2=\"0\" y2=\"%g\">\n",
      n);
  add("      <stop offset=\"0\" stop-color=\"#%06X\"/>\n", kTopColour);
  add("      <stop offset=\"1\" stop-color=\"#%06X\"/>\n    </linearGradient>\n  </defs>\n",
      kBottomColour);
  add("  <rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" rx=\"%.2f\" fill=\"url(#night)\"/>\n",
      kTileInset * n, kTileInset * n, (1 - 2 * kTileInset) * n, (1 - 2 * kTileInset) * n,
      kTileRadius * n);
  auto stroke = [&](double width, auto&& segments) {
    // The constants are half widths, so the arms get 2 × 0.035 × 256 = 17.92.
    add("  <path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"%.2f\" stroke-linecap=\"round\" d=\"",
        2 * width * n);
    segments();
    svg += "\"/>\n";
  };
  auto segment = [&](double ax, double ay, double bx, double by) {
    // Arm 0 ends at (0, -0.36), which becomes 128.00 35.84.
    add("M%.2f %.2fL%.2f %.2f", (0.5 + ax) * n, (0.5 + ay) * n, (0.5 + bx) * n, (0.5 + by) * n);
  };
  stroke(kArmHalfWidth, [&] {
    for (int arm = 0; arm < 6; ++arm)
      segment(0, 0, kArmLength * std::cos(armAngle(arm)), kArmLength * std::sin(armAngle(arm)));
  });
  // A stroke width holds for a whole path, so the thinner branches need their own.
  stroke(kArmHalfWidth * kBranchWidth, [&] {
    for (int arm = 0; arm < 6; ++arm) {
      double a = armAngle(arm), bx0 = std::cos(a), by0 = std::sin(a);
      for (const Branch& branch : kBranches)
        for (double turn : {kBranchTurn, -kBranchTurn})
          segment(branch.at * bx0, branch.at * by0,
                  branch.at * bx0 + branch.length * std::cos(a + turn),
                  branch.at * by0 + branch.length * std::sin(a + turn));
    }
  });
  add("  <circle cx=\"%g\" cy=\"%g\" r=\"%.2f\" fill=\"#FFFFFF\"/>\n</svg>\n", n / 2, n / 2,
      kCoreRadius * n);
  return svg;
}

}  // namespace tavrin
