// Surfaces and image files: new and filled surfaces, BMP and TGA placement, short and bad files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "support/image_fixtures.h"
#include "support/log_capture.h"
#include "support/outside_folder.h"

namespace tavrin {
namespace {

using testing::bmpFile;
using testing::Harness;
using testing::LogCapture;
using testing::makeLink;
using testing::numberedPixels;
using testing::OutsideFolder;
using testing::TempFolder;
using testing::tgaFile;

// A surface whose every pixel, alpha included, differs from anything a fixture file holds.
void prefill(Surface& s) {
  // The index goes into the low bits, so pixel 7 becomes 0xA5EE0007 and no two pixels match; a
  // pixel copied to the wrong place shows up as well as one overwritten.
  for (int i = 0; i < s.width * s.height; ++i)
    s.bits[i] = 0xA5000000u | 0xEE0000u | static_cast<uint32_t>(i);
}

std::vector<uint32_t> pixelsOf(const Surface& s) {
  return std::vector<uint32_t>(s.bits, s.bits + static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
}

TEST(Surface, NewIsAllZeroAndFillSetsEveryByte) {
  Surface s(5, 3);
  ASSERT_EQ(s.width, 5);
  ASSERT_EQ(s.height, 3);
  for (uint32_t p : pixelsOf(s)) EXPECT_EQ(p, 0u);
  s.Fill(0x7F0033CC);
  // Compared as bytes, which pins the order in memory: the low byte 0xCC comes first and the alpha
  // 0x7F last.
  const uint8_t expected[4] = {0xCC, 0x33, 0x00, 0x7F};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(std::memcmp(s.bits + i, expected, 4), 0) << i;
}

TEST(Surface, ImpossibleSizesGiveAnEmptySurfaceThatIgnoresEverything) {
  // Relative names, for writeFile and the loaders alike, resolve under this folder, so it must
  // exist before the first write and last until the final load.
  TempFolder folder;
  Harness::writeFile("a.bmp", bmpFile(2, 2, numberedPixels(2, 2, 1)));
  // A zero side, a negative side, and 2^20 by 2^20, whose product 2^40 would wrap to 0 in 32-bit
  // arithmetic. Only the first pair spells out its type; the element type of the list is deduced
  // from it.
  for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {1 << 20, 1 << 20}}) {
    Surface s(w, h);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    s.Fill(1);
    s.LoadBmp("a.bmp");
    Surface d(4, 4);
    // The empty surface is once the object and once the argument, so both sides of Blit meet a
    // zero size. Nothing is checked afterwards; returning normally is the test.
    s.Blit(0, 0, &d);
    d.Blit(0, 0, &s);
  }
}

struct Placement {
  const char* name;
  bool tga;
  int fileW, fileH, surfaceW, surfaceH;
};

// Surface pixel (column j, memory row i) takes file pixel (j, i) where both exist.
void expectPlaced(const Surface& s, const std::vector<uint32_t>& before,
                  const std::vector<uint32_t>& file, int fileW, int fileH, bool alphaFromFile) {
  for (int i = 0; i < s.height; ++i)
    for (int j = 0; j < s.width; ++j) {
      uint32_t was = before[static_cast<size_t>(i) * static_cast<size_t>(s.width) + static_cast<size_t>(j)];
      uint32_t want = was;
      if (i < fileH && j < fileW) {
        uint32_t f = file[static_cast<size_t>(i) * static_cast<size_t>(fileW) + static_cast<size_t>(j)];
        want = alphaFromFile ? f : (was & 0xFF000000u) | (f & 0xFFFFFFu);
      }
      EXPECT_EQ(s.bits[static_cast<size_t>(i) * static_cast<size_t>(s.width) + static_cast<size_t>(j)], want) << "row " << i << " col " << j;
    }
}

// BMP keeps the surface's alpha bytes, TGA writes them; a wider TGA skips the rest of each row.
TEST(Surface, LoadersPlaceTheFileBottomLeft) {
  // BMP rows are padded to a multiple of four bytes, and widths 2, 3, 4 and 5 give 2, 3, 0 and 1
  // filler bytes, so each possible remainder is met. The TGA pixels take four bytes and need no
  // filler.
  const Placement cases[] = {
      {"BMP smaller lands bottom-left", false, 2, 2, 4, 4},
      {"BMP 3 wide: 9 pixel bytes and 3 filler a row", false, 3, 3, 3, 3},
      {"BMP 4 wide: 12 pixel bytes, no filler", false, 4, 2, 4, 2},
      {"BMP 5 wide: 15 bytes and 1 filler", false, 5, 2, 5, 2},
      {"BMP larger is cut to its bottom-left", false, 7, 5, 4, 3},
      {"BMP wider but shorter", false, 6, 1, 3, 3},
      {"TGA smaller lands bottom-left", true, 2, 2, 4, 4},
      {"TGA 40 wide into 32: each row takes its own file row", true, 40, 3, 32, 3},
      {"TGA larger both ways", true, 6, 5, 4, 2},
      {"TGA narrower and taller", true, 3, 6, 5, 4},
  };
  TempFolder folder;
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = numberedPixels(c.fileW, c.fileH, 0x42, c.tga);
    Harness::writeFile("p.img",
                       c.tga ? tgaFile(c.fileW, c.fileH, file) : bmpFile(c.fileW, c.fileH, file));
    Surface s(c.surfaceW, c.surfaceH);
    prefill(s);
    // Must come after prefill and before the load, since expectPlaced takes these values for the
    // pixels the file does not reach.
    auto before = pixelsOf(s);
    c.tga ? s.LoadTga("p.img") : s.LoadBmp("p.img");
    expectPlaced(s, before, file, c.fileW, c.fileH, c.tga);
  }
}

TEST(Surface, ATwoByTwoBmpChangesOnlyTheBottomRowsFirstPixels) {
  TempFolder folder;
  Harness::writeFile("p.bmp", bmpFile(2, 2, {0x010203, 0x040506, 0x070809, 0x0A0B0C}));
  Surface s(4, 4);
  s.LoadBmp("p.bmp");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // A new surface is all zero and a BMP leaves alpha alone, so untouched pixels are 0 and
      // loaded ones have alpha 0.
      uint32_t want = 0;
      // at() counts rows from the top while bits starts with the bottom row: on this 4×4 surface
      // at(0, 3) is bits[0], where the file's first pixel lands.
      if (r == 3 && c == 0) want = 0x010203;  // the file's first row is the picture's bottom row
      if (r == 3 && c == 1) want = 0x040506;
      if (r == 2 && c == 0) want = 0x070809;
      if (r == 2 && c == 1) want = 0x0A0B0C;
      EXPECT_EQ(s.at(c, r), want) << c << "," << r;
    }
}

TEST(Surface, BmpOverTgaKeepsTheTgaAlpha) {
  TempFolder folder;
  auto tga = numberedPixels(3, 2, 1, true);
  auto bmp = numberedPixels(3, 2, 9);
  Harness::writeFile("a.tga", tgaFile(3, 2, tga));
  Harness::writeFile("b.bmp", bmpFile(3, 2, bmp));
  Surface s(3, 2);
  s.LoadTga("a.tga");
  s.LoadBmp("b.bmp");
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.bits[i], (tga[i] & 0xFF000000u) | bmp[i]) << i;
}

TEST(Surface, AMissingFileShowsTheErrorImageOrLeavesTheSurface) {
  TempFolder folder;
  auto errorBmp = numberedPixels(2, 2, 0x77);
  auto errorTga = numberedPixels(2, 2, 0x66, true);
  Surface s(3, 3);
  prefill(s);
  auto before = pixelsOf(s);

  // These loads run before any error image is written, so they test the case with nothing to fall
  // back on; a null name must leave the surface alone as well.
  s.LoadBmp("Dat/Img/missing.bmp");
  s.LoadTga("Dat/Img/missing.tga");
  s.LoadBmp(nullptr);
  EXPECT_EQ(pixelsOf(s), before);  // no error images either

  Harness::writeFile("Dat/Img/Error.bmp", bmpFile(2, 2, errorBmp));
  Harness::writeFile("Dat/Img/Error.tga", tgaFile(2, 2, errorTga));
  s.LoadBmp("Dat/Img/missing.bmp");
  expectPlaced(s, before, errorBmp, 2, 2, false);
  s.LoadTga("Dat/Img/missing.tga");
  // The snapshot from before the BMP still serves here: both error images are 2×2, and the TGA
  // overwrites all four bytes of the same four pixels the BMP touched.
  expectPlaced(s, before, errorTga, 2, 2, true);
}

TEST(Surface, LoadersFindFilesByTheShiftJisPathRule) {
  TempFolder folder;
  auto file = numberedPixels(2, 1, 5);
  Harness::writeFile("Dat/Img/Bg01.BMP", bmpFile(2, 1, file));
  Surface s(2, 1);
  // The name asked for differs from the stored one in its separators and in the case of both
  // folders and file.
  s.LoadBmp("dat\\img\\bg01.bmp");
  EXPECT_EQ(s.bits[0], file[0]);
  EXPECT_EQ(s.bits[1], file[1]);
}

// Writes a little-endian 32-bit field into a fixture.
void patch32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (size_t k = 0; k < 4; ++k) f[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
void patch16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// One damaged file as raw bytes, with the number of pixels it should still deliver; the count
// holds only for the 4×3 surface the test makes.
struct BadFile {
  const char* name;
  bool tga;
  std::vector<uint8_t> bytes;
  int changed;  // surface pixels the file really holds (of a 4×3 surface)
};

std::vector<BadFile> badFiles() {
  auto bmp = bmpFile(4, 3, numberedPixels(4, 3, 0x31));        // 54 + 3 × 12 bytes
  auto tga = tgaFile(4, 3, numberedPixels(4, 3, 0x13, true));  // 18 + 3 × 16 bytes
  // Takes the vector by value, so each case shortens its own copy and the shared bmp and tga stay
  // whole for the cases after it.
  auto cut = [](std::vector<uint8_t> f, size_t n) {
    f.resize(n);
    return f;
  };
  // In the BMP header the data offset is at byte 10, the width at 18 and the height at 22, each 32
  // bits wide.
  auto bmpWith = [&](size_t at, uint32_t v) {
    auto f = bmp;
    patch32(f, at, v);
    return f;
  };
  auto tgaWith = [&](size_t w, size_t h) {
    auto f = tga;
    // TGA stores its width at byte 12 and its height at byte 14 in 16 bits each, so 65535 is the
    // largest size it can state.
    patch16(f, 12, static_cast<uint16_t>(w));
    patch16(f, 14, static_cast<uint16_t>(h));
    return f;
  };
  // Only whole pixels count. The BMP cut at 54 + 12 + 8 has one row of 4, then 8 bytes holding 2
  // pixels and part of a third: 6. The TGA cut at 18 + 32 + 6 has two rows, one pixel and 2 spare
  // bytes: 9. With a huge width the first row still fills 4 surface pixels, but the second would
  // start past the end; with a huge height all three stored rows are there, so 12.
  return {
      {"empty BMP", false, {}, 0},
      {"BMP header cut before the height", false, cut(bmp, 25), 0},
      {"BMP header only", false, cut(bmp, 54), 0},
      {"BMP cut inside the second row's third pixel", false, cut(bmp, 54 + 12 + 8), 6},
      {"BMP cut after one row and its filler", false, cut(bmp, 54 + 12), 4},
      {"BMP negative height", false, bmpWith(22, static_cast<uint32_t>(-3)), 0},
      {"BMP negative width", false, bmpWith(18, static_cast<uint32_t>(-4)), 0},
      {"BMP zero width", false, bmpWith(18, 0), 0},
      {"BMP zero height", false, bmpWith(22, 0), 0},
      {"BMP huge width: the first row runs off the file", false, bmpWith(18, 0x7FFFFFFF), 4},
      {"BMP huge height", false, bmpWith(22, 0x7FFFFFFF), 12},
      {"BMP data offset past the end", false, bmpWith(10, 1000), 0},
      {"BMP data offset at the largest value", false, bmpWith(10, 0xFFFFFFFF), 0},
      {"empty TGA", true, {}, 0},
      {"TGA header cut", true, cut(tga, 17), 0},
      {"TGA header only", true, cut(tga, 18), 0},
      {"TGA cut inside a pixel of the third row", true, cut(tga, 18 + 32 + 6), 9},
      {"TGA zero size", true, tgaWith(0, 0), 0},
      {"TGA largest size, short data", true, tgaWith(65535, 65535), 4},
  };
}

TEST(Surface, ShortAndCorruptFilesCopyOnlyWhatTheyHold) {
  TempFolder folder;
  // The error images must not stand in for files that exist.
  Harness::writeFile("Dat/Img/Error.bmp", bmpFile(1, 1, {0x123456}));
  Harness::writeFile("Dat/Img/Error.tga", tgaFile(1, 1, {0x78123456}));
  for (const BadFile& c : badFiles()) {
    SCOPED_TRACE(c.name);
    Harness::writeFile("bad.img", c.bytes);
    Surface s(4, 3);
    prefill(s);
    auto before = pixelsOf(s);
    c.tga ? s.LoadTga("bad.img") : s.LoadBmp("bad.img");
    int changed = 0;
    for (size_t i = 0; i < 12; ++i) {
      if (s.bits[i] == before[i]) continue;
      ++changed;
      // Whatever changed holds file bytes: the fixture's red channel is its seed.
      EXPECT_EQ((s.bits[i] >> 16) & 0xFF, c.tga ? 0x13u : 0x31u) << i;
    }
    EXPECT_EQ(changed, c.changed);
    // Changes are a prefix in memory order: the file is read front to back.
    for (int i = 0; i < c.changed; ++i) EXPECT_NE(s.bits[i], before[static_cast<size_t>(i)]) << i;
  }
}

TEST(Surface, EveryFileThatDoesNotServeIsLoggedWithTheNameAndWhereItWasLookedFor) {
  TempFolder folder;
  Harness::writeFile("Dat/Img/Error.bmp", bmpFile(2, 2, numberedPixels(2, 2, 1)));
  std::vector<uint8_t> cut = bmpFile(4, 4, numberedPixels(4, 4, 2));
  // The whole file is 54 + 4 × 12 = 102 bytes. At 82 the header is intact and the pixel data stops
  // inside the third row, which is reported as cut short, unlike the ten bytes of text below.
  cut.resize(cut.size() - 20);
  Harness::writeFile("Dat/Img/Cut.bmp", cut);
  Harness::writeFile("Dat/Img/Text.bmp", std::vector<uint8_t>(10, 'x'));
  Harness::writeFile("Dat/Img/Whole.bmp", bmpFile(4, 4, numberedPixels(4, 4, 3)));
  LogCapture log;
  Surface s(4, 4);
  s.LoadBmp("Dat\\Img\\gone.bmp");
  s.LoadBmp("Dat/Img/Cut.bmp");
  s.LoadBmp("Dat/Img/Text.bmp");
  // This load succeeds, so no line is expected for it, even though the name's case differs from
  // the file's.
  s.LoadBmp("dat/img/whole.BMP");
  // One call gives two lines, first for the file and then for the error image that was tried in
  // its place.
  s.LoadTga("Dat/Img/gone.tga");  // and no Error.tga either
  const std::string at = folder.path() + "/Dat/Img/";
  // Lines are expected in the order of the loads. Each has the name as the caller wrote it,
  // backslashes included, and then the full path in brackets with forward slashes.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"warning: image Dat\\Img\\gone.bmp (" + at +
                                                       "gone.bmp): missing; shown as "
                                                       "Dat/Img/Error.bmp",
                                                   "warning: image Dat/Img/Cut.bmp (" + at +
                                                       "Cut.bmp): cut short; the rest of the "
                                                       "picture is not drawn",
                                                   "warning: image Dat/Img/Text.bmp (" + at +
                                                       "Text.bmp): not a picture this "
                                                       "program reads; nothing drawn",
                                                   "warning: image Dat/Img/gone.tga (" + at +
                                                       "gone.tga): missing; shown as "
                                                       "Dat/Img/Error.tga",
                                                   "warning: error image Dat/Img/Error.tga (" + at +
                                                       "Error.tga): missing; nothing "
                                                       "shown"}));
}

TEST(Surface, APictureOutsideTheGameFolderIsTheErrorImageAndTheLogSaysWhy) {
  TempFolder folder;
  OutsideFolder outside;
  Harness::writeFile("Dat/Img/Error.bmp", bmpFile(2, 2, numberedPixels(2, 2, 0x77)));
  Harness::writeFile("Dat/Img/bg.bmp", bmpFile(2, 2, numberedPixels(2, 2, 0x11)));
  outside.writeFile("bg.bmp", bmpFile(2, 2, numberedPixels(2, 2, 0x55)));
  makeLink(outside.path() + "/bg.bmp", "Dat/Img/linked.bmp");
  makeLink("bg.bmp", "Dat/Img/same.bmp");
  Surface error(2, 2), inside(2, 2);
  error.LoadBmp("Dat/Img/Error.bmp");
  inside.LoadBmp("Dat/Img/bg.bmp");

  struct Case {
    std::string path;
    bool shown;  // else the error image
  };
  const Case cases[] = {
      {outside.path() + "/bg.bmp", false},
      {outside.fromGame() + "/bg.bmp", false},
      {"Dat\\..\\" + outside.fromGame() + "\\bg.bmp", false},
      {"Dat/Img/linked.bmp", false},
      {"Dat\\Img\\..\\IMG\\same.bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    Surface s(2, 2);
    s.LoadBmp(c.path.c_str());
    EXPECT_EQ(pixelsOf(s), pixelsOf(c.shown ? inside : error));
    if (c.shown)
      EXPECT_TRUE(log.lines().empty());
    else
      EXPECT_TRUE(log.has({"warning: image " + c.path + " (",
                           "): outside the game folder; treated as missing; shown as "
                           "Dat/Img/Error.bmp"}));
  }
}

}  // namespace
}  // namespace tavrin
