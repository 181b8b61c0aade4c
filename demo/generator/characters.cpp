// The two heroines, drawn as line-art figures in their expressions and poses; pure green around.
#include <cmath>
#include <string>

#include "assets.h"

namespace tavrin::demo {
namespace {

// Paints each figure as a stack of layers on one 512 by 512 picture and writes it out as a bitmap
// under Dat/Img. A Look supplies the colours and build, an Expression picks the face and pose, and
// makeCharacters pairs them and passes each pair to figure. The part functions share only the
// Picture and paint over what is already there, so the call order in figure decides what lies in
// front. Shapes use absolute coordinates with y growing downward, so moving one part means moving
// its neighbours too. This constant mirrors only the eyes and brows; other shapes have 256 written
// out.
constexpr float kAxis = 256;  // the figure's centre line
// Passed to keyedPixels when the picture is saved. None of the colours used here equals it; a new
// one should not either, or it could not be told from the surround.
constexpr uint32_t kKey = 0x00FF00;

// Filled by position in makeCharacters. The colours share one type, so reordering or inserting a
// field shifts the later ones without a compile error.
struct Look {
  Rgba hair, hairShade, hairLight, line;
  Rgba skin, skinShade, skinLine;
  Rgba iris, irisDark;
  Rgba coat, coatShade, coatLine, trim;
  Rgba scarf, scarfShade, scarfStripe;
  // Also picks the coat's fastening in body: two columns of round buttons when true, toggles when
  // false.
  bool longHair;    // straight hair to the waist, cut straight across the brow
  bool glasses;
};

enum class Eyes { Open, Happy, Wide, Soft };
enum class Brows { Calm, Up, Sad };
enum class Mouth { Smile, Laugh, Open, Small, Frown };
enum class Pose { Down, Wave, Book };

struct Expression {
  Eyes eyes;
  Brows brows;
  Mouth mouth;
  bool blush;
  // Lists that stop after blush get Down, for which figure adds no extra layer.
  Pose pose = Pose::Down;
};

// Repeats the first point at the end so that a stroked line includes the last edge. The path is
// taken by value, leaving the caller's shape unchanged, and it must not be empty because front()
// needs an element.
Path closedOf(Path p) {
  p.push_back(p.front());
  return p;
}

// A filled shape with its ink line.
void inked(Picture& p, const Path& shape, const Paint& fill, const Rgba& line, float width = 2.2f) {
  // Fill first, then line; the other way round the fill would cover part of the ink.
  p.fillShape(shape, fill);
  p.strokeLine(closedOf(shape), width, solid(line));
}

// Has to be the first layer: the outline is one solid mass, and the neck, coat and face drawn
// later cover its middle.
void backHair(Picture& p, const Look& k) {
  Path shape = k.longHair
                   ? smoothClosed({{256, 58}, {338, 80}, {366, 160}, {372, 300}, {384, 470}, {346, 496}, {300, 470},
                                   {212, 470}, {166, 496}, {128, 470}, {140, 300}, {146, 160}, {174, 80}})
                   : smoothClosed({{256, 60}, {336, 84}, {364, 160}, {368, 250}, {378, 318}, {352, 350}, {320, 330},
                                   {192, 330}, {160, 350}, {134, 318}, {144, 250}, {148, 160}, {176, 84}});
  // Both lengths share one gradient from y 60 to 480, so short hair, ending near 350, gets only
  // about 0.69 of the way to hairShade.
  inked(p, shape, linear({0, 60}, {0, 480}, {{0, k.hair}, {1, k.hairShade}}), k.line, 2.6f);
  // A few strands falling over the shoulders.
  float bottom = k.longHair ? 470 : 330;
  // Each strand starts 8 nearer the centre and ends 4 farther out. With long hair, x = 150 gives
  // (158, 200), (150, 410), (146, 462).
  for (float x : {150.0f, 166.0f, 346.0f, 362.0f})
    p.strokeLine(smoothOpen({{x + (x < 256 ? 8 : -8), 200}, {x, bottom - 60}, {x + (x < 256 ? -4 : 4), bottom - 8}}, 8), 1.4f,
                 solid(scaled(k.line, 0.45f)));
}

void body(Picture& p, const Look& k) {
  // The neck, then the coat from the shoulders down.
  Path neck = {{236, 236}, {276, 236}, {280, 306}, {232, 306}};
  p.fillShape(neck, solid(k.skin));
  p.fillShape(Path{{236, 250}, {276, 250}, {277, 272}, {235, 272}}, solid(k.skinShade));
  p.strokeLine({{236, 236}, {234, 300}}, 2, solid(k.skinLine));
  p.strokeLine({{276, 236}, {278, 300}}, 2, solid(k.skinLine));
  Path coat = roundedPolygon({{232, 288}, {166, 300}, {124, 332}, {108, 410}, {100, 520}, {412, 520}, {404, 410},
                              {388, 332}, {346, 300}, {280, 288}},
                             34);
  inked(p, coat, linear({0, 290}, {0, 512}, {{0, k.coat}, {1, k.coatShade}}), k.coatLine, 2.6f);
  p.fillClipped({rect(100, 290, 312, 230)}, {coat},
                linear({100, 0}, {412, 0}, {{0, scaled(k.coatShade, 0.55f)}, {0.3f, rgb(0, 0)}, {0.7f, rgb(0, 0)},
                                            {1, scaled(k.coatShade, 0.55f)}}));
  // The front opening and the sleeves' seams.
  p.strokeLine(smoothOpen({{256, 320}, {254, 420}, {256, 520}}), 2, solid(k.coatLine));
  p.strokeLine(smoothOpen({{150, 318}, {158, 380}, {150, 520}}), 2, solid(k.coatLine));
  p.strokeLine(smoothOpen({{362, 318}, {354, 380}, {362, 520}}), 2, solid(k.coatLine));
  for (int i = 0; i < 3; ++i) {
    float y = 352 + static_cast<float>(i) * 46.0f;
    if (k.longHair) {
      p.fillShape(ellipse(238, y, 6, 6), solid(k.trim));
      p.strokeLine(closedOf(ellipse(238, y, 6, 6)), 1.4f, solid(k.coatLine));
      p.fillShape(ellipse(274, y, 6, 6), solid(k.trim));
      p.strokeLine(closedOf(ellipse(274, y, 6, 6)), 1.4f, solid(k.coatLine));
    } else {
      // Toggles on loops of cord.
      inked(p, roundRect(248, y - 4, 16, 8, 4), solid(k.trim), k.coatLine, 1.4f);
      p.strokeLine({{236, y}, {248, y}}, 2, solid(k.coatLine));
      p.strokeLine({{264, y}, {276, y}}, 2, solid(k.coatLine));
    }
  }
}

void scarf(Picture& p, const Look& k) {
  Path wrap = smoothClosed({{200, 272}, {256, 262}, {312, 272}, {322, 300}, {300, 326}, {256, 332}, {212, 326}, {190, 300}}, 10);
  inked(p, wrap, linear({0, 262}, {0, 332}, {{0, k.scarf}, {1, k.scarfShade}}), k.coatLine, 2.4f);
  Path end = roundedPolygon({{282, 310}, {318, 306}, {326, 396}, {294, 402}}, 8);
  inked(p, end, linear({0, 306}, {0, 402}, {{0, k.scarf}, {1, k.scarfShade}}), k.coatLine, 2.4f);
  for (float y : {340.0f, 356.0f})
    p.fillClipped({rect(280, y, 50, 5)}, {end}, solid(k.scarfStripe));
  for (int t = 0; t < 5; ++t) p.strokeLine({{297.0f + static_cast<float>(t * 6), 401.0f - static_cast<float>(t)}, {296.0f + static_cast<float>(t * 6), 412.0f - static_cast<float>(t)}}, 2.2f, solid(k.scarfShade));
  p.strokeLine(smoothOpen({{204, 298}, {256, 306}, {308, 298}}), 1.6f, solid(scaled(k.coatLine, 0.6f)));
}

// Kept separate because figure also clips the fringe's shadow to it; both uses must get the same
// outline.
Path faceShape() {
  return smoothClosed({{256, 92}, {318, 104}, {334, 160}, {330, 206}, {314, 240}, {286, 262}, {256, 270},
                       {226, 262}, {198, 240}, {182, 206}, {178, 160}, {194, 104}},
                      12);
}

void face(Picture& p, const Look& k) {
  Path f = faceShape();
  inked(p, f, linear({0, 100}, {0, 270}, {{0, k.skin}, {1, mix(k.skin, k.skinShade, 0.5f)}}), k.skinLine, 2.2f);
}

// The viewer's left eye, whose outer corner lies at smaller x; the right one is its mirror image.
void eye(Picture& p, const Look& k, const Expression& e, bool right) {
  // Shapes below are written for the left eye only and pass through this at the last moment, so an
  // edit to the numbers changes both eyes alike.
  auto m = [&](Path path) { return right ? mirroredX(path, kAxis) : path; };
  // The same mirroring for single points: x 219 becomes 293. The lid shadow's rectangle is shifted
  // by 72 instead, which turns 190 to 250 into its mirror image, 262 to 322.
  auto pt = [&](float x, float y) { return right ? Point{2 * kAxis - x, y} : Point{x, y}; };
  const Rgba lash = mix(k.line, rgb(0x000000), 0.4f);
  const float cx = 220, cy = 198;
  // A closed, smiling eye is just an arc and a flick, so it returns before any white or iris is
  // drawn. The arc's ends are at y 200 and its control point at 180, which puts the peak at 190.
  if (e.eyes == Eyes::Happy) {
    p.strokeLine(m(quadBezier({cx - 19, cy + 2}, {cx, cy - 18}, {cx + 17, cy + 2}, 16)), 4.2f, solid(lash));
    p.strokeLine(m({{cx - 19, cy + 2}, {cx - 25, cy - 2}}), 2.6f, solid(lash));
    return;
  }
  // Smaller y means a higher lid: 174 for Wide, 188 for Soft, 178 for Open. Happy has already
  // returned.
  float top = e.eyes == Eyes::Wide ? cy - 24 : e.eyes == Eyes::Soft ? cy - 10 : cy - 20;
  // Outer corner (left, raised), top, inner corner (right), and the rounded lower lid.
  Path white = m(smoothClosed({{cx - 20, cy - 6}, {cx - 8, top + 1}, {cx + 8, top + 2}, {cx + 18, cy + 1},
                               {cx + 12, cy + 14}, {cx - 2, cy + 19}, {cx - 16, cy + 12}},
                              10));
  p.fillShape(white, solid(rgb(0xFFFFFF)));
  // The smaller iris leaves white showing around it, which makes the stare. Wide spans y 188 to
  // 214, Open 184 to 218.
  float irisRx = e.eyes == Eyes::Wide ? 10 : 13, irisRy = e.eyes == Eyes::Wide ? 13 : 17;
  Point ic = pt(cx - 1, cy + 3);
  // Clipping to the white lets the lids cut the iris: with Soft its top at 184 lies above the lid
  // at about 188.
  p.fillClipped({ellipse(ic.x, ic.y, irisRx, irisRy)}, {white},
                linear({0, cy - 14}, {0, cy + 20}, {{0, k.irisDark}, {0.5f, k.iris}, {1, mix(k.iris, rgb(0xFFFFFF), 0.5f)}}));
  p.fillClipped({ellipse(ic.x, ic.y + 1, irisRx * 0.45f, irisRy * 0.5f)}, {white}, solid(scaled(k.irisDark, 0.9f)));
  p.strokeLine(closedOf(ellipse(ic.x, ic.y, irisRx, irisRy)), 1.1f, solid(scaled(k.irisDark, 0.8f)));
  // The upper lid casts a little shadow on the eye.
  p.fillClipped({rect(cx - 30 + (right ? 2 * (kAxis - cx) : 0), top - 4, 60, 7)}, {white}, solid(rgb(0x8090B0, 0.35f)));
  // Going through pt mirrors the highlights as well, so the large one sits on the outer side of
  // both eyes, at x 215 and 297.
  Point h1 = pt(cx - 5, cy - 5), h2 = pt(cx + 4, cy + 9);
  p.fillShape(ellipse(h1.x, h1.y, 4.5f, 5), solid(rgb(0xFFFFFF)));
  p.fillShape(ellipse(h2.x, h2.y, 2.2f, 2.2f), solid(rgb(0xFFFFFF, 0.9f)));
  // The upper lashes, heavy toward the outer corner, a flick there, and a short lower line.
  p.strokeLine(m(smoothOpen({{cx + 19, cy + 2}, {cx + 8, top + 1}, {cx - 8, top}, {cx - 21, cy - 6}}, 10)), 4.6f, solid(lash));
  // Starts at the exact point where the upper lash line ends; move both or a gap opens.
  p.strokeLine(m({{cx - 21, cy - 6}, {cx - 28, cy - 11}}), 2.8f, solid(lash));
  p.strokeLine(m(quadBezier({cx - 15, cy + 13}, {cx - 4, cy + 20}, {cx + 8, cy + 17}, 8)), 1.5f, solid(scaled(lash, 0.7f)));
}

void brow(Picture& p, const Look& k, const Expression& e, bool right) {
  auto m = [&](Path path) { return right ? mirroredX(path, kAxis) : path; };
  Path line;
  // There is no default, so a value added to Brows needs its own case or the path stays empty.
  switch (e.brows) {
    case Brows::Calm: line = quadBezier({198, 164}, {214, 154}, {238, 160}, 10); break;
    case Brows::Up: line = quadBezier({198, 158}, {214, 144}, {238, 152}, 10); break;
    // The inner end is the high one here, y 150 against 166 outside, which gives the worried
    // slant.
    case Brows::Sad: line = quadBezier({198, 166}, {220, 162}, {238, 150}, 10); break;
  }
  p.strokeLine(m(line), 3.2f, solid(mix(k.line, rgb(0x000000), 0.3f)));
}

// With y growing downward, a control point below the ends curves into a smile and one above them
// into a frown. Smile has ends at 238 and control at 247, so its lowest point is 242.5.
void mouth(Picture& p, const Look& k, const Expression& e) {
  const Rgba lip = rgb(0x8A3A3A);
  switch (e.mouth) {
    case Mouth::Smile:
      p.strokeLine(quadBezier({244, 238}, {256, 247}, {268, 238}, 12), 2.4f, solid(lip));
      break;
    case Mouth::Laugh: {
      Path open = smoothClosed({{240, 236}, {256, 238}, {272, 236}, {266, 250}, {256, 256}, {246, 250}}, 8);
      inked(p, open, solid(rgb(0x9A3040)), lip, 2);
      // The tongue's ellipse reaches down to y 262, past the mouth's lower edge near 256, and the
      // clip removes the excess.
      p.fillClipped({ellipse(256, 256, 10, 6)}, {open}, solid(rgb(0xF08A90)));
      break;
    }
    case Mouth::Open: {
      Path o = ellipse(256, 244, 6, 7.5f, 32);
      inked(p, o, solid(rgb(0x9A3040)), lip, 2);
      break;
    }
    case Mouth::Small:
      p.strokeLine(quadBezier({250, 240}, {256, 243}, {262, 240}, 8), 2.2f, solid(lip));
      break;
    case Mouth::Frown:
      p.strokeLine(quadBezier({247, 245}, {256, 239}, {265, 245}, 8), 2.2f, solid(lip));
      break;
  }
  // Shared by all mouth shapes, so the cases above must break rather than return.
  p.strokeLine({{255, 216}, {257, 222}}, 1.8f, solid(scaled(k.skinLine, 0.8f)));  // the nose
}

void cheeks(Picture& p, const Expression& e) {
  float a = e.blush ? 0.42f : 0.2f;
  for (float x : {210.0f, 302.0f}) {
    p.fillShape(ellipse(x, 224, 17, 7.5f), radial({x, 224}, 17, {{0, rgb(0xFF7A8A, a)}, {1, rgb(0xFF7A8A, 0)}}));
    if (e.blush)
      for (int t = 0; t < 3; ++t)
        p.strokeLine({{x - 8 + static_cast<float>(t) * 6.0f, 226}, {x - 4 + static_cast<float>(t) * 6.0f, 220}}, 1.4f, solid(rgb(0xE85A6A, 0.8f)));
  }
}

void frontHair(Picture& p, const Look& k) {
  Paint fill = linear({0, 60}, {0, 200}, {{0, k.hair}, {1, mix(k.hair, k.hairShade, 0.5f)}});
  Path cap;
  if (k.longHair) {
    // A straight fringe across the brow and side locks cut at the chin.
    append(cap, smoothOpen({{170, 250}, {166, 170}, {178, 110}, {216, 74}, {256, 64}, {296, 74}, {334, 110}, {346, 170}, {342, 250}}, 10));
    append(cap, {{318, 252}, {318, 178}, {312, 172}});
    for (int i = 0; i <= 8; ++i) {
      float x = 312 - static_cast<float>(i) * 14.0f;
      cap.push_back({x, 168 + static_cast<float>(i % 2) * 4.0f});
      cap.push_back({x - 7, 172 - static_cast<float>(i % 2) * 2.0f});
    }
    append(cap, {{200, 172}, {194, 178}, {194, 252}});
  } else {
    // Soft pointed strands over the brow, longer locks beside the cheeks.
    append(cap, smoothOpen({{180, 290}, {170, 200}, {174, 130}, {212, 82}, {256, 68}, {300, 82}, {338, 130}, {342, 200}, {332, 290}}, 10));
    // Strand tips, each a soft point; the last and first are the locks beside the cheeks.
    const Point tips[] = {{326, 290}, {320, 196}, {312, 162}, {298, 180}, {286, 156}, {272, 178}, {258, 154},
                          {244, 176}, {230, 156}, {216, 178}, {202, 162}, {194, 196}, {186, 290}};
    for (size_t i = 0; i + 1 < std::size(tips); ++i) {
      Point a = tips[i], b = tips[i + 1];
      bool up = b.y < a.y;
      Point c = up ? Point{a.x - (a.x - b.x) * 0.15f, b.y + (a.y - b.y) * 0.2f} : Point{b.x + (a.x - b.x) * 0.15f, a.y + (b.y - a.y) * 0.2f};
      append(cap, quadBezier(a, c, b, 8));
    }
  }
  inked(p, cap, fill, k.line, 2.6f);
  // Strand lines and the ring of light on the crown.
  for (float x : {226.0f, 256.0f, 288.0f})
    p.strokeLine(quadBezier({x, 84}, {x - 4, 120}, {x + (x - 256) * 0.1f, 150}, 10), 1.4f, solid(scaled(k.line, 0.5f)));
  Path band = smoothClosed({{194, 122}, {224, 101}, {256, 95}, {288, 101}, {318, 122}, {312, 126}, {286, 109},
                            {256, 104}, {226, 109}, {200, 126}},
                           8);
  p.fillClipped({band}, {cap}, solid(scaled(k.hairLight, 0.45f)));
}

void glasses(Picture& p, const Look& k) {
  const Rgba frame = mix(k.line, rgb(0x30284A), 0.5f);
  for (bool right : {false, true}) {
    // The lenses span x 196 to 248 and 264 to 316, even about the centre line; the bridge below
    // joins 248 to 264.
    Path lens = roundRect(right ? 264 : 196, 176, 52, 42, 14);
    p.fillShape(lens, solid(rgb(0xE8F0FF, 0.10f)));
    p.strokeLine(closedOf(lens), 2.2f, solid(frame));
    // The glints are shifted, not mirrored: both start 8 in from their lens's left edge and lean
    // the same way, as light from one side would.
    float gx = right ? 272 : 204;
    p.strokeLine({{gx + 6, 184}, {gx, 194}}, 1.6f, solid(rgb(0xFFFFFF, 0.7f)));
  }
  p.strokeLine(quadBezier({248, 190}, {256, 186}, {264, 190}, 6), 2, solid(frame));
}

// Laid over the finished coat, whose own outline does not change for this pose.
void waveArm(Picture& p, const Look& k) {
  Path sleeve = smoothClosed({{336, 318}, {386, 300}, {414, 236}, {394, 220}, {368, 270}, {330, 290}}, 8);
  inked(p, sleeve, linear({330, 0}, {414, 0}, {{0, k.coat}, {1, k.coatShade}}), k.coatLine, 2.4f);
  Path mitten = smoothClosed({{392, 226}, {390, 196}, {404, 184}, {420, 190}, {424, 214}, {416, 232}}, 8);
  inked(p, mitten, solid(k.scarf), k.coatLine, 2.2f);
  inked(p, ellipse(389, 208, 6, 9), solid(k.scarf), k.coatLine, 2);
  // Goes last to cover the join between mitten and sleeve.
  inked(p, roundRect(388, 222, 34, 12, 5), solid(k.scarfStripe), k.coatLine, 2);
}

void book(Picture& p, const Look& k) {
  Path cover = roundedPolygon({{200, 300}, {306, 292}, {314, 372}, {206, 380}}, 4);
  inked(p, cover, linear({0, 292}, {0, 380}, {{0, rgb(0x8A2A3A)}, {1, rgb(0x5A1A28)}}), k.coatLine, 2.4f);
  p.strokeLine(closedOf(roundedPolygon({{212, 310}, {296, 304}, {302, 362}, {216, 368}}, 3)), 1.4f, solid(rgb(0xE8C870)));
  p.fillShape(snowCrystal(257, 336, 14, 1.6f), solid(rgb(0xF0D890)));
  // The second hand is the first moved 112 to the right, not a mirror image. Hands follow the
  // cover so that they overlap its edges, and cuffs follow hands to hide the wrists.
  for (bool right : {false, true}) {
    float x = right ? 312 : 200;
    Path hand = smoothClosed({{x - 10, 318}, {x + 2, 310}, {x + 12, 322}, {x + 10, 346}, {x - 4, 350}, {x - 12, 336}}, 6);
    inked(p, hand, solid(k.skin), k.skinLine, 2);
    Path cuff = roundedPolygon({{x - 16, 340}, {x + 14, 340}, {x + 18, 372}, {x - 20, 372}}, 5);
    inked(p, cuff, solid(k.coat), k.coatLine, 2.2f);
  }
}

// Draws one complete picture from back to front. Swapping calls changes what covers what, even
// though each part would still draw correctly by itself.
void figure(const Output& out, const Look& k, const Expression& e, const std::string& name) {
  Picture p(512, 512, 3);
  backHair(p, k);
  body(p, k);
  scarf(p, k);
  face(p, k);
  // The shadow the fringe casts on the brow.
  p.fillClipped({smoothClosed({{176, 150}, {256, 130}, {336, 150}, {336, 172}, {256, 160}, {176, 172}})}, {faceShape()},
                solid(scaled(k.skinShade, 0.7f)));
  // Cheeks, eyes and mouth come after the face, which would paint over them, and before the front
  // hair, whose locks may overlap them.
  cheeks(p, e);
  for (bool right : {false, true}) eye(p, k, e, right);
  mouth(p, k, e);
  frontHair(p, k);
  // Brows follow the front hair so that they stay visible through the fringe, which reaches down
  // over the same height.
  for (bool right : {false, true}) brow(p, k, e, right);
  if (k.glasses) glasses(p, k);
  // Poses come last because the arm and the book must cover the coat, and the book also the
  // scarf's hanging end.
  if (e.pose == Pose::Wave) waveArm(p, k);
  if (e.pose == Pose::Book) book(p, k);
  // The name is the only part of the path that varies, so each figure needs its own. The size must
  // match the one given to Picture above.
  out.bmp("Dat/Img/" + name + ".bmp", p.keyedPixels(kKey), 512, 512);
}

}  // namespace

void makeCharacters(const Output& out) {
  // The rows follow the rows of Look: hair, skin, iris, coat, scarf, then longHair and glasses.
  const Look yuki = {rgb(0x94593A), rgb(0x5E3622), rgb(0xD69A6A), rgb(0x4A2616),
                     rgb(0xFCE8DC), rgb(0xF2C8B6), rgb(0xA8705E),
                     rgb(0xC0702E), rgb(0x5A2A14),
                     rgb(0xF4EDE0), rgb(0xD6CBB6), rgb(0x6A5A4A), rgb(0x8A5A3A),
                     rgb(0xD8323C), rgb(0x9A1E2A), rgb(0xFFF4F0),
                     false, false};
  const Look shino = {rgb(0x24243A), rgb(0x101018), rgb(0x5A6488), rgb(0x0C0C16),
                      rgb(0xFBEAE2), rgb(0xEDCBBE), rgb(0x9A6E66),
                      rgb(0x6A58B0), rgb(0x241A48),
                      rgb(0x2C3A64), rgb(0x1A2444), rgb(0x0E1428), rgb(0xD8B860),
                      rgb(0x8AA2C4), rgb(0x5A7098), rgb(0xE8EEF8),
                      true, true};
  figure(out, yuki, {Eyes::Open, Brows::Calm, Mouth::Smile, false}, "yuki_normal");
  figure(out, yuki, {Eyes::Happy, Brows::Up, Mouth::Laugh, true}, "yuki_smile");
  figure(out, yuki, {Eyes::Wide, Brows::Up, Mouth::Open, false}, "yuki_surprise");
  figure(out, yuki, {Eyes::Soft, Brows::Sad, Mouth::Frown, false}, "yuki_sad");
  // The same face as yuki_smile with a pose added; change both lists to keep them alike.
  figure(out, yuki, {Eyes::Happy, Brows::Up, Mouth::Laugh, true, Pose::Wave}, "yuki_wave");
  figure(out, shino, {Eyes::Open, Brows::Calm, Mouth::Small, false}, "shino_normal");
  figure(out, shino, {Eyes::Soft, Brows::Calm, Mouth::Smile, false}, "shino_smile");
  figure(out, shino, {Eyes::Wide, Brows::Sad, Mouth::Small, true}, "shino_blush");
  figure(out, shino, {Eyes::Happy, Brows::Calm, Mouth::Smile, true, Pose::Book}, "shino_book");
}

}  // namespace tavrin::demo
