// The blit family: exact arithmetic, clipping at every edge, rectangles, the wedge, the stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/task.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "resources/texts.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

// --- the rules as written, one pixel at a time, in picture coordinates ---------------------------

int trunc256(int v) { return v / 256; }  // C++ division truncates toward zero

// Calls the rule for shifts 0, 8 and 16 and joins the results under the alpha of the given pixel.
// The rule must return 0 to 255: nothing is masked here, and a larger or negative value would
// spill into the neighbouring channels.
uint32_t channelwise(uint32_t keepAlphaOf, const std::function<int(int)>& rule) {
  uint32_t out = keepAlphaOf & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= static_cast<uint32_t>(rule(shift)) << shift;
  return out;
}
// Signed on purpose: the rules subtract channels, and the difference may be negative.
int ch(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
// The exclusive or leaves only the bits that differ, and the mask ignores alpha, so 0x1200FF00
// matches a key of 0x00FF00.
bool keyed(uint32_t p, uint32_t key) { return ((p ^ key) & 0xFFFFFF) == 0; }

// Source pixel (j, r) meets destination pixel (x + j, y + r) where that lies in the destination.
void eachMeeting(const Surface& s, int x, int y, Surface& d,
                 const std::function<void(uint32_t& dp, uint32_t sp, int j, int r)>& f) {
  for (int r = 0; r < s.height; ++r)
    for (int j = 0; j < s.width; ++j) {
      // Widened before adding, so that a placement near the limits of int cannot overflow.
      int64_t dx = int64_t{x} + j, dy = int64_t{y} + r;
      if (dx < 0 || dy < 0 || dx >= d.width || dy >= d.height) continue;
      f(d.at(static_cast<int>(dx), static_cast<int>(dy)), s.at(j, r), j, r);
    }
}

// The values index the name table in opName, so the order here and there must stay the same.
enum class Op { Blit, Keyed, Alpha, Negative, Crossfade, FadeColor, CrossfadeKeyed, BlendKeyed };
const Op kOps[] = {Op::Blit,      Op::Keyed,     Op::Alpha,          Op::Negative,
                   Op::Crossfade, Op::FadeColor, Op::CrossfadeKeyed, Op::BlendKeyed};
const char* opName(Op op) {
  const char* names[] = {"Blit",          "BlitKeyed",     "BlitAlpha",          "BlitNegative",
                         "BlitCrossfade", "BlitFadeColor", "BlitCrossfadeKeyed", "BlitBlendKeyed"};
  return names[static_cast<int>(op)];
}

// One set of arguments for all operations; each reads only the ones it needs. The second picture
// is borrowed, and the caller keeps it alive.
struct Args {
  int x = 0, y = 0, level = 0;
  uint32_t key = colorKey, color = 0;
  Surface* other = nullptr;
};

// The slow model the blits are judged by. It works out each pixel pair alone, with no row loops
// and no clipping beyond eachMeeting, so it shares none of their shortcuts.
void reference(Op op, Surface& s, const Args& a, Surface& d) {
  // Levels above 255 count as 255. Negative ones are not limited, and the tests pass none.
  int l = std::min(a.level, 255);
  eachMeeting(s, a.x, a.y, d, [&](uint32_t& dp, uint32_t sp, int j, int r) {
    // Read at the source's coordinates, not the destination's, so the other picture must be as
    // large as the source.
    uint32_t o = a.other ? a.other->at(j, r) : 0;
    // Level 0 gives "toward" and 256 would give the source exactly. Going from 10 to 0 at level
    // 128 is 10 + trunc(-1280 / 256) = 10 - 5 = 5, while 1 gives 1 + trunc(-128 / 256) = 1 and
    // never gets to 0.
    auto mix = [&](uint32_t toward, int level) {
      return channelwise(dp, [&](int sh) {
        return ch(toward, sh) + trunc256((ch(sp, sh) - ch(toward, sh)) * level);
      });
    };
    switch (op) {
      case Op::Blit:
        dp = sp;
        break;
      case Op::Keyed:
        if (!keyed(sp, a.key)) dp = sp;
        break;
      case Op::Alpha: {
        // Adding the top bit lifts alphas from 128 up by one, so 255 becomes 256 and copies the
        // colour exactly. For 255 over 0, alpha 127 gives 255 * 127 / 256 = 126 and alpha 128
        // gives 255 * 129 / 256 = 128.
        int alpha = static_cast<int>(sp >> 24);
        dp = mix(dp, alpha + (alpha >> 7));
        break;
      }
      case Op::Negative:
        dp = channelwise(dp, [&](int sh) { return 255 - ch(sp, sh); });
        break;
      case Op::Crossfade:
        dp = mix(o, l);
        break;
      case Op::FadeColor:
        dp = mix(a.color, l);
        break;
      case Op::CrossfadeKeyed:
        if (!keyed(sp, a.key)) dp = mix(o, l);
        break;
      case Op::BlendKeyed:
        if (!keyed(sp, a.key)) dp = mix(dp, l);
        break;
    }
  });
}

// The same switch over the real blits. A null destination is passed straight on, which the back
// buffer test relies on.
void run(Op op, Surface& s, const Args& a, Surface* d) {
  switch (op) {
    case Op::Blit:
      s.Blit(a.x, a.y, d);
      break;
    case Op::Keyed:
      s.BlitKeyed(a.x, a.y, a.key, d);
      break;
    case Op::Alpha:
      s.BlitAlpha(a.x, a.y, d);
      break;
    case Op::Negative:
      s.BlitNegative(a.x, a.y, d);
      break;
    case Op::Crossfade:
      s.BlitCrossfade(a.x, a.y, a.level, a.other, d);
      break;
    case Op::FadeColor:
      s.BlitFadeColor(a.x, a.y, a.level, a.color, d);
      break;
    case Op::CrossfadeKeyed:
      s.BlitCrossfadeKeyed(a.x, a.y, a.level, a.key, a.other, d);
      break;
    case Op::BlendKeyed:
      s.BlitBlendKeyed(a.x, a.y, a.level, a.key, d);
      break;
  }
}

std::vector<uint32_t> pixelsOf(const Surface& s) {
  return std::vector<uint32_t>(s.bits, s.bits + static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
}

// Random pixels, a quarter of them the key (with any alpha) or one step from it.
void randomise(Surface& s, std::mt19937& rng) {
  for (int i = 0; i < s.width * s.height; ++i) {
    uint32_t p = static_cast<uint32_t>(rng());
    switch (rng() % 8) {
      case 0:
        p = (p & 0xFF000000u) | colorKey;
        break;
      case 1:
        p = (p & 0xFF000000u) | (colorKey ^ (1u << (rng() % 24)));
        break;
      case 2:
        p = (p & 0x00FFFFFFu) | (rng() % 2 ? 0x80000000u : 0x7F000000u);
        break;
      default:
        break;
    }
    s.bits[i] = p;
  }
}

// --- the arithmetic ------------------------------------------------------------------------------

struct PixelCase {
  const char* name;
  Op op;
  Args args;
  // Single pixels with alpha in the top byte. The destinations mostly carry an odd alpha, so a
  // blit that wrongly replaced it would be caught.
  uint32_t source, other, destination, expected;
};

TEST(BlitArithmetic, EdgeCasesOfTheFormulas) {
  // The halfway fade to white, traced: blue 0x80 gives 255 + trunc(-127 * 128 / 256) = 255 - 63 =
  // 192, or C0, and the zero channels give 255 - 127 = 128, or 80. A crossfade at 255 falls one
  // short because 255 * 255 / 256 is 254.
  const PixelCase cases[] = {
      {"alpha 128: 255 over 0 gives 128", Op::Alpha, {}, 0x80FFFFFF, 0, 0x11000000, 0x11808080},
      {"alpha 127 gives 126", Op::Alpha, {}, 0x7FFFFFFF, 0, 0x11000000, 0x117E7E7E},
      {"alpha 255 copies the colour exactly", Op::Alpha, {}, 0xFF123456, 0, 0x00ABCDEF, 0x00123456},
      {"alpha 0 leaves the destination", Op::Alpha, {}, 0x00123456, 0, 0x22ABCDEF, 0x22ABCDEF},
      {"alpha toward a darker source truncates toward zero",
       Op::Alpha,
       {},
       0x80000000,
       0,
       0x000A0101,
       0x00050101},
      {"crossfade level 255: 255 over 0 gives 254",
       Op::Crossfade,
       {.level = 255},
       0x00FFFFFF,
       0,
       0x33000000,
       0x33FEFEFE},
      {"crossfade level 1000 counts as 255",
       Op::Crossfade,
       {.level = 1000},
       0x00FFFFFF,
       0,
       0x33000000,
       0x33FEFEFE},
      {"crossfade level 0 gives the other exactly",
       Op::Crossfade,
       {.level = 0},
       0x00FFFFFF,
       0x00123456,
       0x33000000,
       0x33123456},
      {"blend keyed: 10 toward 0 at 128 gives 5, 1 stays 1",
       Op::BlendKeyed,
       {.level = 128},
       0x00000000,
       0,
       0x440A010A,
       0x44050105},
      {"blend keyed skips the key",
       Op::BlendKeyed,
       {.level = 200},
       0x7700FF00,
       0,
       0x44123456,
       0x44123456},
      {"fade toward 0xFF0000 is toward red",
       Op::FadeColor,
       {.level = 0, .color = 0x12FF0000},
       0x00123456,
       0,
       0x55000000,
       0x55FF0000},
      {"fade toward white halfway",
       Op::FadeColor,
       {.level = 128, .color = 0xFFFFFF},
       0x00000080,
       0,
       0,
       0x008080C0},
      {"negative keeps the destination alpha",
       Op::Negative,
       {},
       0xFF102030,
       0,
       0x66FFFFFF,
       0x66EFDFCF},
      {"keyed skips pure green whatever its alpha",
       Op::Keyed,
       {},
       0x1200FF00,
       0,
       0x01020304,
       0x01020304},
      {"keyed copies one step off green, alpha and all",
       Op::Keyed,
       {},
       0x1201FF00,
       0,
       0x01020304,
       0x1201FF00},
      {"keyed copies 0x00FE00", Op::Keyed, {}, 0x0000FE00, 0, 0x01020304, 0x0000FE00},
      {"crossfade keyed skips the key",
       Op::CrossfadeKeyed,
       {.level = 255},
       0xFF00FF00,
       0x00FFFFFF,
       0x77000000,
       0x77000000},
      {"crossfade keyed mixes the rest",
       Op::CrossfadeKeyed,
       {.level = 128},
       0x00000000,
       0x00FFFFFF,
       0x77000000,
       0x77808080},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(1, 1), o(1, 1), d(1, 1);
    s.bits[0] = c.source;
    o.bits[0] = c.other;
    d.bits[0] = c.destination;
    // The table is constant and its rows hold no second picture, so a copy is pointed at this
    // round's one.
    Args a = c.args;
    a.other = &o;
    run(c.op, s, a, &d);
    EXPECT_EQ(d.bits[0], c.expected) << std::hex << d.bits[0];
  }
}

TEST(BlitArithmetic, EveryChannelValueAndLevelMatchesTheFormula) {
  // Each row of the source holds every value 0..255 over a destination row of one value, so a
  // row runs through the vector loops and their tails alike.
  Surface s(256, 256), o(256, 256), d(256, 256), want(256, 256);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      // The alpha equals the colour value, so a single row also runs through all 256 alphas.
      s.at(c, r) = static_cast<uint32_t>(c) * 0x010101u | static_cast<uint32_t>(c) << 24;
      o.at(c, r) = static_cast<uint32_t>(r) * 0x010101u;
    }
  // The ends, the middle and its neighbours, and two values past the cap. The alpha blit takes no
  // level and simply runs again.
  for (int level : {0, 1, 2, 127, 128, 129, 200, 254, 255, 256, 1000}) {
    for (Op op : {Op::Alpha, Op::Crossfade, Op::FadeColor, Op::BlendKeyed}) {
      SCOPED_TRACE(std::string(opName(op)) + " level " + std::to_string(level));
      for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
          d.at(c, r) = want.at(c, r) = static_cast<uint32_t>(r) * 0x010101u | 0x5A000000u;
      // The key is not a grey and every source pixel is, so the keyed blend leaves none of them
      // out.
      Args a{.level = level, .key = 0x123456, .color = 0x00FF8000, .other = &o};
      run(op, s, a, &d);
      reference(op, s, a, want);
      ASSERT_EQ(pixelsOf(d), pixelsOf(want));
    }
  }
}

// --- placement and clipping ----------------------------------------------------------------------

TEST(BlitClipping, EveryPrimitiveMatchesTheRuleAtRandomPlacements) {
  std::mt19937 rng(20240611);
  for (Op op : kOps) {
    SCOPED_TRACE(opName(op));
    for (int round = 0; round < 150; ++round) {
      int ws = 1 + static_cast<int>(rng() % 19), hs = 1 + static_cast<int>(rng() % 9);
      int wd = 1 + static_cast<int>(rng() % 23), hd = 1 + static_cast<int>(rng() % 11);
      Surface s(ws, hs), o(ws, hs), d(wd, hd), want(wd, hd);
      randomise(s, rng);
      randomise(o, rng);
      randomise(d, rng);
      std::copy(d.bits, d.bits + wd * hd, want.bits);
      Args a;
      a.x = static_cast<int>(rng() % 50) - 25;
      a.y = static_cast<int>(rng() % 30) - 15;
      a.level = static_cast<int>(rng() % 300);
      a.color = static_cast<uint32_t>(rng());
      a.other = &o;
      run(op, s, a, &d);
      reference(op, s, a, want);
      ASSERT_EQ(pixelsOf(d), pixelsOf(want)) << "round " << round << " at " << a.x << "," << a.y;
    }
  }
}

TEST(BlitClipping, PartlyAndWhollyOutsideTouchOnlyTheOverlap) {
  struct Where {
    const char* name;
    int x, y;
    int drawn;  // destination pixels changed by a 4×3 source on a 6×5 destination
  };
  // The counts are columns times rows of the overlap. At x = -2 two of the four columns remain
  // over three rows, which is 6; at y = 3 two of the three rows fit on the five-row destination,
  // which is 8.
  const Where cases[] = {
      {"inside", 1, 1, 12},
      {"far up and left", -10, -10, 0},
      {"cut at the left", -2, 1, 6},
      {"cut at the right", 4, 1, 6},
      {"cut at the top", 1, -2, 4},
      {"cut at the bottom", 1, 3, 8},
      {"over the top-left", -1, -1, 6},
      {"left of it", -4, 0, 0},
      {"right of it", 6, 0, 0},
      {"above it", 0, -3, 0},
      {"below it", 0, 5, 0},
      {"far away", 1 << 30, -(1 << 30), 0},
  };
  for (Op op : kOps) {
    for (const Where& w : cases) {
      SCOPED_TRACE(std::string(opName(op)) + ": " + w.name);
      Surface s(4, 3), o(4, 3), d(6, 5);
      // The colours are picked so that each operation changes any pixel it draws. If a result
      // equalled the white destination, the count would come out too low.
      s.Fill(0xFF204060);
      o.Fill(0x00808080);
      d.Fill(0x11FFFFFF);
      run(op, s, {.x = w.x, .y = w.y, .level = 100, .color = 0, .other = &o}, &d);
      int changed = 0;
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
          bool covered = c >= w.x && c < int64_t{w.x} + 4 && r >= w.y && r < int64_t{w.y} + 3;
          if (d.at(c, r) != 0x11FFFFFFu) {
            ++changed;
            EXPECT_TRUE(covered) << c << "," << r;
          }
        }
      EXPECT_EQ(changed, w.drawn);
    }
  }
}

TEST(BlitClipping, AnOtherOfAnotherSizeDrawsNothing) {
  // One column narrower than the source. Reading it at the source's coordinates would run past its
  // rows, so both crossfades must draw nothing, and the same goes for a null picture.
  Surface s(4, 4), small(3, 4), d(4, 4);
  s.Fill(0x00FFFFFF);
  d.Fill(0x01020304);
  s.BlitCrossfade(0, 0, 128, &small, &d);
  s.BlitCrossfadeKeyed(0, 0, 128, colorKey, &small, &d);
  s.BlitCrossfade(0, 0, 128, nullptr, &d);
  for (uint32_t p : pixelsOf(d)) EXPECT_EQ(p, 0x01020304u);
}

TEST(BlitClipping, ASurfaceBlitOntoItselfReadsEachRowBeforeOverwritingIt) {
  for (auto [x, y] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {2, 2}, {-2, -1}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    Surface s(5, 4), want(5, 4), copy(5, 4);
    for (int i = 0; i < 20; ++i) s.bits[i] = want.bits[i] = copy.bits[i] = 0x100u + static_cast<uint32_t>(i);
    s.Blit(x, y, &s);
    copy.Blit(x, y, &want);
    EXPECT_EQ(pixelsOf(s), pixelsOf(want));
  }
}

// --- rectangles ----------------------------------------------------------------------------------

// Source pixel (left + j, top + r) lands on (x + j, y + r) where both exist.
void referenceRect(const Surface& s, int x, int y, const Rect& rc, bool isKeyed, Surface& d) {
  // An empty or inverted rectangle gives a count of zero or less, so nothing is drawn. The 64-bit
  // counters keep the subtraction from overflowing.
  for (int64_t r = 0; r < int64_t{rc.bottom} - rc.top; ++r)
    for (int64_t j = 0; j < int64_t{rc.right} - rc.left; ++j) {
      int64_t sx = rc.left + j, sy = rc.top + r, dx = x + j, dy = y + r;
      // A pixel missing in the source is skipped but still takes up its place, so clipping at the
      // left or top does not shift the rest.
      if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
      if (dx < 0 || dy < 0 || dx >= d.width || dy >= d.height) continue;
      uint32_t p = s.at(static_cast<int>(sx), static_cast<int>(sy));
      if (isKeyed && keyed(p, colorKey)) continue;
      d.at(static_cast<int>(dx), static_cast<int>(dy)) = p;
    }
}

TEST(BlitRect, TheScreenCornerAndTheCharacterBackRegion) {
  Surface screen(640, 480);
  // Each pixel holds its row and column; ten bits are enough for a column below 1024.
  for (int r = 0; r < 480; ++r)
    for (int c = 0; c < 640; ++c)
      screen.at(c, r) = 0xAB000000u | static_cast<uint32_t>(r << 10 | c);

  Surface icon(16, 16);
  // The right and bottom edges are exclusive: 626 - 610 = 16 columns, just the width of the icon.
  screen.BlitRect(0, 0, {610, 450, 626, 466}, &icon);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) EXPECT_EQ(icon.at(c, r), screen.at(610 + c, 450 + r));

  Surface back(512, 512);
  back.Fill(0x01010101);
  // The rectangle starts 32 rows above the screen. Those rows have no source, so the first 32 rows
  // of the target keep their fill and screen row 0 lands on row 32.
  screen.BlitRect(0, 0, {100, -32, 612, 480}, &back);
  for (int r = 0; r < 512; ++r)
    for (int c = 0; c < 512; c += 37)
      EXPECT_EQ(back.at(c, r), r < 32 ? 0x01010101u : screen.at(100 + c, r - 32)) << c << "," << r;
}

TEST(BlitRect, ClippingAtTheSourceAndDestinationEdgesKeepsThePosition) {
  std::mt19937 rng(77);
  for (bool isKeyed : {false, true}) {
    SCOPED_TRACE(isKeyed ? "BlitRectKeyed" : "BlitRect");
    for (int round = 0; round < 400; ++round) {
      int ws = 1 + static_cast<int>(rng() % 13), hs = 1 + static_cast<int>(rng() % 9);
      int wd = 1 + static_cast<int>(rng() % 15), hd = 1 + static_cast<int>(rng() % 9);
      Surface s(ws, hs), d(wd, hd), want(wd, hd);
      randomise(s, rng);
      randomise(d, rng);
      std::copy(d.bits, d.bits + wd * hd, want.bits);
      auto coord = [&](int span) { return static_cast<int>(rng() % static_cast<unsigned>(span + 12)) - 6; };
      Rect rc{coord(ws), coord(hs), coord(ws), coord(hs)};
      int x = coord(wd), y = coord(hd);
      isKeyed ? s.BlitRectKeyed(x, y, colorKey, rc, &d) : s.BlitRect(x, y, rc, &d);
      referenceRect(s, x, y, rc, isKeyed, want);
      ASSERT_EQ(pixelsOf(d), pixelsOf(want))
          << "round " << round << " rect " << rc.left << "," << rc.top << "," << rc.right << ","
          << rc.bottom << " at " << x << "," << y;
    }
  }
}

// --- the stretch ---------------------------------------------------------------------------------

TEST(StretchBlit, NearestPixelFromTheTopLeft) {
  struct Case {
    int ws, hs, wd, hd;
  };
  // An even shrink, an uneven one, an enlargement and a plain copy.
  for (Case c : {Case{640, 480, 160, 120}, Case{5, 3, 3, 2}, Case{2, 2, 5, 3}, Case{7, 1, 7, 1}}) {
    SCOPED_TRACE(std::to_string(c.ws) + "x" + std::to_string(c.hs) + " to " + std::to_string(c.wd) +
                 "x" + std::to_string(c.hd));
    Surface s(c.ws, c.hs), d(c.wd, c.hd);
    for (int r = 0; r < c.hs; ++r)
      for (int col = 0; col < c.ws; ++col)
        s.at(col, r) = 0xCD000000u | static_cast<uint32_t>(r << 12 | col);
    // A target column takes source column col * ws / wd, rounded down. Five columns onto three
    // take 0, 1 and 3; two onto five take 0, 0, 0, 1 and 1.
    s.StretchBlit(&d);
    for (int r = 0; r < c.hd; ++r)
      for (int col = 0; col < c.wd; ++col)
        ASSERT_EQ(d.at(col, r), s.at(col * c.ws / c.wd, r * c.hs / c.hd)) << col << "," << r;
  }
}

// --- the wedge -----------------------------------------------------------------------------------

TEST(BlitWedge, StepsZeroDrawsNothingAndStepZeroOfFourIsTheUpperRightQuarter) {
  Harness h;
  Surface s(640, 480), d(640, 480);
  s.Fill(0xFFFFFFFF);
  // Zero steps must return before any division by the count, and leave the fresh surface at zero.
  s.BlitWedge(0, 0, 0, 0, &d);
  for (uint32_t p : pixelsOf(d)) ASSERT_EQ(p, 0u);

  // The wedges run clockwise from straight up around the centre at (320, 240), so the first of
  // four lies above and to the right of it.
  s.BlitWedge(0, 0, 0, 4, &d);
  EXPECT_EQ(d.at(330, 230), 0xFFFFFFFFu);  // up and right of the centre
  EXPECT_EQ(d.at(320, 0), 0xFFFFFFFFu);
  EXPECT_EQ(d.at(639, 239), 0xFFFFFFFFu);
  EXPECT_EQ(d.at(310, 230), 0u);  // left of straight up
  EXPECT_EQ(d.at(330, 250), 0u);  // below straight right
  EXPECT_EQ(d.at(639, 0), 0u);    // the corner lies beyond the triangle's outer edge
}

TEST(BlitWedge, TheWedgesOfAWipeCoverEveryPixelExactlyOnce) {
  struct Case {
    const char* name;
    int steps, ws, hs, x, y;
  };
  const Case cases[] = {
      {"32 steps, whole screen", 32, 640, 480, 0, 0},
      {"16 steps", 16, 640, 480, 0, 0},
      {"64 steps", 64, 640, 480, 0, 0},
      {"a source smaller than the screen", 32, 100, 90, 300, 100},
      {"a source hanging over the edges", 32, 640, 480, -17, 33},
  };
  Harness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(c.ws, c.hs), d(640, 480);
    s.Fill(0xFFFFFFFF);
    std::vector<int> count(640 * 480, 0);
    for (int step = 0; step < c.steps; ++step) {
      d.Fill(0);
      s.BlitWedge(c.x, c.y, step, c.steps, &d);
      for (size_t i = 0; i < 640 * 480; ++i) count[i] += d.bits[i] != 0;
    }
    int wrong = 0;
    for (int r = 0; r < 480; ++r)
      for (int col = 0; col < 640; ++col) {
        bool inSource = col >= c.x && col < c.x + c.ws && r >= c.y && r < c.y + c.hs;
        int n = count[static_cast<size_t>(479 - r) * 640 + static_cast<size_t>(col)];
        if (n != (inSource ? 1 : 0) && ++wrong < 5) ADD_FAILURE() << col << "," << r << ": " << n;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BlitWedge, CopiesTheSourcePixelsItCovers) {
  Harness h;
  Surface s(640, 480), d(640, 480);
  for (int i = 0; i < 640 * 480; ++i) s.bits[i] = 0x01000000u + static_cast<uint32_t>(i);
  for (int step = 0; step < 32; ++step) s.BlitWedge(0, 0, step, 32, &d);
  EXPECT_EQ(pixelsOf(d), pixelsOf(s));
}

// --- the back buffer as destination --------------------------------------------------------------

TEST(BlitDestination, NullMeansTheBackBufferAndNothingWithoutOne) {
  auto callAll = [](Surface& s, Surface& o) {
    for (Op op : kOps)
      run(op, s, {.x = 1, .y = 1, .level = 128, .color = 0x808080, .other = &o}, nullptr);
    s.BlitRect(3, 3, {0, 0, 2, 2}, nullptr);
    s.BlitRectKeyed(5, 5, colorKey, {0, 0, 2, 2}, nullptr);
    s.BlitWedge(0, 0, 0, 32, nullptr);
    s.StretchBlit(nullptr);
  };
  Screen screen;
  Surface s(4, 4, &screen), o(4, 4, &screen);
  s.Fill(0xFF102030);
  callAll(s, o);  // no application at all

  Harness h;
  callAll(s, o);  // an application without a display service
  screen = *startDisplayService(*h.application);  // the screen the display service is
  Surface* back = screen.backBuffer;
  ASSERT_NE(back, nullptr);
  s.Blit(10, 20, nullptr);
  EXPECT_EQ(back->at(10, 20), 0xFF102030u);
  EXPECT_EQ(back->at(13, 23), 0xFF102030u);
  EXPECT_EQ(back->at(14, 24), 0u);
  s.BlitNegative(100, 100, nullptr);
  EXPECT_EQ(back->at(100, 100), 0x00EFDFCFu);
}

}  // namespace
}  // namespace tavrin
