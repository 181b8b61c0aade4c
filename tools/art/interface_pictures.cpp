// The fixed pictures the system loads by name, laid out on the geometry the screens use and
// drawn in a skin's colours.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/interface_skin.h"
#include "art/output.h"

namespace tavrin::art {
namespace {

constexpr float kPi = 3.14159265f;
// Pure green, the key colour of every keyed BMP made here. Those files carry no alpha, so whatever
// draws them must leave out this same colour.
constexpr uint32_t kKey = 0x00FF00;

std::string num(int v) { return std::to_string(v); }

// Text with a hard dark outline, for keyed pictures drawn over any background.
void outlinedText(Picture& p, TextRasteriser& font, const std::string& s, float x, float y, int cell,
                  const Rgba& fill, const Rgba& outline, float thickness = 1.5f) {
  for (int k = 0; k < 16; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / 16;
    p.text(font, s, x + thickness * std::cos(a), y + thickness * std::sin(a), cell, solid(outline));
  }
  p.text(font, s, x, y, cell, solid(fill));
}

void centredText(Picture& p, TextRasteriser& font, const std::string& s, float cx, float y, int cell,
                 const Paint& paint) {
  p.text(font, s, cx - static_cast<float>(Picture::textWidth(s, cell)) / 2.0f, y, cell, paint);
}

// The dark translucent glass of the panels, made opaque over what lies below in BMP screens.
Paint glass(const InterfaceSkin& skin, float top, float bottom, float opacity) {
  // top and bottom are heights in the picture, not colours. With the shape's own upper and lower
  // edge passed in, it gets the full gradient whatever its place or size; opacity scales both ends
  // alike.
  return linear({0, top}, {0, bottom}, {{0, scaled(skin.glassTop, opacity)}, {1, scaled(skin.glassBottom, opacity)}});
}

void panel(Picture& p, const InterfaceSkin& skin, float x, float y, float w, float h, float r, float opacity) {
  Path shape = roundRect(x, y, w, h, r);
  p.fillShape(shape, glass(skin, y, y + h, opacity));
  // The stroke follows the points as an open line, so the first point is repeated at the end to
  // close the border. Filling uses the shape without that extra point. The frames further down are
  // closed in the same way.
  Path edge = shape;
  edge.push_back(shape.front());
  p.strokeLine(edge, 1.2f, solid(skin.panelEdge));
}

// ---- title items ------------------------------------------------------------------------------

void titleItems(const Output& out, const InterfaceSkin& skin) {
  const struct {
    const char* file;
    const char* text;
  } items[] = {{"TextStart", skin.words.start}, {"TextLoad", skin.words.resume},
               {"TextExit", skin.words.quit}, {"TextHome", skin.words.homePage}};
  for (const auto& item : items) {
    for (bool lit : {false, true}) {
      Picture p(200, 40, 4);
      int cell = 24;
      float w = static_cast<float>(Picture::textWidth(item.text, cell));
      float x = (200 - w) / 2, y = 8;
      if (lit) {
        // Two small crystals beside the word and a warm line under it.
        p.fillShape(skin.ornament(x - 18, 20, 8, 2.2f, 0), solid(skin.ink));
        p.fillShape(skin.ornament(x - 18, 20, 7, 1.2f, 0), solid(skin.warm));
        p.fillShape(skin.ornament(x + w + 18, 20, 8, 2.2f, 0), solid(skin.ink));
        p.fillShape(skin.ornament(x + w + 18, 20, 7, 1.2f, 0), solid(skin.warm));
        p.fillShape(roundRect(x - 4, 34, w + 8, 4, 2), solid(skin.ink));
        p.fillShape(roundRect(x - 3, 35, w + 6, 2, 1), solid(skin.warm));
      }
      outlinedText(p, *out.font, item.text, x, y, cell, lit ? skin.itemLitText : skin.light,
                   lit ? skin.itemLitOutline : skin.ink, 2.0f);
      out.bmp(std::string("Dat/Img/") + item.file + (lit ? "S" : "") + ".bmp", p.keyedPixels(kKey), 200, 40);
    }
  }
}

// ---- text window, marks and icons ---------------------------------------------------------------

void textWindow(const Output& out, const InterfaceSkin& skin) {
  Picture p(640, 150, 3);
  // The panel with the icon tab at the top right, as one outline.
  Path outline = roundedPolygon({{6, 24}, {484, 24}, {488, 0}, {636, 0}, {636, 146}, {6, 146}}, 10);
  // The gradient runs over the full 150 rows, not just the panel, so the middle colour at 0.3
  // falls on y 45.
  p.fillShape(outline, linear({0, 0}, {0, 150}, {{0, skin.windowTop}, {0.3f, skin.windowMiddle},
                                                  {1, skin.windowBottom}}));
  Path closed = outline;
  closed.push_back(outline.front());
  p.strokeLine(closed, 1.6f, solid(skin.windowEdge));
  // Follows the outline, tab included, five pixels further in along the outer sides. Its points
  // are written out by hand, so a change to the outline's points has to be made here too.
  Path inner = roundedPolygon({{11, 29}, {480, 29}, {493, 5}, {631, 5}, {631, 141}, {11, 141}}, 7);
  inner.push_back(inner.front());
  p.strokeLine(inner, 0.8f, solid(skin.windowInner));
  // A soft light along the top edge and a few crystals as an ornament.
  p.fillShape(roundRect(20, 25.5f, 440, 2, 1), linear({20, 0}, {460, 0}, {{0, rgb(0xFFFFFF, 0)},
                                                                         {0.3f, rgb(0xFFFFFF, 0.35f)},
                                                                         {1, rgb(0xFFFFFF, 0)}}));
  // Positions and radii belong together by index: the crystals shrink from 7 to 3.5 towards the
  // right.
  float xs[] = {24, 40, 53};
  float rs[] = {7, 5, 3.5f};
  for (int i = 0; i < 3; ++i) p.fillShape(skin.ornament(xs[i], 25, rs[i], 1.3f, 0), solid(skin.windowOrnament));
  // Written as TGA from the plain pixels, not the keyed ones, so soft edges and translucent
  // colours keep their alpha.
  out.tga("Dat/Img/TextWin.tga", p.pixels(), 640, 150);
}

// The click-wait marks: one strip of 4 × 3 cells of 16×16.
void markCells(const Output& out, const InterfaceSkin& skin) {
  Picture p(64, 48, 6);
  auto triangle = [](float cx, float cy, float s) {
    return Path{{cx - s, cy - s * 0.6f}, {cx + s, cy - s * 0.6f}, {cx, cy + s * 0.8f}};
  };
  // Row 0: a triangle that bobs; row 1 (auto): a crystal that turns; row 2 (skip): ▶▶.
  const float bob[] = {0, 1, 2, 1};
  for (int c = 0; c < 4; ++c) {
    float cx = static_cast<float>(16 * c + 8), cy = 7 + bob[c];
    Path t = triangle(cx, cy, 5);
    p.fillShape(roundedPolygon(triangle(cx, cy, 6.6f), 1.5f), solid(skin.ink));
    p.fillShape(roundedPolygon(t, 1), linear({0, cy - 4}, {0, cy + 4}, {{0, skin.markTop}, {1, skin.markBottom}}));
    float a = kPi / 12 * static_cast<float>(c);
    p.fillShape(skin.ornament(cx, 24, 6.5f, 2.6f, a), solid(skin.ink));
    p.fillShape(skin.ornament(cx, 24, 6, 1.4f, a), solid(skin.warm));
  }
  for (float dx : {0.0f, 6.0f}) {
    Path t = {{2 + dx, 35}, {9 + dx, 40}, {2 + dx, 45}};
    p.fillShape(roundedPolygon({{0.5f + dx, 33}, {11 + dx, 40}, {0.5f + dx, 47}}, 1.5f), solid(skin.ink));
    p.fillShape(t, solid(skin.markSkip));
  }
  out.bmp("Dat/Img/Next.bmp", p.keyedPixels(kKey), 64, 48);
}

void icons(const Output& out, const InterfaceSkin& skin) {
  const char* names[] = {"IconQSave", "IconQLoad", "IconBackLog", "IconAuto", "IconSkip", "IconHide", "IconOpt"};
  for (int i = 0; i < 7; ++i) {
    Picture p(16, 16, 8);
    p.fillShape(roundRect(0.5f, 0.5f, 15, 15, 3.5f), solid(skin.iconRim));
    p.fillShape(roundRect(1.5f, 1.5f, 13, 13, 2.6f), linear({0, 1}, {0, 15}, {{0, skin.iconTop}, {1, skin.iconBottom}}));
    Paint glyph = solid(skin.iconGlyph);
    switch (i) {
      case 0:  // an arrow into a tray
      case 1: {  // an arrow out of it
        bool up = i == 1;
        float tip = up ? 3.2f : 10.2f, base = up ? 8 : 5;
        p.fillShape(Path{{8, tip}, {11.5f, base}, {4.5f, base}}, glyph);
        p.fillShape(rect(6.9f, up ? 7.5f : 3, 2.2f, 4.2f), glyph);
        p.fillShape(Path{{3.5f, 11}, {4.7f, 11}, {4.7f, 12.1f}, {11.3f, 12.1f}, {11.3f, 11}, {12.5f, 11},
                         {12.5f, 13.2f}, {3.5f, 13.2f}},
                    glyph);
        break;
      }
      case 2:  // lines of text
        for (int k = 0; k < 3; ++k) p.fillShape(roundRect(4, 4.2f + 3.2f * static_cast<float>(k), k == 2 ? 5.5f : 8, 1.7f, 0.8f), glyph);
        p.fillShape(Path{{11, 10}, {13, 12.5f}, {9, 12.5f}}, solid(skin.warm));
        break;
      case 3:  // play
        p.fillShape(roundedPolygon({{5.5f, 4}, {12, 8}, {5.5f, 12}}, 0.8f), glyph);
        break;
      case 4:  // fast forward
        p.fillShape(roundedPolygon({{3.5f, 4.5f}, {8, 8}, {3.5f, 11.5f}}, 0.6f), glyph);
        p.fillShape(roundedPolygon({{8, 4.5f}, {12.5f, 8}, {8, 11.5f}}, 0.6f), glyph);
        break;
      case 5: {  // a window crossed out
        Path frame = rect(3.5f, 4.5f, 9, 7);
        frame.push_back(frame.front());
        p.strokeLine(frame, 1.2f, glyph);
        p.strokeLine({{3, 13}, {13, 3}}, 1.6f, solid(skin.warm));
        break;
      }
      default: {  // a gear
        Path gear;
        for (int k = 0; k < 32; ++k) {
          float a = 2 * kPi * static_cast<float>(k) / 32;
          float r = (k % 4 < 2) ? 5.6f : 4.3f;
          gear.push_back({8 + r * std::cos(a), 8 + r * std::sin(a)});
        }
        Path hole = ellipse(8, 8, 1.8f, 1.8f, 24);
        std::reverse(hole.begin(), hole.end());
        p.fillShape({gear, hole}, glyph);
      }
    }
    out.bmp(std::string("Dat/Img/") + names[i] + ".bmp", p.keyedPixels(kKey), 16, 16);
  }
}

void snowFlakes(const Output& out) {
  // The first three flakes are soft discs that grow larger and fainter, the last is a crystal.
  // They are saved as Snow00 to Snow03.
  for (int k = 0; k < 4; ++k) {
    Picture p(32, 32, 4);
    if (k < 3) {
      const float radius[] = {2.6f, 4.2f, 7.5f};
      const float alpha[] = {0.95f, 0.85f, 0.45f};
      p.fillShape(ellipse(16, 16, radius[k], radius[k]), radial({16, 16}, radius[k], {{0, rgb(0xFFFFFF, alpha[k])}, {1, rgb(0xEAF2FF, alpha[k] * 0.6f)}}));
      // The largest disc gets more than twice the blur of the others, like a flake close to the
      // eye.
      p.blur(k == 2 ? 2.2f : 1.0f);
    } else {
      p.fillShape(snowCrystal(16, 16, 10, 1.6f, 0.3f), solid(rgb(0xFFFFFF, 0.95f)));
      // The crystal is resolved before another picture draws from it; the screens further down
      // treat their interface layer in the same order.
      p.resolve();
      Picture glow(32, 32, 1);
      glow.fillShape(ellipse(16, 16, 6, 6), solid(rgb(0xDDEBFF, 0.35f)));
      glow.blur(2.5f);
      // The glow has to lie beneath the crystal, so the crystal is drawn onto the glow and the
      // result put back into p, which the common output line writes.
      glow.drawOver(p);
      p = glow;
    }
    out.tga("Dat/Img/Snow0" + num(k) + ".tga", p.pixels(), 32, 32);
  }
}

void plainPictures(const Output& out, const InterfaceSkin& skin) {
  Picture white(640, 480, 1), black(640, 480, 1);
  white.fill(solid(rgb(0xFFFFFF)));
  black.fill(solid(rgb(0x000000)));
  out.bmp("Dat/Img/White.bmp", white.pixels(), 640, 480);
  out.bmp("Dat/Img/Black.bmp", black.pixels(), 640, 480);

  // Stripes that say "missing" at any size, since a small picture shows only a corner of it.
  for (bool alpha : {false, true}) {
    Picture p(640, 480, 1);
    p.fill([&](float x, float y) {
      bool stripe = static_cast<int>((x + y) / 16) % 2 == 0;
      return scaled(stripe ? skin.errorStripe : skin.errorGround, alpha ? 0.8f : 1);
    });
    for (float y = 40; y < 480; y += 120) {
      p.fillShape(roundRect(120, y, 400, 44, 8), solid(rgb(0x000000, 0.7f)));
      centredText(p, *out.font, skin.words.missingPicture, 320, y + 10, 24, solid(rgb(0xFFFFFF)));
    }
    if (alpha) out.tga("Dat/Img/Error.tga", p.pixels(), 640, 480);
    else out.bmp("Dat/Img/Error.bmp", p.pixels(), 640, 480);
  }

  Picture none(160, 120, 3);
  none.fill(linear({0, 0}, {0, 120}, {{0, skin.emptyTop}, {1, skin.emptyBottom}}));
  none.fillShape(skin.ornament(80, 52, 30, 3, 0.2f), solid(skin.emptyOrnament));
  centredText(none, *out.font, "NO DATA", 80, 72, 20, solid(skin.emptyText));
  Path frame = rect(1, 1, 158, 118);
  frame.push_back(frame.front());
  none.strokeLine(frame, 1.5f, solid(skin.emptyFrame));
  out.bmp("Dat/Img/NoData.bmp", none.pixels(), 160, 120);
}

// ---- save and load screens ----------------------------------------------------------------------

int slotLeft(int k) { return k == 0 ? 28 : 208 + 138 * ((k - 1) % 3); }
// Slot 0 is the quick-save slot, apart at the left; slots 1 to 12 fill three columns and four
// rows, left to right. Slot 5 has k - 1 = 4, so it is in column 1 and row 1, at x 346 and y 115.
// The last one ends at x 612 and y 327.
int slotTop(int k) { return k == 0 ? 123 : 41 + 74 * ((k - 1) / 3); }

// x is the left edge of a tab 64 wide, and page counts from 0 while the label counts from 1. The
// caller passes the colours, so one shape serves the plain, pointed-at and background tabs.
void tab(Picture& p, TextRasteriser& font, float x, int page, const Rgba& face, const Rgba& ink,
         const Rgba& edge) {
  p.fillShape(roundedPolygon({{x + 1, 33}, {x + 1, 1}, {x + 63, 1}, {x + 63, 33}}, 9), solid(edge));
  // The face lies 1.5 inside the edge at the left, top and right but reaches the same y 33 at the
  // bottom, so no strip of edge colour is left under it.
  p.fillShape(roundedPolygon({{x + 2.5f, 33}, {x + 2.5f, 2.5f}, {x + 61.5f, 2.5f}, {x + 61.5f, 33}}, 8),
              linear({0, 2}, {0, 33}, {{0, face}, {1, mix(face, rgb(0x000000), 0.15f)}}));
  centredText(p, font, num(page + 1), x + 32, 5, 24, solid(ink));
}

void pageTabs(const Output& out, const InterfaceSkin& skin) {
  // Five pages in two states give Page1.bmp and Page1Opt.bmp up to Page5.bmp and Page5Opt.bmp.
  for (int page = 0; page < 5; ++page) {
    for (bool hover : {false, true}) {
      Picture p(64, 32, 4);
      if (hover) tab(p, *out.font, 0, page, skin.tabHoverFace, skin.tabHoverInk, skin.tabHoverEdge);
      else tab(p, *out.font, 0, page, skin.tabFace, skin.tabInk, skin.tabEdge);
      // The tab's bottom edge opens into the page below it.
      out.bmp("Dat/Img/Page" + num(page + 1) + (hover ? "Opt" : "") + ".bmp", p.keyedPixels(kKey), 64, 32);
    }
  }
}

void saveHighlight(const Output& out, const InterfaceSkin& skin) {
  // 128×64 with corners of about 6, the size and shape of a slot on the save and load screens, so
  // it fits over one exactly.
  Picture p(128, 64, 4);
  p.fillShape(roundRect(0.5f, 0.5f, 127, 63, 6), solid(skin.highlightFill));
  Path edge = roundRect(1.5f, 1.5f, 125, 61, 5.5f);
  edge.push_back(edge.front());
  p.strokeLine(edge, 2.2f, solid(skin.highlightEdge));
  Path inner = roundRect(4.5f, 4.5f, 119, 55, 4);
  inner.push_back(inner.front());
  p.strokeLine(inner, 1.2f, solid(skin.highlightInner));
  p.fillShape(skin.ornament(116, 12, 6, 1.2f, 0), solid(skin.highlightOrnament));
  out.tga("Dat/Img/SaveOpt.tga", p.pixels(), 128, 64);
}

void saveLoadScreen(const Output& out, const InterfaceSkin& skin, bool save) {
  Picture p(640, 480, 3);
  Picture back = skin.backdrop(save ? Backdrop::SaveScreen : Backdrop::LoadScreen);
  p.fill(solid(rgb(0x000000)));
  p.resolve();
  p.drawOver(back);
  p.fill(solid(save ? skin.saveTint : skin.loadTint));
  Picture ui(640, 480, 3);
  TextRasteriser& font = *out.font;
  const Rgba accent = save ? skin.saveAccent : skin.loadAccent;
  // The heading, the quick-save slot's caption, the preview and its text panel.
  ui.text(font, save ? "SAVE" : "LOAD", 26, 14, 18, solid(accent));
  outlinedText(ui, font, save ? skin.words.saveHeading : skin.words.loadHeading, 24, 36, 40, rgb(0xFFFFFF), skin.headingOutline, 1.5f);
  ui.fillShape(roundRect(24, 84, 140, 2, 1), linear({24, 0}, {164, 0}, {{0, accent}, {1, scaled(accent, 0)}}));
  ui.text(font, skin.words.quickSave, 30, 100, 16, solid(skin.captionText));
  panel(ui, skin, 14, 205, 172, 132, 6, 0.85f);
  panel(ui, skin, 6, 344, 628, 130, 10, 0.86f);
  // Page tabs as they look when neither current nor pointed at.
  for (int page = 0; page < 5; ++page)
    tab(ui, font, static_cast<float>(219 + 80 * page), page, skin.tabBackFace, skin.tabBackInk, skin.tabBackEdge);
  ui.fillShape(rect(200, 33, 420, 1.5f), solid(skin.tabLine));
  // The slots; the screen writes their numbers, dates and times in white.
  for (int k = 0; k <= 12; ++k) {
    float x = static_cast<float>(slotLeft(k)), y = static_cast<float>(slotTop(k));
    Path s = roundRect(x, y, 128, 64, 6);
    ui.fillShape(s, glass(skin, y, y + 64, 0.88f));
    s.push_back(s.front());
    ui.strokeLine(s, 1.3f, solid(scaled(accent, 0.75f)));
    ui.fillShape(rect(x + 10, y + 34, 108, 1), solid(rgb(0xFFFFFF, 0.18f)));
  }
  // A light disc behind the black "×" the screen draws at the top right.
  ui.fillShape(ellipse(623, 16, 14, 14), solid(skin.closeShadow));
  ui.fillShape(ellipse(623, 16, 12.5f, 12.5f), radial({620, 12}, 16, {{0, skin.closeLight}, {1, skin.closeShade}}));
  ui.resolve();
  p.drawOver(ui);
  out.bmp(save ? "Dat/Img/SaveBack.bmp" : "Dat/Img/LoadBack.bmp", p.pixels(), 640, 480);
}

// ---- option screen ----------------------------------------------------------------------------

void optionScreen(const Output& out, const InterfaceSkin& skin) {
  TextRasteriser& font = *out.font;
  Picture p(640, 480, 1);
  p.drawOver(skin.backdrop(Backdrop::OptionScreen));
  p.fill(solid(skin.optionTint));

  Picture ui(640, 480, 3);
  outlinedText(ui, font, skin.words.optionHeading, 18, 20, 24, rgb(0xFFFFFF), skin.headingOutline, 1.5f);
  ui.text(font, "OPTION", 20, 50, 14, solid(skin.optionAccent));
  ui.fillShape(roundRect(18, 70, 120, 2, 1), linear({18, 0}, {138, 0}, {{0, skin.optionAccent}, {1, scaled(skin.optionAccent, 0)}}));
  panel(ui, skin, 156, 6, 478, 296, 12, 0.82f);
  panel(ui, skin, 466, 356, 170, 104, 10, 0.82f);
  panel(ui, skin, 18, 318, 430, 150, 10, 0.55f);

  const Rgba caption = skin.optionCaption, dim = skin.optionDim;
  auto captionAt = [&](const char* s, float y) { ui.text(font, s, 170, y, 20, solid(caption)); };
  auto box = [&](float x, float y, float w, float h) {
    Path b = roundRect(x + 2, y + 2, w - 4, h - 4, 5);
    ui.fillShape(b, solid(skin.boxFill));
    b.push_back(b.front());
    ui.strokeLine(b, 1.5f, solid(skin.boxEdge));
  };
  // Text speed: button i at x 592 − 80i, the slowest at the left.
  captionAt(skin.words.textSpeed, 38);
  const auto& speeds = skin.words.speeds;
  for (int i = 0; i < 4; ++i) {
    float x = static_cast<float>(592 - 80 * i);
    box(x, 32, 32, 32);
    centredText(ui, font, speeds[static_cast<size_t>(i)], x + 16, 14, 14, solid(dim));
  }
  // The two sliders: the marker's centre runs from x 386 (silence) to 586.
  auto slider = [&](float y) {
    ui.fillShape(roundRect(380, y - 4, 212, 8, 4), solid(skin.sliderGroove));
    ui.fillShape(roundRect(382, y - 2, 208, 4, 2), linear({382, 0}, {590, 0}, {{0, skin.sliderLow}, {1, skin.sliderHigh}}));
    for (int t = 0; t <= 8; ++t) ui.fillShape(rect(static_cast<float>(386 + 25 * t) - 0.5f, y + 7, 1, t % 4 == 0 ? 5 : 3), solid(dim));
  };
  captionAt(skin.words.music, 84);
  slider(94);
  ui.text(font, skin.words.mute, 344, 89, 12, solid(dim));
  captionAt(skin.words.soundEffects, 134);
  slider(144);
  ui.text(font, skin.words.mute, 344, 139, 12, solid(dim));
  // Display mode.
  captionAt(skin.words.display, 181);
  box(392, 176, 32, 31);
  ui.text(font, skin.words.window, 430, 182, 18, solid(caption));
  box(552, 176, 32, 31);
  ui.text(font, skin.words.fullScreen, 588, 183, 16, solid(caption));
  // Save and load (the button images lie over this row).
  captionAt(skin.words.data, 266);
  ui.fillShape(rect(170, 230, 448, 1), solid(rgb(0xFFFFFF, 0.15f)));
  // The panel at the bottom left: the game's name among a few ornaments.
  for (int k = 0; k < 9; ++k) {
    Random r(static_cast<uint32_t>(77 + k));
    ui.fillShape(skin.ornament(r.uniform(40, 430), r.uniform(336, 452), r.uniform(6, 16), 1.4f, r.uniform(0, 1)),
                 solid(skin.nameOrnament));
  }
  centredText(ui, font, skin.gameName, 233, 368, 32, solid(skin.nameText));
  centredText(ui, font, skin.gameTagline, 233, 414, 16, solid(skin.taglineText));
  ui.resolve();
  p.drawOver(ui);
  out.bmp("Dat/Img/Option.bmp", p.pixels(), 640, 480);
}

// A button plate with its label; the width of the plate is the button's hit width.
void button(const Output& out, const InterfaceSkin& skin, const std::string& file, int w, int h, int plateWidth,
            const char* label, int cell) {
  Picture p(w, h, 4);
  p.fillShape(roundRect(0.5f, 0.5f, static_cast<float>(plateWidth - 1), static_cast<float>(h - 1), static_cast<float>(h) / 3.0f),
              solid(skin.ink));
  p.fillShape(roundRect(1.5f, 1.5f, static_cast<float>(plateWidth - 3), static_cast<float>(h - 3), static_cast<float>(h) / 3.5f),
              linear({0, 0}, {0, static_cast<float>(h)}, {{0, skin.buttonTop}, {1, skin.buttonBottom}}));
  centredText(p, *out.font, label, static_cast<float>(plateWidth) / 2.0f, static_cast<float>(h - cell) / 2.0f, cell, solid(skin.buttonLabel));
  out.bmp("Dat/Img/" + file, p.keyedPixels(kKey), w, h);
}

void optionParts(const Output& out, const InterfaceSkin& skin) {
  button(out, skin, "OptSave.bmp", 128, 32, 87, skin.words.saveButton, 18);
  button(out, skin, "OptLoad.bmp", 128, 32, 77, skin.words.loadButton, 18);
  button(out, skin, "OptEndOption.bmp", 150, 16, 150, skin.words.closeOptions, 14);
  button(out, skin, "OptGoTitle.bmp", 150, 16, 150, skin.words.toTitle, 14);
  button(out, skin, "OptEndGame.bmp", 150, 16, 150, skin.words.quitGame, 14);

  Picture mark(32, 32, 6);
  mark.fillShape(ellipse(16, 16, 12.5f, 12.5f), solid(skin.ink));
  mark.fillShape(ellipse(16, 16, 11, 11), radial({13, 12}, 14, {{0, skin.markerCentre}, {0.6f, skin.markerMiddle}, {1, skin.markerEdge}}));
  mark.fillShape(skin.ornament(16, 16, 7.5f, 1.5f, 0), solid(skin.markerOrnament));
  out.bmp("Dat/Img/Select.bmp", mark.keyedPixels(kKey), 32, 32);
}

void calendar(const Output& out, const InterfaceSkin& skin) {
  auto marked = [&](int month, int day) {
    return std::find(skin.markedDays.begin(), skin.markedDays.end(), std::pair{month, day}) != skin.markedDays.end();
  };
  auto markedMonth = [&](int month) {
    return std::any_of(skin.markedDays.begin(), skin.markedDays.end(), [&](auto d) { return d.first == month; });
  };
  Picture p(224, 250, 3);
  p.fill(linear({0, 0}, {0, 250}, {{0, skin.paperTop}, {1, skin.paperBottom}}));
  p.fillShape(rect(0, 0, 224, 26), solid(skin.calendarHead));
  centredText(p, *out.font, skin.words.calendar, 112, 5, 16, solid(rgb(0xFFFFFF)));
  const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int weekday = 1;  // the weekday of January the first
  for (int m = 0; m < 12; ++m) {
    float x = static_cast<float>(6 + 72 * (m % 3)), y = static_cast<float>(31 + 55 * (m / 3));
    bool special = markedMonth(m + 1);
    p.fillShape(roundRect(x, y, 68, 51, 4), solid(special ? skin.calendarMarkedBox : skin.calendarBox));
    Path edge = roundRect(x, y, 68, 51, 4);
    edge.push_back(edge.front());
    p.strokeLine(edge, 0.8f, solid(skin.calendarEdge));
    p.text(*out.font, skin.words.months[static_cast<size_t>(m)], x + 3, y + 2, 12, solid(special ? skin.calendarMarkedMonth : skin.calendarHead));
    for (int d = 0; d < days[m]; ++d) {
      int cell = weekday + d;
      float dx = x + 6 + 8.6f * static_cast<float>(cell % 7), dy = y + 18 + static_cast<float>(6 * (cell / 7));
      bool sunday = cell % 7 == 0;
      bool circled = marked(m + 1, d + 1);
      p.fillShape(ellipse(dx, dy, circled ? 2.6f : 1.4f, circled ? 2.6f : 1.4f),
                  solid(circled ? skin.calendarMarked : sunday ? skin.calendarSunday : skin.calendarDay));
    }
    weekday = (weekday + days[m]) % 7;
  }
  out.bmp("Dat/Img/Calander12Month.bmp", p.pixels(), 224, 250);
}

}  // namespace

InterfaceWords englishWords() {
  InterfaceWords w;
  w.start = "New Game";
  w.resume = "Continue";
  w.quit = "Quit";
  w.homePage = "Home Page";
  w.missingPicture = "Picture not found";
  w.saveHeading = "Save";
  w.loadHeading = "Load";
  w.quickSave = "Quick save";
  w.optionHeading = "Options";
  w.textSpeed = "Text speed";
  w.speeds = {"Instant", "Fast", "Normal", "Slow"};
  w.music = "Music";
  w.soundEffects = "Sounds";
  w.mute = "Mute";
  w.display = "Display";
  w.window = "Window";
  // Beside its box at x 588 there is room for four letters.
  w.fullScreen = "Full";
  w.data = "Data";
  w.saveButton = "Save";
  w.loadButton = "Load";
  w.closeOptions = "Close options";
  w.toTitle = "Back to title";
  w.quitGame = "Quit the game";
  w.calendar = "Calendar";
  w.months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return w;
}

// Each step draws and writes its own pictures and reads none made by another. The save and load
// screens share one function and differ by the flag, which picks backdrop, tint, accent, heading
// and file name.
void makeInterface(const Output& out, const InterfaceSkin& skin) {
  titleItems(out, skin);
  textWindow(out, skin);
  markCells(out, skin);
  icons(out, skin);
  snowFlakes(out);
  plainPictures(out, skin);
  pageTabs(out, skin);
  saveHighlight(out, skin);
  saveLoadScreen(out, skin, true);
  saveLoadScreen(out, skin, false);
  optionScreen(out, skin);
  optionParts(out, skin);
  calendar(out, skin);
}

}  // namespace tavrin::art
