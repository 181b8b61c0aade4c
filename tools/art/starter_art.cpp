// The new game's pictures: plain gradients, diamonds and one friendly figure, nothing a maker
// would want to keep but everything a first game needs to run.
#include "art/starter_art.h"

#include <algorithm>
#include <cmath>

namespace tavrin::art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kKey = 0x00FF00;
constexpr int W = 640, H = 480;

using Stops = std::vector<std::pair<float, Rgba>>;

// Dusk from slate blue through mauve to a warm haze at the bottom; `hue` shifts it a little so
// the screens do not look all alike.
Picture dusk(float hue) {
  Picture p(W, H, 1);
  p.fill(linear({0, 0}, {160 * hue, H}, {{0, rgb(0x3B4663)}, {0.55f, mix(rgb(0x7A6E8E), rgb(0x5F7590), hue)},
                                          {1, mix(rgb(0xD8A489), rgb(0xB9B6A2), hue)}}));
  // A few large soft discs of light.
  Random r(31 + static_cast<uint32_t>(hue * 10));
  Picture light(W, H, 1);
  for (int k = 0; k < 7; ++k) {
    float x = r.uniform(0, W), y = r.uniform(40, H - 40), radius = r.uniform(40, 110);
    light.fillShape(ellipse(x, y, radius, radius, 64), solid(rgb(0xFFF3E6, r.uniform(0.04f, 0.10f))));
  }
  light.blur(6);
  p.drawOver(light);
  return p;
}

std::vector<Path> diamond(float cx, float cy, float radius, float width, float rotation) {
  float k = radius * 0.55f + width * 0.5f;
  Path d;
  for (int i = 0; i < 4; ++i) {
    float a = rotation + kPi / 2 * static_cast<float>(i);
    d.push_back({cx + k * std::cos(a), cy + k * std::sin(a)});
  }
  return {d};
}

// The largest cell (in pixels) at which the text fits the width, at most `largest`.
int fittingCell(const std::string& text, float width, int largest) {
  int cell = largest;
  while (cell > 12 && static_cast<float>(Picture::textWidth(text, cell)) > width) cell -= 2;
  return cell;
}

void hills(Picture& p, float base, float amplitude, float period, uint32_t seed, const Paint& paint) {
  Path shape;
  for (float x = -10; x <= W + 10; x += 4) shape.push_back({x, base - amplitude * fbm(x / period, 0.5f, seed, 4)});
  shape.push_back({W + 10, H + 2});
  shape.push_back({-10, H + 2});
  p.fillShape(shape, paint);
}

Picture landscape(bool evening) {
  Picture p(W, H, 2);
  Stops sky = evening ? Stops{{0, rgb(0x2E3A66)}, {0.5f, rgb(0xB8708A)}, {1, rgb(0xF2B880)}}
                      : Stops{{0, rgb(0x6FA8DC)}, {0.6f, rgb(0xB8DCF2)}, {1, rgb(0xEAF4F0)}};
  p.fill(linear({0, 0}, {0, 330}, sky));
  // The sun, low and warm in the evening, high and pale in the morning, with a halo.
  Point sun = evening ? Point{470, 300} : Point{150, 110};
  float radius = evening ? 34 : 26;
  p.fillShape(ellipse(sun.x, sun.y, radius * 3, radius * 3, 96),
              radial(sun, radius * 3, {{0, rgb(evening ? 0xFFD9A0 : 0xFFFFF0, 0.5f)}, {1, rgb(0xFFFFFF, 0)}}));
  p.fillShape(ellipse(sun.x, sun.y, radius, radius, 96), solid(rgb(evening ? 0xFFE2B0 : 0xFFFDF2)));
  // Far hills, near hills, a meadow.
  hills(p, 300, 70, 160, evening ? 7 : 3, solid(evening ? rgb(0x5B4A6E) : rgb(0x8FB8A8)));
  hills(p, 360, 60, 120, evening ? 8 : 4, solid(evening ? rgb(0x3E3552) : rgb(0x6E9F7E)));
  hills(p, 420, 30, 90, evening ? 9 : 5,
        linear({0, 380}, {0, H}, {{0, evening ? rgb(0x2C2740) : rgb(0x5C8C5E)}, {1, evening ? rgb(0x1E1A2C) : rgb(0x3F6E45)}}));
  // A path winding into the distance.
  Path road = {{300, H + 2}, {372, H + 2}, {338, 420}, {330, 380}, {322, 362}, {318, 362}, {316, 380}, {310, 420}};
  p.fillShape(smoothClosed(road, 8), solid(evening ? rgb(0x6A5A70, 0.8f) : rgb(0xE8DCC0, 0.85f)));
  return p;
}

// A round friendly figure: head, hair, eyes, a scarf in the accent colour, on the key colour.
void guide(const Output& out, const std::string& name, bool smiling) {
  Picture p(512, 512, 2);
  const Rgba line = rgb(0x2E3440);
  const Rgba skin = rgb(0xF6DCC8), hair = rgb(0x5A4A6A), coat = rgb(0x5F7590), scarf = rgb(0xE07A6A);
  // Drawn high in its picture, so that the shoulders show above the text window.
  Path body = roundedPolygon({{176, 512}, {196, 314}, {256, 284}, {316, 314}, {336, 512}}, 40);
  p.fillShape(body, solid(line));
  p.fillShape(roundedPolygon({{182, 512}, {201, 318}, {256, 291}, {311, 318}, {330, 512}}, 36), solid(coat));
  p.fillShape(ellipse(256, 170, 98, 108), solid(line));
  p.fillShape(ellipse(256, 170, 93, 103), solid(skin));
  // Hair over the top of the head.
  Path fringe = smoothClosed({{158, 164}, {170, 94}, {220, 60}, {290, 60}, {342, 96}, {354, 164}, {330, 124},
                              {290, 110}, {256, 130}, {214, 110}, {180, 130}},
                             10);
  p.fillShape(fringe, solid(hair));
  p.fillShape(roundRect(190, 284, 132, 30, 14), solid(line));
  p.fillShape(roundRect(194, 287, 124, 24, 12), solid(scarf));
  // Eyes: open dots, or closed arcs when smiling; a mouth.
  for (float x : {220.0f, 292.0f}) {
    if (smiling) p.strokeLine(quadBezier({x - 12, 180}, {x, 166}, {x + 12, 180}, 12), 5, solid(line));
    else p.fillShape(ellipse(x, 176, 9, 12), solid(line));
  }
  p.strokeLine(smiling ? quadBezier({236, 218}, {256, 238}, {276, 218}, 12) : quadBezier({242, 222}, {256, 228}, {270, 222}, 12),
               4, solid(line));
  for (float x : {198.0f, 314.0f}) p.fillShape(ellipse(x, 206, 14, 8), solid(rgb(0xF0A0A0, 0.6f)));
  out.bmp("Dat/Img/" + name + ".bmp", p.keyedPixels(kKey), 512, 512);
}

}  // namespace

InterfaceSkin starterSkin(const std::string& gameName) {
  InterfaceSkin s;
  s.ornament = diamond;
  s.backdrop = [](Backdrop screen) {
    return dusk(screen == Backdrop::SaveScreen ? 0 : screen == Backdrop::LoadScreen ? 1 : 0.5f);
  };
  s.gameName = gameName;
  s.gameTagline = "";

  s.ink = rgb(0x262B36);
  s.light = rgb(0xFBF7EF);
  s.warm = rgb(0xF2A68F);
  s.itemLitText = rgb(0xFFFFFF);
  s.itemLitOutline = rgb(0x8A3E30);

  s.glassTop = rgb(0x3C4456);
  s.glassBottom = rgb(0x232833);
  s.panelEdge = rgb(0xF3E9DA, 0.45f);

  s.windowTop = rgb(0x3A4152, 0.82f);
  s.windowMiddle = rgb(0x2C3240, 0.85f);
  s.windowBottom = rgb(0x1E222C, 0.90f);
  s.windowEdge = rgb(0xF3E9DA, 0.70f);
  s.windowInner = rgb(0xF3E9DA, 0.18f);
  s.windowOrnament = rgb(0xF2A68F, 0.9f);

  s.markTop = rgb(0xFFFFFF);
  s.markBottom = rgb(0xF3D9C6);
  s.markSkip = rgb(0xF2A68F);

  s.iconRim = rgb(0xF3E9DA);
  s.iconTop = rgb(0x4A5366);
  s.iconBottom = rgb(0x2A303C);
  s.iconGlyph = rgb(0xFBF7EF);

  s.errorStripe = rgb(0xC0307A);
  s.errorGround = rgb(0x2A0A1E);

  s.emptyTop = rgb(0x3C4456);
  s.emptyBottom = rgb(0x232833);
  s.emptyOrnament = rgb(0xF2A68F, 0.25f);
  s.emptyText = rgb(0xF3E9DA);
  s.emptyFrame = rgb(0xF3E9DA, 0.7f);

  s.tabFace = rgb(0xFBF7EF);
  s.tabInk = rgb(0x2E3440);
  s.tabEdge = rgb(0xFFFFFF);
  s.tabHoverFace = rgb(0xE59A84);
  s.tabHoverInk = rgb(0xFFFFFF);
  s.tabHoverEdge = rgb(0xFFF1EA);
  s.tabBackFace = rgb(0x4A5366);
  s.tabBackInk = rgb(0xC9C3B8);
  s.tabBackEdge = rgb(0x7D8698);
  s.tabLine = rgb(0xF3E9DA, 0.8f);

  s.highlightFill = rgb(0xF2A68F, 0.18f);
  s.highlightEdge = rgb(0xFFF6EE, 0.95f);
  s.highlightInner = rgb(0xF2A68F, 0.55f);
  s.highlightOrnament = rgb(0xFFFFFF, 0.9f);

  s.saveTint = rgb(0x1E2433, 0.45f);
  s.loadTint = rgb(0x33241E, 0.40f);
  s.saveAccent = rgb(0xA9C4E0);
  s.loadAccent = rgb(0xF2B28F);
  s.headingOutline = rgb(0x262B36);
  s.captionText = rgb(0xF3E9DA);
  s.closeShadow = rgb(0x262B36, 0.6f);
  s.closeLight = rgb(0xFFFFFF);
  s.closeShade = rgb(0xE3DCD0);

  s.optionTint = rgb(0x1E2433, 0.45f);
  s.optionAccent = rgb(0xF2A68F);
  s.optionCaption = rgb(0xFBF7EF);
  s.optionDim = rgb(0xCFC8BC);
  s.boxFill = rgb(0x1E222C, 0.75f);
  s.boxEdge = rgb(0xF3E9DA, 0.9f);
  s.sliderGroove = rgb(0x1E222C, 0.8f);
  s.sliderLow = rgb(0x5F6B80);
  s.sliderHigh = rgb(0xF2A68F);
  s.nameOrnament = rgb(0xF3E9DA, 0.14f);
  s.nameText = rgb(0xFFFFFF, 0.85f);
  s.taglineText = rgb(0xF3E9DA, 0.6f);

  s.buttonTop = rgb(0xFBF7EF);
  s.buttonBottom = rgb(0xE3D8C8);
  s.buttonLabel = rgb(0x2E3440);
  s.markerCentre = rgb(0xFFF1EA);
  s.markerMiddle = rgb(0xF2A68F);
  s.markerEdge = rgb(0xC8705C);
  s.markerOrnament = rgb(0xFFFFFF);

  s.paperTop = rgb(0xFDFBF6);
  s.paperBottom = rgb(0xEEE8DC);
  s.calendarHead = rgb(0x3A4152);
  s.calendarBox = rgb(0xFFFFFF);
  s.calendarMarkedBox = rgb(0xFFFFFF);
  s.calendarEdge = rgb(0xB8B0A2);
  s.calendarDay = rgb(0x5F6B80);
  s.calendarSunday = rgb(0xC8705C);
  s.calendarMarked = rgb(0xC8705C);
  s.calendarMarkedMonth = rgb(0x3A4152);
  return s;
}

void makeStarterTitle(const Output& out, const std::string& gameName) {
  Picture p = dusk(0.3f);
  Picture ui(W, H, 3);
  // The name, as large as fits, with a soft shadow; a thin line and two diamonds under it.
  int cell = fittingCell(gameName, 580, 64);
  float w = static_cast<float>(Picture::textWidth(gameName, cell));
  float x = (W - w) / 2, y = static_cast<float>(150 - cell);
  Picture shadow(W, H, 1);
  shadow.text(*out.font, gameName, x + 2, y + 3, cell, solid(rgb(0x1E222C, 0.6f)));
  shadow.blur(2.5f);
  p.drawOver(shadow);
  ui.text(*out.font, gameName, x, y, cell, solid(rgb(0xFFFFFF)));
  float lineWidth = std::max(w, 200.0f);
  ui.fillShape(roundRect((W - lineWidth) / 2, 170, lineWidth, 2, 1),
               linear({(W - lineWidth) / 2, 0}, {(W + lineWidth) / 2, 0},
                      {{0, rgb(0xF3E9DA, 0)}, {0.5f, rgb(0xF3E9DA, 0.9f)}, {1, rgb(0xF3E9DA, 0)}}));
  ui.fillShape(diamond(W / 2.0f, 171, 8, 1.5f, 0), solid(rgb(0xF2A68F)));
  ui.resolve();
  p.drawOver(ui);
  out.bmp("Dat/Img/Title.bmp", p.pixels(), W, H);
}

void makeStarterStory(const Output& out) {
  for (bool evening : {false, true}) {
    Picture p = landscape(evening);
    out.bmp(evening ? "Dat/Img/bg_evening.bmp" : "Dat/Img/bg_morning.bmp", p.pixels(), W, H);
  }
  guide(out, "guide", false);
  guide(out, "guide_smile", true);
}

}  // namespace tavrin::art
