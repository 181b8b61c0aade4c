// The backgrounds of the story and the title picture: a small snowy town from dusk to night.
#include <algorithm>
#include <cmath>

#include "assets.h"

namespace tavrin::demo {
namespace {

// Paints 640 by 480 snow scenes out of shapes, gradients and noise, and writes them as bitmaps. A
// scene function lays down its backdrop first and then what stands before it in a Picture, while
// the light of lamps and windows gathers in a separate Glow. At the end the picture is resolved,
// the light is laid over it and the pixels go out. Light therefore falls on top of things painted
// later than its source. Chance comes from generators seeded with passed or fixed numbers, so
// adding or removing a draw changes what follows from that generator. makeBackgrounds runs the
// scenes and builds the title from nightTown and drawTitleLogo.
constexpr float kPi = 3.14159265f;
// The scenes also write many coordinates out for this size, such as 320 for the middle, so
// changing these two values alone does not rescale them.
constexpr int W = 640, H = 480;

using Stops = std::vector<std::pair<float, Rgba>>;

// Stop positions are fractions of `bottom`, not of the picture height: with bottom 300, a stop at
// 0.62 lies at y 186.
void sky(Picture& p, const Stops& stops, float bottom = H) { p.fill(linear({0, 0}, {0, bottom}, stops)); }

// A layer of soft light: drawn sharp, blurred, then laid over the resolved picture.
class Glow {
 public:
  // The layers made with 1 as the third argument are blurred or drawn over without a resolve()
  // call, while the pictures made with 2 or 3 are resolved before they are combined.
  Glow() : layer_(W, H, 1) {}
  void dot(float x, float y, float r, const Rgba& c) { layer_.fillShape(ellipse(x, y, r, r, 32), solid(c)); }
  // The colour fades to zero strength exactly at r, so the rim of the ellipse does not show as an
  // edge even where the layer is not blurred.
  void halo(float x, float y, float r, const Rgba& c) {
    layer_.fillShape(ellipse(x, y, r, r, 48), radial({x, y}, r, {{0, c}, {1, scaled(c, 0)}}));
  }
  // The blur changes the layer itself, so calling this twice would soften the light a second time.
  // It belongs after p.resolve(), as finish and nightTown do it.
  void apply(Picture& p, float blur) {
    if (blur > 0) layer_.blur(blur);
    p.drawOver(layer_);
  }
  Picture& layer() { return layer_; }

 private:
  Picture layer_;
};

// yMax must not be zero, because it divides the height of each star further down.
void stars(Picture& p, int count, float yMax, uint32_t seed, float brightness = 1) {
  Random r(seed);
  for (int i = 0; i < count; ++i) {
    // The second factor pulls stars toward the top: a first draw of 90 ends between 27 and 90, so
    // the band near yMax stays thin.
    float x = r.uniform(0, W), y = r.uniform(0, yMax) * r.uniform(0.3f, 1);
    float size = r.uniform(0.4f, 1.3f);
    // Stars fade toward the horizon: with yMax 90, one at y 45 keeps 0.7 of its strength, and one
    // at y 90 would keep 0.4.
    float a = r.uniform(0.35f, 1) * brightness * (1 - y / yMax * 0.6f);
    p.fillShape(ellipse(x, y, size, size, 12), solid(rgb(r.uniform() < 0.2f ? 0xFFE8C8 : 0xEAF2FF, a)));
  }
}

// A silhouette whose top follows smooth noise.
void ridge(Picture& p, float base, float amplitude, float period, uint32_t seed, const Paint& paint,
           float bottom = H) {
  Path shape;
  // The outline starts and ends 10 pixels outside the picture, so its upright sides stay out of
  // view. Noise is subtracted because y grows downward, and a larger period stretches it into
  // broader hills.
  for (float x = -10; x <= W + 10; x += 4) shape.push_back({x, base - amplitude * fbm(x / period, 0.5f, seed, 4)});
  // The right corner must come before the left one: the top edge has just ended on the right, and
  // the other order would make the outline cross itself.
  shape.push_back({W + 10, bottom});
  shape.push_back({-10, bottom});
  p.fillShape(shape, paint);
}

// Snow lying on the ground from `top` down, with soft hollows.
void snowField(Picture& p, float top, uint32_t seed, const Rgba& light, const Rgba& shade) {
  Path shape;
  for (float x = -10; x <= W + 10; x += 4) shape.push_back({x, top - 6 * fbm(x / 90, 1.5f, seed, 3)});
  shape.push_back({W + 10, H + 2});
  shape.push_back({-10, H + 2});
  // The paint is worked out per point from captured copies. `top` must not equal H, since their
  // difference divides below.
  p.fillShape(shape, [=](float x, float y) {
    // x is divided by 70 but y only by 22, so the patches come out wider than tall and seem to lie
    // flat on the ground.
    float n = fbm(x / 70, y / 22, seed + 7, 4);
    float depth = std::clamp((y - top) / (H - top), 0.0f, 1.0f);
    // Snow goes from 0.35 light at the top edge to fully light at the bottom of the picture. Noise
    // above 0.45 then pulls it back to the shade: 0.6 gives 0.24 of it, and from about 0.76 on the
    // pull stays at one half.
    return mix(mix(shade, light, 0.35f + 0.65f * depth), shade, std::clamp((n - 0.45f) * 1.6f, 0.0f, 0.5f));
  });
}

// A house: wall, roof with a cap of snow, lit or dark windows.
void house(Picture& p, Glow& glow, float x, float base, float w, float h, float roof, const Rgba& wall,
           const Rgba& roofColour, float litChance, uint32_t seed) {
  Random r(seed);
  p.fillShape(rect(x, base - h, w, h), solid(wall));
  Path roofShape = {{x - 6, base - h}, {x + w / 2, base - h - roof}, {x + w + 6, base - h}};
  p.fillShape(roofShape, solid(roofColour));
  // The snow on the roof, thick on the ridge.
  Path cap = {{x - 8, base - h + 1}, {x + w / 2, base - h - roof - 3}, {x + w + 8, base - h + 1},
              {x + w + 2, base - h + 4}, {x + w / 2, base - h - roof + 6}, {x - 2, base - h + 4}};
  p.fillShape(roundedPolygon(cap, 3), solid(rgb(0xEEF3FF)));
  int cols = std::max(1, static_cast<int>(w / 26)), rows = std::max(1, static_cast<int>(h / 30));
  for (int row = 0; row < rows; ++row) {
    for (int c = 0; c < cols; ++c) {
      float wx = x + (static_cast<float>(c) + 0.5f) * w / static_cast<float>(cols) - 6, wy = base - h + 10 + static_cast<float>(row * 28);
      if (wy + 14 > base - 4) continue;
      bool lit = r.uniform() < litChance;
      Rgba colour = lit ? rgb(r.uniform() < 0.7f ? 0xFFD890 : 0xFFF0C8) : mix(wall, rgb(0x000000), 0.35f);
      p.fillShape(rect(wx, wy, 12, 14), solid(colour));
      if (lit) {
        p.fillShape(rect(wx + 5.4f, wy, 1.2f, 14), solid(mix(colour, wall, 0.6f)));
        glow.halo(wx + 6, wy + 7, 16, rgb(0xFFC870, 0.35f));
      }
      p.fillShape(rect(wx - 1, wy + 14, 14, 2.5f), solid(rgb(0xE8EEFA)));  // snow on the sill
    }
  }
}

// x is the middle of the post and base its foot. `scale` changes only the thickness, the head and
// the light, not the height, so a caller drawing a distant lamp must shrink both.
void lamp(Picture& p, Glow& glow, float x, float base, float height, float scale = 1) {
  const Rgba iron = rgb(0x1A2030);
  p.fillShape(rect(x - 1.6f * scale, base - height, 3.2f * scale, height), solid(iron));
  p.fillShape(roundRect(x - 6 * scale, base - height - 12 * scale, 12 * scale, 12 * scale, 2 * scale), solid(iron));
  p.fillShape(rect(x - 4.2f * scale, base - height - 10 * scale, 8.4f * scale, 8 * scale), solid(rgb(0xFFF2C8)));
  p.fillShape(roundRect(x - 7 * scale, base - height - 15 * scale, 14 * scale, 4 * scale, 2 * scale), solid(rgb(0xF0F4FF)));
  // Both halos sit 6 * scale above the post, the middle of the pane, which runs from 2 to 10. The
  // wide one is weak and the small one strong, giving a bright core in a soft pool.
  glow.halo(x, base - height - 6 * scale, 70 * scale, rgb(0xFFC878, 0.45f));
  glow.halo(x, base - height - 6 * scale, 18 * scale, rgb(0xFFF0C0, 0.8f));
}

// A bare tree, its branches forking, with snow along their tops.
void branch(Picture& p, Random& r, Point a, float angle, float length, float width, int depth,
            const Rgba& bark, const Rgba& snow) {
  // y grows downward, so an angle of -pi/2 points straight up.
  Point b{a.x + std::cos(angle) * length, a.y + std::sin(angle) * length};
  // Moves the middle of the curve by up to 8% of the length each way, so that branches bend a
  // little and the bend shrinks along with them.
  Point mid{(a.x + b.x) / 2 + r.uniform(-1, 1) * length * 0.08f, (a.y + b.y) / 2 + r.uniform(-1, 1) * length * 0.08f};
  Path line = quadBezier(a, mid, b, 6);
  p.strokeLine(line, width, solid(bark));
  // Snow lies only on branches that rise, lean at least about 20 degrees from the vertical and are
  // thicker than 1.2. The white line is thinner and shifted up by 0.45 of the width, leaving bark
  // visible below.
  if (std::sin(angle) < -0.2f && std::fabs(std::cos(angle)) > 0.35f && width > 1.2f) p.strokeLine(moved(line, 0, -width * 0.45f), width * 0.55f, solid(snow));
  // The test comes after the drawing, so depth 0 still paints a twig and only stops the forking.
  if (depth == 0) return;
  // Starting from depth 5 the levels hold 1, 2, 4, 12, 36 and 108 branches, 163 in all. One more
  // level or fork multiplies the work quickly.
  int forks = depth > 3 ? 2 : 3;
  for (int k = 0; k < forks; ++k) {
    // Forks alternate sides: k 0 and 2 turn one way and k 1 the other, each by 0.25 to 0.6
    // radians.
    float spread = r.uniform(0.25f, 0.6f) * (k % 2 ? 1 : -1);
    // The generator is passed on by reference, so one sequence runs through the whole tree and a
    // change in an early branch alters the later ones.
    branch(p, r, b, angle + spread, length * r.uniform(0.62f, 0.78f), width * 0.68f, depth - 1, bark, snow);
  }
}

void bareTree(Picture& p, float x, float base, float height, uint32_t seed, const Rgba& bark) {
  Random r(seed);
  // The height is a guide and not a limit. The trunk takes 0.38 of it, and with lengths shrinking
  // by about 0.7 per level a straight line of six levels would reach 1.12 of it, but the forks
  // lean away.
  branch(p, r, {x, base}, -kPi / 2 + r.uniform(-0.05f, 0.05f), height * 0.38f, height * 0.055f, 5, bark, rgb(0xF2F6FF));
}

void pine(Picture& p, float x, float base, float height, float width, const Rgba& green, const Rgba& snow) {
  p.fillShape(rect(x - width * 0.06f, base - height * 0.15f, width * 0.12f, height * 0.15f), solid(rgb(0x3A2A22)));
  for (int tier = 0; tier < 4; ++tier) {
    float t = static_cast<float>(tier) / 4.0f;
    float top = base - height * (0.35f + 0.65f * static_cast<float>(tier + 1) / 4), bottom = base - height * (0.12f + 0.22f * static_cast<float>(tier));
    float half = width * (0.55f - 0.11f * static_cast<float>(tier));
    Path layer = {{x, top}, {x + half, bottom}, {x - half, bottom}};
    p.fillShape(layer, solid(mix(green, rgb(0x000000), t * 0.15f)));
    Path cap = {{x, top}, {x + half * 0.75f, bottom - (bottom - top) * 0.28f}, {x + half * 0.2f, bottom - (bottom - top) * 0.38f},
                {x - half * 0.2f, bottom - (bottom - top) * 0.3f}, {x - half * 0.8f, bottom - (bottom - top) * 0.22f}};
    p.fillShape(roundedPolygon(cap, 2), solid(snow));
  }
}

// A small dome of snow with a candle inside: the lanterns of the festival.
void snowLantern(Picture& p, Glow& glow, float x, float base, float size) {
  // `size` is half the width at the foot, and the outline peaks at 1.35 times size above base
  // before its corners are rounded.
  Path dome = roundedPolygon({{x - size, base}, {x - size * 0.9f, base - size * 0.9f}, {x, base - size * 1.35f},
                              {x + size * 0.9f, base - size * 0.9f}, {x + size, base}}, size * 0.5f);
  p.fillShape(dome, linear({x - size, 0}, {x + size, 0}, {{0, rgb(0xC8D6F0)}, {0.6f, rgb(0xF4F8FF)}, {1, rgb(0xDCE6F8)}}));
  p.fillShape(roundedPolygon({{x - size * 0.35f, base - size * 0.1f}, {x - size * 0.35f, base - size * 0.55f},
                              {x, base - size * 0.8f}, {x + size * 0.35f, base - size * 0.55f},
                              {x + size * 0.35f, base - size * 0.1f}}, size * 0.2f),
              radial({x, base - size * 0.35f}, size * 0.5f, {{0, rgb(0xFFF4C0)}, {0.5f, rgb(0xFFB040)}, {1, rgb(0xC86420)}}));
  glow.halo(x, base - size * 0.4f, size * 3.2f, rgb(0xFFB050, 0.45f));
}

void moon(Picture& p, Glow& glow, float x, float y, float r) {
  glow.halo(x, y, r * 6, rgb(0xCFE0FF, 0.28f));
  // The bright point sits up and to the left. The gradient radius of 1.4 r nearly reaches the
  // opposite rim, which is about 1.42 r away, so the shading runs across the whole disc.
  p.fillShape(ellipse(x, y, r, r), radial({x - r * 0.3f, y - r * 0.3f}, r * 1.4f, {{0, rgb(0xFFFDF0)}, {1, rgb(0xE2E8F4)}}));
  p.fillShape(ellipse(x + r * 0.3f, y + r * 0.1f, r * 0.22f, r * 0.18f), solid(rgb(0xD0D8E8, 0.6f)));
  p.fillShape(ellipse(x - r * 0.25f, y + r * 0.35f, r * 0.15f, r * 0.12f), solid(rgb(0xD0D8E8, 0.5f)));
}

// Blurred round lights of the town seen from afar, or of the illuminations close by.
void bokeh(Glow& glow, int count, float top, float bottom, uint32_t seed, const std::vector<uint32_t>& colours,
           float minR, float maxR) {
  Random r(seed);
  for (int i = 0; i < count; ++i) {
    // Lights may lie up to 10 pixels outside the sides, so that some are cut by the edge.
    float x = r.uniform(-10, W + 10), y = r.uniform(top, bottom), rad = r.uniform(minR, maxR);
    // `colours` must not be empty, since its size is the divisor here.
    glow.dot(x, y, rad, rgb(colours[r.next() % colours.size()], r.uniform(0.35f, 0.8f)));
  }
}

// Static flakes in the air; the game adds its own falling snow.
void airSnow(Picture& p, int count, uint32_t seed, float alpha) {
  Random r(seed);
  for (int i = 0; i < count; ++i) {
    float x = r.uniform(0, W), y = r.uniform(0, H), s = r.uniform(0.6f, 2.2f);
    p.fillShape(ellipse(x, y, s, s, 12), solid(rgb(0xFFFFFF, alpha * r.uniform(0.4f, 1))));
  }
}

// Down to pixels, the soft lights over them, into the game folder.
void finish(const Output& out, const std::string& name, Picture& p, Glow& glow, float blur) {
  // The order matters: the glow layer goes over resolved pixels, and the bitmap must be written
  // after it or the light would be missing.
  p.resolve();
  glow.apply(p, blur);
  out.bmp("Dat/Img/" + name, p.pixels(), W, H);
}

// A row of houses standing on a base line that rises toward the horizon.
void houseRow(Picture& p, Glow& glow, float nearX, float farX, float nearBase, float farBase, bool left,
              uint32_t seed, const Rgba& wall, const Rgba& roof, float lit) {
  Random r(seed);
  std::vector<float> at;
  // t is nearness, from 1 beside the viewer down to just above 0.08. Steps of 0.2 to 0.28 give
  // four or five houses.
  for (float t = 1; t > 0.08f; t -= r.uniform(0.2f, 0.28f)) at.push_back(t);
  for (float t : at) {  // far ones first
    float k = 1 - t;
    float x = nearX + (farX - nearX) * k, base = nearBase + (farBase - nearBase) * k;
    // Size shrinks more slowly than t, so a house at t 0.1 still has 0.35 of full size.
    float s = 0.28f + 0.72f * t;
    float w = r.uniform(110, 150) * s, h = r.uniform(70, 100) * s;
    // On the left side the right wall stands on the line, on the right side the left wall, so both
    // rows keep clear of the road whatever their widths. Adding t * 1000 to the seed gives houses
    // with different t their own windows.
    house(p, glow, left ? x - w : x, base, w, h, h * 0.45f, mix(wall, rgb(0x000000), (1 - t) * 0.15f), roof, lit,
          seed + static_cast<uint32_t>(t * 1000));
  }
}

void street(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x27305E)}, {0.35f, rgb(0x5E5690)}, {0.62f, rgb(0xCF8A88)}, {0.74f, rgb(0xF5BD8A)}}, 300);
  stars(p, 30, 90, 5, 0.6f);
  ridge(p, 238, 46, 150, 3, linear({0, 190}, {0, 260}, {{0, rgb(0xB8AFCB)}, {0.4f, rgb(0x77739E)}, {1, rgb(0x5A5C8A)}}));
  ridge(p, 262, 20, 60, 4, solid(rgb(0x434B78)));
  const float horizon = 268;
  snowField(p, horizon, 9, rgb(0xE9EEFA), rgb(0x9DA6CC));
  // The road: trodden snow with two ruts running to the vanishing point.
  p.fillShape(Path{{306, horizon}, {334, horizon}, {600, H}, {40, H}},
              linear({0, horizon}, {0, H}, {{0, rgb(0xB5B6D4)}, {1, rgb(0xD6D9EC)}}));
  for (float side : {-1.0f, 1.0f})
    for (float off : {0.18f, 0.32f}) {
      float nx = 320 + side * 280 * off;
      p.fillShape(Path{{320 + side * 14 * off, horizon}, {320 + side * 14 * off + side * 0.6f, horizon},
                       {nx + side * 9, H}, {nx - side * 9, H}},
                  solid(rgb(0x8E8FB4, 0.55f)));
    }
  // A far row of roofs along the horizon, then the houses beside the road.
  Random far(30);
  for (float x = -10; x < W + 10;) {
    float w = far.uniform(20, 44), h = far.uniform(10, 22);
    house(p, glow, x, horizon + 2, w, h, h * 0.5f, rgb(0x50507E), rgb(0x3A3A62), 0.3f, far.next());
    x += w + far.uniform(6, 30);
  }
  houseRow(p, glow, 150, 300, H + 10, horizon + 4, true, 31, rgb(0x464A78), rgb(0x2C2E52), 0.55f);
  houseRow(p, glow, 490, 340, H + 10, horizon + 4, false, 37, rgb(0x4A4670), rgb(0x302A4E), 0.5f);
  // Poles with their wires on the right, lamps on the left.
  Random r(8);
  Point last{};
  for (int i = 0; i < 4; ++i) {
    float t = 1 - static_cast<float>(i) * 0.26f;
    float x = 340 + (610 - 340) * t, base = horizon + (H - horizon) * t, h = 230 * t;
    p.fillShape(rect(x - 2.5f * t, base - h, 5 * t, h), solid(rgb(0x2A2438)));
    p.fillShape(rect(x - 14 * t, base - h + 12 * t, 28 * t, 3 * t), solid(rgb(0x2A2438)));
    Point top{x, base - h + 13 * t};
    if (i > 0) p.strokeLine(quadBezier(last, {(last.x + top.x) / 2, std::max(last.y, top.y) + 14 * t}, top, 16), 1.0f, solid(rgb(0x2A2438)));
    last = top;
  }
  for (int i = 0; i < 3; ++i) {
    float t = 1 - static_cast<float>(i) * 0.3f;
    lamp(p, glow, 300 - (300 - 40) * t, horizon + (H - horizon) * t - 2, 150 * t, t * 1.4f);
  }
  airSnow(p, 70, 12, 0.7f);
  finish(out, "bg_street.bmp", p, glow, 4);
}

void school(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x8FA4CC)}, {0.5f, rgb(0xC6D2E6)}, {0.75f, rgb(0xE6EBF4)}}, 330);
  p.fill([](float x, float y) {  // soft clouds
    float n = fbm(x / 140, y / 60, 41, 5);
    return rgb(0xF4F6FA, std::clamp((n - 0.5f) * 1.8f, 0.0f, 0.55f) * std::clamp(1 - y / 300, 0.0f, 1.0f));
  });
  ridge(p, 300, 40, 110, 43, solid(rgb(0xA9B6CF)));
  for (int i = 0; i < 9; ++i) pine(p, 20 + static_cast<float>(i) * 75.0f, 312, 60, 34, rgb(0x6F8598), rgb(0xE2E9F3));
  // The building: three floors of windows, a tower with a clock in the middle.
  const Rgba wall = rgb(0xE8E2D6), shade = rgb(0xC9C2B6);
  p.fillShape(rect(60, 160, 520, 170), linear({0, 160}, {0, 330}, {{0, wall}, {1, shade}}));
  p.fillShape(rect(270, 92, 100, 70), solid(wall));
  p.fillShape(Path{{262, 94}, {320, 62}, {378, 94}}, solid(rgb(0x5A6474)));
  p.fillShape(roundedPolygon({{258, 96}, {320, 58}, {382, 96}, {372, 98}, {320, 70}, {268, 98}}, 3), solid(rgb(0xF4F7FC)));
  p.fillShape(ellipse(320, 124, 22, 22), solid(rgb(0x5A6474)));
  p.fillShape(ellipse(320, 124, 19, 19), solid(rgb(0xFAF8F2)));
  for (int k = 0; k < 12; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / 12;
    p.fillShape(ellipse(320 + 15 * std::cos(a), 124 + 15 * std::sin(a), 1.2f, 1.2f, 8), solid(rgb(0x404858)));
  }
  p.strokeLine({{320, 124}, {320, 111}}, 2, solid(rgb(0x303846)));
  p.strokeLine({{320, 124}, {330, 128}}, 2.4f, solid(rgb(0x303846)));
  p.fillShape(rect(52, 150, 536, 12), solid(rgb(0x6A7384)));
  p.fillShape(roundRect(48, 144, 544, 9, 4), solid(rgb(0xF6F8FC)));
  for (int floor = 0; floor < 3; ++floor) {
    for (int c = 0; c < 12; ++c) {
      float x = 78 + static_cast<float>(c) * 42.0f, y = 176 + static_cast<float>(floor) * 50.0f;
      if (x > 286 && x < 350 && floor == 2) continue;
      p.fillShape(rect(x, y, 28, 30), linear({x, y}, {x + 28, y + 30}, {{0, rgb(0x8FA6C6)}, {0.5f, rgb(0x5C7293)}, {1, rgb(0x7890B2)}}));
      p.fillShape(rect(x + 13.4f, y, 1.2f, 30), solid(rgb(0xD8D2C6)));
      p.fillShape(Path{{x + 3, y + 3}, {x + 10, y + 3}, {x + 3, y + 12}}, solid(rgb(0xFFFFFF, 0.35f)));
      p.fillShape(rect(x - 2, y + 30, 32, 3), solid(rgb(0xF2F4F8)));
    }
  }
  p.fillShape(rect(290, 276, 60, 54), solid(rgb(0x4A5466)));
  p.fillShape(rect(294, 280, 25, 50), solid(rgb(0x7C8CA8)));
  p.fillShape(rect(321, 280, 25, 50), solid(rgb(0x7C8CA8)));
  snowField(p, 328, 47, rgb(0xF4F7FC), rgb(0xB7C3DA));
  // The fence and the gate in front, with the school's name.
  for (int i = 0; i < 24; ++i) {
    float x = static_cast<float>(i) * 28.0f + 4;
    if (x > 250 && x < 390) continue;
    p.fillShape(rect(x, 372, 4, 46), solid(rgb(0x4B5262)));
    p.fillShape(roundRect(x - 2, 368, 8, 6, 3), solid(rgb(0xF4F7FC)));
  }
  p.fillShape(rect(0, 382, 252, 3), solid(rgb(0x4B5262)));
  p.fillShape(rect(388, 382, 252, 3), solid(rgb(0x4B5262)));
  for (float gx : {240.0f, 374.0f}) {
    p.fillShape(rect(gx, 330, 26, 110), linear({gx, 0}, {gx + 26, 0}, {{0, rgb(0x9A9286)}, {1, rgb(0x7A7266)}}));
    p.fillShape(roundRect(gx - 3, 324, 32, 10, 4), solid(rgb(0xF6F8FC)));
  }
  p.fillShape(rect(243, 352, 20, 64), solid(rgb(0x3E3A34)));
  for (int k = 0; k < 5; ++k) {
    const char* chars[] = {"雪", "見", "丘", "高", "校"};
    p.text(*out.font, chars[k], 245, 354 + static_cast<float>(k) * 12.4f, 12, solid(rgb(0xE8E0D0)));
  }
  airSnow(p, 90, 44, 0.8f);
  finish(out, "bg_school.bmp", p, glow, 0);
}

void park(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x7D93C6)}, {0.45f, rgb(0xB4B8D8)}, {0.62f, rgb(0xF0CDB4)}, {0.7f, rgb(0xF8DEC0)}}, 300);
  moon(p, glow, 510, 70, 12);
  // The town beyond the park.
  Random r(52);
  for (float x = -10; x < W; x += r.uniform(18, 40)) {
    float h = r.uniform(14, 60), w = r.uniform(16, 38);
    p.fillShape(rect(x, 268 - h, w, h + 4), solid(rgb(0x9C9CC0)));
    for (float y = 268 - h + 5; y < 262; y += 8)
      for (float wx = x + 3; wx < x + w - 4; wx += 7)
        if (r.uniform() < 0.25f) p.fillShape(rect(wx, y, 3, 3), solid(rgb(0xFFE4B8, 0.8f)));
  }
  snowField(p, 268, 53, rgb(0xF6F8FD), rgb(0xAEB8D6));
  // A trodden path curving to the front.
  p.fillShape(smoothClosed({{300, 272}, {330, 272}, {360, 320}, {470, 400}, {560, 482}, {300, 482}, {330, 400}, {290, 320}}, 10),
              solid(rgb(0xC9CCE0, 0.75f)));
  bareTree(p, 110, 420, 330, 7, rgb(0x3C3038));
  bareTree(p, 560, 300, 170, 8, rgb(0x4A3E48));
  bareTree(p, 40, 290, 120, 9, rgb(0x55495A));
  // A bench with snow on it, and a lamp.
  const Rgba wood = rgb(0x6A4A3A);
  for (int k = 0; k < 3; ++k) p.fillShape(rect(420, 330 + static_cast<float>(k) * 9.0f, 130, 5), solid(wood));
  p.fillShape(rect(420, 360, 130, 6), solid(wood));
  for (float lx : {428.0f, 536.0f}) p.fillShape(rect(lx, 366, 5, 26), solid(rgb(0x2A2A34)));
  p.fillShape(roundRect(418, 325, 134, 6, 3), solid(rgb(0xF4F7FC)));
  p.fillShape(roundRect(418, 356, 134, 6, 3), solid(rgb(0xF4F7FC)));
  lamp(p, glow, 600, 390, 190, 1.1f);
  // The little lanterns of snow along the path.
  snowLantern(p, glow, 250, 400, 16);
  snowLantern(p, glow, 210, 440, 20);
  snowLantern(p, glow, 300, 352, 11);
  airSnow(p, 60, 54, 0.7f);
  finish(out, "bg_park.bmp", p, glow, 3);
}

void library(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  p.fill(linear({0, 0}, {0, H}, {{0, rgb(0x4A3226)}, {0.7f, rgb(0x6E4A34)}, {1, rgb(0x3C281E)}}));
  // The tall window on the left: an evening of falling snow outside.
  Path frame = roundedPolygon({{36, 330}, {36, 90}, {120, 30}, {204, 90}, {204, 330}}, 70);
  p.fillShape(frame, solid(rgb(0xE8DCC8)));
  Path glass = roundedPolygon({{46, 322}, {46, 94}, {120, 42}, {194, 94}, {194, 322}}, 64);
  p.fillShape(glass, linear({0, 40}, {0, 322}, {{0, rgb(0x1E2A58)}, {0.7f, rgb(0x4A5A8C)}, {1, rgb(0x8C9AC4)}}));
  Random r(61);
  for (int i = 0; i < 18; ++i) {
    float x = r.uniform(50, 190), h = r.uniform(30, 90), w = r.uniform(12, 28);
    p.fillShape(rect(x, 322 - h, w, h), solid(rgb(0x2A3462)));
    if (r.uniform() < 0.6f) p.fillShape(rect(x + 3, 322 - h + 6, 3, 4), solid(rgb(0xFFD898)));
  }
  p.fillShape(rect(46, 300, 148, 22), solid(rgb(0xDCE4F4)));
  for (int i = 0; i < 60; ++i) {
    float x = r.uniform(48, 192), y = r.uniform(60, 318), s = r.uniform(0.6f, 1.8f);
    p.fillShape(ellipse(x, y, s, s, 10), solid(rgb(0xFFFFFF, 0.8f)));
  }
  p.fillShape(rect(117, 40, 6, 282), solid(rgb(0xE8DCC8)));
  p.fillShape(rect(46, 190, 148, 6), solid(rgb(0xE8DCC8)));
  p.fillShape(rect(28, 326, 184, 12), solid(rgb(0xD8CAB2)));
  // Shelves of books.
  const uint32_t spines[] = {0x8A2E2E, 0x2E4A8A, 0x2E6A4A, 0xC8A050, 0x6A3A7A, 0xD8D0C0, 0x3A3A4A, 0xA05A30, 0x507080};
  for (int unit = 0; unit < 3; ++unit) {
    float x0 = 236 + static_cast<float>(unit) * 136.0f;
    p.fillShape(rect(x0, 24, 128, 360), solid(rgb(0x3A2418)));
    for (int shelf = 0; shelf < 6; ++shelf) {
      float base = 78 + static_cast<float>(shelf) * 58.0f;
      for (float x = x0 + 6; x < x0 + 120;) {
        float w = r.uniform(6, 13), h = r.uniform(34, 50);
        if (x + w > x0 + 122) break;
        uint32_t c = spines[r.next() % 9];
        p.fillShape(rect(x, base - h, w, h), linear({x, 0}, {x + w, 0}, {{0, rgb(c)}, {0.5f, mix(rgb(c), rgb(0xFFFFFF), 0.2f)}, {1, mix(rgb(c), rgb(0x000000), 0.3f)}}));
        p.fillShape(rect(x + 1, base - h + 6, w - 2, 2), solid(rgb(0xE8C878, 0.7f)));
        x += w + 0.8f;
      }
      p.fillShape(rect(x0, base, 128, 6), solid(rgb(0x8A5A3A)));
    }
  }
  // Hanging lamps, and the reading table in front.
  for (float lx : {300.0f, 520.0f}) {
    p.fillShape(rect(lx - 0.8f, 0, 1.6f, 40), solid(rgb(0x201410)));
    p.fillShape(Path{{lx - 22, 58}, {lx - 8, 38}, {lx + 8, 38}, {lx + 22, 58}}, solid(rgb(0x2A4A3A)));
    p.fillShape(ellipse(lx, 60, 10, 4), solid(rgb(0xFFF0C0)));
    glow.halo(lx, 64, 130, rgb(0xFFC070, 0.35f));
    glow.halo(lx, 60, 30, rgb(0xFFF0C0, 0.7f));
  }
  p.fillShape(rect(0, 384, W, 96), linear({0, 384}, {0, H}, {{0, rgb(0x5A3A28)}, {1, rgb(0x2E1E16)}}));
  p.fillShape(Path{{60, 410}, {580, 410}, {640, 480}, {0, 480}}, linear({0, 410}, {0, 480}, {{0, rgb(0x9A6A44)}, {1, rgb(0x6A4428)}}));
  p.fillShape(rect(60, 404, 520, 8), solid(rgb(0xB07A50)));
  // An open book and a green lamp on the table.
  p.fillShape(Path{{250, 440}, {318, 432}, {320, 452}, {246, 460}}, solid(rgb(0xF4EEDD)));
  p.fillShape(Path{{322, 432}, {392, 440}, {396, 460}, {320, 452}}, solid(rgb(0xEAE2CE)));
  for (int k = 0; k < 5; ++k) {
    p.strokeLine({{258.0f, 442.0f + static_cast<float>(k) * 3.2f}, {312.0f, 436.0f + static_cast<float>(k) * 3.2f}}, 0.8f, solid(rgb(0x8A8070, 0.6f)));
    p.strokeLine({{328.0f, 436.0f + static_cast<float>(k) * 3.2f}, {386.0f, 443.0f + static_cast<float>(k) * 3.2f}}, 0.8f, solid(rgb(0x8A8070, 0.6f)));
  }
  p.fillShape(rect(486, 372, 6, 36), solid(rgb(0xC8A050)));
  p.fillShape(roundRect(466, 402, 46, 8, 3), solid(rgb(0xC8A050)));
  p.fillShape(Path{{462, 376}, {470, 356}, {508, 356}, {516, 376}}, solid(rgb(0x1E6A48)));
  glow.halo(489, 392, 90, rgb(0xFFD890, 0.45f));
  finish(out, "bg_library.bmp", p, glow, 3);
}

void festival(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x070C26)}, {0.4f, rgb(0x18224E)}, {0.62f, rgb(0x34386A)}}, 300);
  stars(p, 160, 230, 71);
  // Buildings around the square, warm windows.
  Random r(72);
  for (float x = -10; x < W + 10;) {
    float w = r.uniform(50, 90), h = r.uniform(70, 150);
    house(p, glow, x, 300, w, h, r.uniform(10, 30), rgb(0x232A4C), rgb(0x161A34), 0.6f, r.next());
    x += w + r.uniform(4, 16);
  }
  snowField(p, 298, 73, rgb(0xBFC8E8), rgb(0x5E6894));
  // The tree in the middle, lit, with a star.
  pine(p, 320, 330, 210, 150, rgb(0x1E4A3A), rgb(0xDDE6F4));
  Random lights(74);
  for (int i = 0; i < 70; ++i) {
    float t = lights.uniform(0.05f, 0.95f);
    float y = 330 - 200 * (1 - t) - 10, half = 70 * t * 0.95f;
    float x = 320 + lights.uniform(-half, half);
    const uint32_t colours[] = {0xFFD070, 0xFF7070, 0x80C0FF, 0xFFFFFF};
    uint32_t c = colours[lights.next() % 4];
    p.fillShape(ellipse(x, y, 1.8f, 1.8f, 10), solid(rgb(c)));
    glow.halo(x, y, 9, rgb(c, 0.5f));
  }
  Path star;
  for (int k = 0; k < 10; ++k) {
    float a = -kPi / 2 + kPi / 5 * static_cast<float>(k), rr = k % 2 ? 5.0f : 12.0f;
    star.push_back({320 + rr * std::cos(a), 112 + rr * std::sin(a)});
  }
  p.fillShape(star, solid(rgb(0xFFE89A)));
  glow.halo(320, 112, 60, rgb(0xFFE0A0, 0.5f));
  // Garlands of light across the square.
  for (int g = 0; g < 2; ++g) {
    Point a{-10, 150.0f + static_cast<float>(g * 40)}, b{650, 170.0f + static_cast<float>(g * 30)};
    Path line = quadBezier(a, {320, 230.0f + static_cast<float>(g * 40)}, b, 40);
    p.strokeLine(line, 1, solid(rgb(0x101426)));
    for (size_t k = 0; k < line.size(); k += 2) {
      const uint32_t colours[] = {0xFFD070, 0xFFA860, 0xFFF0C8};
      glow.dot(line[k].x, line[k].y + 3, 2.4f, rgb(colours[k % 3], 0.95f));
      glow.halo(line[k].x, line[k].y + 3, 12, rgb(colours[k % 3], 0.35f));
    }
  }
  // Two rows of lanterns running toward the tree.
  for (int i = 0; i < 7; ++i) {
    float t = 1 - static_cast<float>(i) / 7.0f;
    float base = 320 + 160 * t, size = 6 + 18 * t;
    snowLantern(p, glow, 320 - 60 - 230 * t, base, size);
    snowLantern(p, glow, 320 + 60 + 230 * t, base, size);
  }
  airSnow(p, 80, 75, 0.6f);
  finish(out, "bg_festival.bmp", p, glow, 2.5f);
}

void hill(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x050920)}, {0.5f, rgb(0x121C48)}, {0.75f, rgb(0x2A3466)}}, 360);
  // A faint band of stars across the sky.
  p.fill([](float x, float y) {
    float d = std::fabs((y - 40) - (x * 0.35f)) / 90;
    float n = fbm(x / 60, y / 60, 81, 4);
    return rgb(0xB8C8FF, std::clamp(0.22f * (1 - d) * n * 1.6f, 0.0f, 0.22f));
  });
  stars(p, 420, 330, 82);
  moon(p, glow, 110, 80, 16);
  // The town far below: a valley full of small lights.
  ridge(p, 330, 30, 120, 83, solid(rgb(0x141A38)));
  bokeh(glow, 260, 335, 385, 84, {0xFFD890, 0xFFB060, 0xFFF0D0, 0x9CC0FF}, 0.6f, 2.0f);
  ridge(p, 392, 16, 80, 85, solid(rgb(0x10142C)), H);
  // The hill in front, with one tree and an old fence.
  Path hillShape = smoothOpen({{-20, 420}, {150, 380}, {330, 368}, {520, 392}, {660, 430}}, 12);
  hillShape.push_back({660, H + 2});
  hillShape.push_back({-20, H + 2});
  p.fillShape(hillShape, linear({0, 368}, {0, H}, {{0, rgb(0xAEB9E0)}, {1, rgb(0x5A6494)}}));
  bareTree(p, 470, 392, 220, 86, rgb(0x1A1828));
  for (int i = 0; i < 6; ++i) {
    float x = 60 + static_cast<float>(i) * 34.0f, y = 396 - static_cast<float>(i) * 4.0f;
    p.fillShape(rect(x, y - 30, 4, 34), solid(rgb(0x2A2438)));
    p.fillShape(roundRect(x - 2, y - 33, 8, 5, 2.5f), solid(rgb(0xE4EAF8)));
  }
  p.strokeLine({{62, 376}, {232, 356}}, 2, solid(rgb(0x2A2438)));
  p.strokeLine({{62, 388}, {232, 368}}, 2, solid(rgb(0x2A2438)));
  airSnow(p, 40, 87, 0.5f);
  finish(out, "bg_hill.bmp", p, glow, 1.5f);
}

void room(const Output& out) {
  Picture p(W, H, 2);
  Glow glow;
  p.fill(linear({0, 0}, {0, H}, {{0, rgb(0x2A2E48)}, {1, rgb(0x1A1C2E)}}));
  // The window with the night outside.
  p.fillShape(rect(300, 60, 280, 230), solid(rgb(0xC8C0B0)));
  p.fillShape(rect(312, 72, 256, 206), linear({0, 72}, {0, 278}, {{0, rgb(0x0C1234)}, {1, rgb(0x3A4680)}}));
  Random r(91);
  for (int i = 0; i < 10; ++i) {
    float x = 312 + static_cast<float>(i) * 27.0f, h = r.uniform(20, 70);
    p.fillShape(rect(x, 278 - h, 24, h), solid(rgb(0x1A2048)));
    if (r.uniform() < 0.7f) p.fillShape(rect(x + 6, 278 - h + 8, 4, 5), solid(rgb(0xFFD898)));
  }
  for (int i = 0; i < 50; ++i) {
    float x = r.uniform(314, 566), y = r.uniform(74, 276), s = r.uniform(0.6f, 1.8f);
    p.fillShape(ellipse(x, y, s, s, 10), solid(rgb(0xFFFFFF, 0.85f)));
  }
  p.fillShape(rect(436, 72, 8, 206), solid(rgb(0xC8C0B0)));
  p.fillShape(rect(290, 286, 300, 14), solid(rgb(0xB8AE9C)));
  // Curtains.
  for (float cx : {280.0f, 570.0f}) {
    Path curtain = smoothClosed({{cx, 40}, {cx + 40, 40}, {cx + 36, 200}, {cx + 44, 330}, {cx + 4, 330}, {cx + 8, 200}}, 8);
    p.fillShape(curtain, linear({cx, 0}, {cx + 44, 0}, {{0, rgb(0x5A4A7A)}, {0.5f, rgb(0x7A6A9A)}, {1, rgb(0x4A3A6A)}}));
  }
  // A shelf and a calendar on the left wall.
  p.fillShape(rect(40, 120, 180, 8), solid(rgb(0x8A6448)));
  Random books(92);
  for (float x = 48; x < 206;) {
    float w = books.uniform(8, 14), h = books.uniform(30, 44);
    const uint32_t c[] = {0x6A3A3A, 0x3A5A7A, 0x5A6A3A, 0x8A7A4A, 0x4A3A6A};
    p.fillShape(rect(x, 120 - h, w, h), solid(rgb(c[books.next() % 5])));
    x += w + 1;
  }
  p.fillShape(rect(70, 160, 84, 100), solid(rgb(0xF4F0E8)));
  p.fillShape(rect(70, 160, 84, 22), solid(rgb(0xC03040)));
  p.text(*out.font, "12月", 92, 163, 16, solid(rgb(0xFFFFFF)));
  for (int d = 0; d < 31; ++d) {
    float x = static_cast<float>(76 + 11 * ((d + 5) % 7)), y = static_cast<float>(190 + 11 * ((d + 5) / 7));
    p.fillShape(rect(x, y, 7, 6), solid(d == 23 ? rgb(0xD83040) : rgb(0xB8B4AC)));
  }
  // The desk with its lamp, and the end of the bed at the left.
  p.fillShape(rect(250, 360, 390, 20), solid(rgb(0x8A6448)));
  p.fillShape(rect(250, 380, 390, 100), solid(rgb(0x5A4030)));
  p.fillShape(rect(270, 390, 150, 4), solid(rgb(0x3A2A20)));
  p.fillShape(roundRect(330, 400, 30, 8, 4), solid(rgb(0xC8A050)));
  p.fillShape(rect(520, 300, 8, 60), solid(rgb(0x303038)));
  p.fillShape(Path{{496, 310}, {512, 280}, {540, 280}, {556, 310}}, solid(rgb(0xE0D8C0)));
  glow.halo(526, 330, 150, rgb(0xFFC880, 0.45f));
  p.fillShape(roundRect(300, 344, 70, 16, 3), solid(rgb(0x2E5A8A)));
  p.fillShape(roundRect(304, 336, 62, 10, 3), solid(rgb(0xF0E8D8)));
  p.fillShape(roundRect(-30, 370, 250, 130, 18), linear({0, 370}, {0, 480}, {{0, rgb(0x7486B8)}, {1, rgb(0x3E4A78)}}));
  p.fillShape(smoothClosed({{-10, 350}, {60, 338}, {120, 346}, {126, 372}, {60, 384}, {-10, 380}}, 8), solid(rgb(0xEEF0F6)));
  for (int k = 0; k < 3; ++k)
    p.strokeLine(smoothOpen({{20.0f + static_cast<float>(k * 60), 392}, {40.0f + static_cast<float>(k * 60), 430}, {30.0f + static_cast<float>(k * 60), 480}}), 2, solid(rgb(0x2E3866, 0.6f)));
  finish(out, "bg_room.bmp", p, glow, 4);
}

}  // namespace

// Returns a resolved picture with its light already applied, so a caller can draw over it
// directly. The parts use seed to seed + 5, each with its own sequence. The lights switched by
// `illuminations` have theirs too, so leaving them out does not change the town.
Picture nightTown(uint32_t seed, bool illuminations) {
  Picture p(W, H, 2);
  Glow glow;
  sky(p, {{0, rgb(0x060B26)}, {0.45f, rgb(0x17224E)}, {0.68f, rgb(0x34437A)}}, 340);
  stars(p, 220, 260, seed);
  moon(p, glow, 520, 84, 20);
  ridge(p, 300, 70, 170, seed + 1, linear({0, 230}, {0, 300}, {{0, rgb(0x8C9AC8)}, {0.3f, rgb(0x4A5688)}, {1, rgb(0x2A3462)}}));
  // The town: blocks of houses and a church tower, with lit windows.
  Random r(seed + 2);
  for (float x = -20; x < W + 20;) {
    float w = r.uniform(36, 70), h = r.uniform(40, 90);
    house(p, glow, x, 352, w, h, r.uniform(14, 30), rgb(0x1E2546), rgb(0x141832), 0.5f, r.next());
    x += w + r.uniform(2, 12);
  }
  p.fillShape(rect(150, 210, 30, 140), solid(rgb(0x1A2040)));
  p.fillShape(Path{{146, 212}, {165, 170}, {184, 212}}, solid(rgb(0x141832)));
  p.fillShape(roundedPolygon({{144, 214}, {165, 166}, {186, 214}, {180, 215}, {165, 180}, {150, 215}}, 2), solid(rgb(0xDDE4F4)));
  p.fillShape(ellipse(165, 236, 6, 8), solid(rgb(0xFFD890)));
  glow.halo(165, 236, 30, rgb(0xFFC070, 0.5f));
  snowField(p, 350, seed + 3, rgb(0xC4CEEC), rgb(0x4A5486));
  // A snowy bank in front, framed by dark firs.
  Path bank = smoothOpen({{-20, 436}, {150, 408}, {330, 422}, {500, 404}, {660, 428}}, 12);
  bank.push_back({660, H + 2});
  bank.push_back({-20, H + 2});
  p.fillShape(bank, linear({0, 404}, {0, H}, {{0, rgb(0xC8D2F0)}, {1, rgb(0x6A76A8)}}));
  for (float x : {18.0f, 70.0f, 572.0f, 626.0f}) {
    // Outer firs are taller, 190 and 200 against 140 and 150 for the inner ones, so the frame
    // slopes down toward the middle.
    float h = x < 320 ? (x < 40 ? 190.0f : 140.0f) : (x > 600 ? 200.0f : 150.0f);
    pine(p, x, 452, h, h * 0.5f, rgb(0x121832), rgb(0xB8C4E6));
  }
  if (illuminations) bokeh(glow, 60, 300, 360, seed + 4, {0xFFD070, 0xFF9060, 0xA0C8FF, 0xFFF0D0}, 1.5f, 4);
  airSnow(p, 90, seed + 5, 0.7f);
  p.resolve();
  glow.apply(p, 2);
  return p;
}

void drawTitleLogo(Picture& p, TextRasteriser& font, float cx, float top, float opacity) {
  const char* title = "ゆきあかり";
  const int cell = 76;
  float w = static_cast<float>(Picture::textWidth(title, cell));
  Picture glow(W, H, 1);
  glow.text(font, title, cx - w / 2, top, cell, solid(rgb(0x9CC8FF, 0.9f * opacity)));
  glow.blur(6);
  p.drawOver(glow);
  Picture crisp(W, H, 3);
  crisp.text(font, title, cx - w / 2, top, cell,
             linear({0, top}, {0, top + cell}, {{0, rgb(0xFFFFFF, opacity)}, {1, rgb(0xCFE2FF, opacity)}}));
  crisp.fillShape(snowCrystal(cx - w / 2 - 20, top + 12, 13, 2.2f, 0.2f), solid(rgb(0xFFFFFF, opacity)));
  const char* sub = "― 雪の灯る夜に ―";
  crisp.text(font, sub, cx - static_cast<float>(Picture::textWidth(sub, 20)) / 2.0f, top + cell + 14, 20, solid(rgb(0xE8F0FF, 0.95f * opacity)));
  crisp.text(font, "Y U K I A K A R I", cx - static_cast<float>(Picture::textWidth("Y U K I A K A R I", 14)) / 2.0f, top - 22, 14,
             solid(rgb(0xAFC8F0, 0.9f * opacity)));
  crisp.resolve();
  p.drawOver(crisp);
}

void makeBackgrounds(const Output& out) {
  street(out);
  school(out);
  park(out);
  library(out);
  festival(out);
  hill(out);
  room(out);

  // The title picture does not go through finish: nightTown has resolved it already, and the
  // shade, logo and small text are added before it is written.
  Picture title = nightTown(3, true);
  // Calm the middle, where the menu lies, and draw the name above it.
  Picture shade(W, H, 1);
  // The blur turns the dark ellipse into a patch without an edge. It is laid down before the logo
  // so that it does not dim the lettering.
  shade.fillShape(ellipse(320, 335, 170, 115), solid(rgb(0x050A20, 0.45f)));
  shade.blur(30);
  title.drawOver(shade);
  drawTitleLogo(title, *out.font, 320, 72, 1);
  title.text(*out.font, "Tavrin デモ", 548, 460, 12, solid(rgb(0xC8D4F0, 0.7f)));
  out.bmp("Dat/Img/Title.bmp", title.pixels(), W, H);
}

}  // namespace tavrin::demo
