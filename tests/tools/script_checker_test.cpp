// Tests of the game-folder checker: a clean small folder, broken ones that each give exactly one
// finding, and the demo game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/script/script_format.h"
#include "platform/sjis.h"
#include "script_checker.h"
#include "script_compiler.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "support/image_fixtures.h"
#include "support/movie_fixtures.h"
#include "support/outside_folder.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using testing::Harness;

// Builds the smallest useful WAV, two silent 16-bit samples. With dataFirst the same two chunks
// are written in the opposite order, which the checker reports, so the default order has to stay
// fmt then data.
std::vector<uint8_t> wavFile(bool dataFirst = false) {
  std::vector<uint8_t> fmt = {'f', 'm', 't', ' '}, data = {'d', 'a', 't', 'a'};
  testing::put32(fmt, 16);
  testing::put16(fmt, 1);      // PCM
  testing::put16(fmt, 1);      // mono
  testing::put32(fmt, 22050);  // rate
  testing::put32(fmt, 44100);  // bytes a second
  testing::put16(fmt, 2);      // block
  testing::put16(fmt, 16);     // bits
  testing::put32(data, 4);
  data.insert(data.end(), {0, 0, 0, 0});
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 12 for
  // the data chunk make 40, in a file of 48 bytes.
  testing::put32(out, static_cast<uint32_t>(4 + fmt.size() + data.size()));
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  const auto& first = dataFirst ? data : fmt;
  const auto& second = dataFirst ? fmt : data;
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

void writeImage(const std::string& path, int width, int height, bool tga) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0x00336699);
  Harness::writeFile(path, tga ? testing::tgaFile(width, height, pixels)
                               : testing::bmpFile(width, height, pixels));
}

// A compile error is recorded as a test failure without stopping, and the file is written all the
// same. Warnings pass silently, since some cases need scripts that are odd but compile.
void writeScript(const std::string& path, std::string_view source) {
  CompiledScript compiled = compileScript(source);
  for (const Diagnostic& d : compiled.diagnostics)
    if (d.error) ADD_FAILURE() << formatDiagnostic(path, d);
  Harness::writeFile(path, compiled.bytes());
}

// A small complete game: every fixed file, one background, one character, a sound, a voice,
// music, a movie, and two scripts joined by a choice that end at the title.
class CheckerTest : public ::testing::Test {
 protected:
  // BrokenFilesAreReportedOnceByName also calls this before each of its cases, so it must work on
  // a folder that is already filled: mkdir on an existing folder just fails, and the files are
  // written over.
  void SetUp() override {
    // Parents come before their children, because mkdir does not create missing parents.
    for (const char* dir : {"Dat", "Dat/Img", "Dat/Sud", "Dat/Scr", "Sav", "Bgm", "Voice",
                                   "Mov", "homepage"})
      ::mkdir(dir, 0755);
    for (const FixedFile& f : fixedGameFiles()) {
      switch (f.kind) {
        // A width or height of 0 in the list means there is no size to keep to, and 8 is used
        // instead.
        case FixedFile::Kind::Bmp: writeImage(f.path, f.width ? f.width : 8, f.height ? f.height : 8, false); break;
        case FixedFile::Kind::Tga: writeImage(f.path, f.width ? f.width : 8, f.height ? f.height : 8, true); break;
        case FixedFile::Kind::Wav: Harness::writeFile(f.path, wavFile()); break;
        default: Harness::writeFile(f.path, {'<', 'p', '>'}); break;
      }
    }
    writeImage("Dat/Img/room.bmp", 640, 480, false);
    writeImage("Dat/Img/Yuki.bmp", 512, 512, false);
    Harness::writeFile("Dat/Sud/Bell.wav", wavFile());
    Harness::writeFile("Voice/y01.wav", wavFile());
    Harness::writeFile("Bgm/theme.mid", testing::midiFile({{0, 480, 60, 100}}, 960));
    Harness::writeFile("Mov/op.mpg", testing::mpegMovie());
    // Ends at the title, so this script gives no finding about a missing jump, and the choice in
    // 000.dat has somewhere to lead.
    writeScript("Dat/Scr/001.dat", "the end\n\n@title black crossfade\n");
  }

  // 000.dat made of an opening, the given middle, and (unless the middle leaves the file) a
  // choice into 001.dat.
  void writeStart(std::string_view middle, bool middleEndsFile = false) {
    // The leading newline closes a message that the middle may have left open, so that @se begins
    // a record of its own.
    std::string tail = middleEndsFile ? "" : "\n@se Dat/Sud/Bell.wav\n"
                                             "@choice\n  \"go on\" Dat/Scr/001.dat\n@end\n";
    // The background is named with backslashes and in another case than the Dat/Img/room.bmp on
    // disk, so a clean result also shows that the checker finds files despite both. The blank line
    // after hello ends that message before the middle begins.
    writeScript("Dat/Scr/000.dat", std::string("@music Bgm/theme.mid\n"
                                               "@bg dat\\img\\ROOM.BMP crossfade\n"
                                               "@show 0 Dat/Img/Yuki.bmp 320 fade\n"
                                               "@voice Voice/y01.wav\n"
                                               "hello\n\n") +
                                       std::string(middle) + tail);
  }

  // Files are written by relative names but checked through the folder's path, so both must lead
  // to the same place.
  std::vector<Finding> check() { return checkGameFolder(folder_.path()).findings; }

  testing::TempFolder folder_;
};

std::string dump(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += formatFinding(f) + "\n";
  return out;
}

// A movie without an effect plays nothing: neither it nor the file it names (missing here) is a
// finding.
TEST_F(CheckerTest, ACompleteFolderHasNoFindings) {
  writeStart("@movie Mov/op.mpg skippable\n@movie Mov/unplayed.mpg\n@date 12 24 wait\n");
  std::vector<Finding> findings = check();
  EXPECT_TRUE(findings.empty()) << dump(findings);
  CheckReport report = checkGameFolder(folder_.path());
  EXPECT_EQ(report.scripts, 2);
  EXPECT_EQ(report.messages, 2);
}

// The opening of 000.dat above is 5 records long; the middle starts after "hello".
int64_t middleOffset() {
  // Repeats the opening from writeStart, and the two must be changed together. The size of this
  // body is the offset of the next record, counted without the file's 8-byte header.
  CompiledScript c = compileScript("@music Bgm/theme.mid\n@bg dat\\img\\ROOM.BMP crossfade\n"
                                   "@show 0 Dat/Img/Yuki.bmp 320 fade\n@voice Voice/y01.wav\n"
                                   "hello\n");
  return static_cast<int64_t>(c.file.body.size());
}

// The bytes of a string as @raw hex, each followed by a space.
std::string hexOf(const std::string& s) {
  std::string out;
  char b[4];
  for (char c : s) {
    // The cast keeps bytes from 0x80 up positive. A signed char of 0x82 would otherwise print as
    // FFFFFF82 and be cut to fit the buffer, which holds two digits, a space and the NUL.
    std::snprintf(b, sizeof b, "%02X ", static_cast<uint8_t>(c));
    out += b;
  }
  return out;
}

// A choice record as a @raw line: count, reserved byte, then label and target of each option.
std::string rawChoice(const std::vector<std::pair<std::string, std::string>>& options) {
  // 0x14 is command 20, the choice, and 01 its effect. One option labelled a with target b gives
  // 00 14 01 01 00 61 00 62 00 FF. Writing raw bytes gets past the @choice syntax, so the counts
  // and lengths can be ones the checker must refuse.
  std::string out = "@raw 00 14 01 " + hexOf(std::string(1, static_cast<char>(options.size()))) + "00 ";
  for (const auto& [label, target] : options) out += hexOf(label) + "00 " + hexOf(target) + "00 ";
  return out + "FF\n";
}

TEST_F(CheckerTest, EachBrokenRecordIsReportedOnceWhereItIs) {
  const std::string next = "Dat/Scr/001.dat";
  const std::string target259 = "Dat/Scr/" + std::string(244, 'x') + "001.dat";
  std::vector<std::pair<std::string, std::string>> nine(9, {"a", next});
  struct Case {
    const char* what;
    std::string middle;
    const char* message;
    bool error = true;
    bool endsFile = false;
  };
  const Case cases[] = {
      {"missing image", "@bg Dat/Img/Nope.bmp\n", "missing background: Dat/Img/Nope.bmp"},
      {"five lines", "@raw 31 0A 32 0A 33 0A 34 0A 35 00\n", "has 5 lines"},
      {"long line", "@raw " + [] {
         std::string s;
         for (int i = 0; i < 64; ++i) s += "61 ";
         return s;
       }() + "00\n", "64 bytes long"},
      {"0xFF in an operand", "@raw 00 08 00 00 FF 00 FF\n", "an operand holds a 0xFF byte"},
      {"slot 16", "@raw 00 07 00 10 FF\n", "slot 16"},
      {"nine options", rawChoice(nine), "1–8 options", true, true},
      {"long label", rawChoice({{std::string(64, 'L'), next}}), "at most 63 fit", true, true},
      {"long target", rawChoice({{"a", next}, {"b", target259}}), "longer than 255 bytes", true, true},
      {"target without a number", rawChoice({{"a", next}, {"b", "Dat/Scr/300.dat"}}),
       "has no script number", true, true},
      {"effect without an end", "@raw 00 00 03 " + hexOf("Dat/Img/room.bmp") + "00 FF\n",
       "effect 3 is not one of its effects"},
      {"unknown command", "@raw 00 1E 00 FF\n", "command 30 does not exist", false},
      {"unknown layout", "@raw 00 03 00 01 FF\n", "do not match its operands"},
      {"split character", "@raw 61 82 00\n", "lead byte"},
      {"too wide", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひ\n",
       "line 1 of the message is 54 half-width columns wide (a full-width character takes 2); 52 "
       "fit, so it runs past the right edge from its character 27", false},
      {"too wide in ASCII", "ok\n" + std::string(53, 'a') + "\n",
       "line 2 of the message is 53 half-width columns wide", false},
      {"date out of range", "@raw 00 12 00 0D 01 FF\n", "out of range", false},
      {"missing voice", "@voice Voice/none.wav\n", "missing voice"},
      // The second path climbs and comes back down: it stays inside and is no finding.
      {"a path that climbs out", "@bg ../Dat/Img/room.bmp\n@bg Dat/Scr/../Img/room.bmp\n",
       "'../Dat/Img/room.bmp' climbs out of the game folder with '..'; the game reads no file "
       "outside it and takes this background as missing (the game shows Dat/Img/Error.bmp in its "
       "place)"},
      {"an absolute path", "@se /usr/share/sounds/bell.wav\n",
       "'/usr/share/sounds/bell.wav' is absolute: it names a file outside the game folder"},
  };
  const int64_t at = middleOffset();
  for (const Case& c : cases) {
    if (std::string(c.what) == "target without a number") writeScript("Dat/Scr/300.dat", "x\n\n@title black\n");
    writeStart(c.middle, c.endsFile);
    std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << c.what << "\n" << dump(findings);
    EXPECT_EQ(findings[0].file, "Dat/Scr/000.dat") << c.what;
    EXPECT_EQ(findings[0].offset, at) << c.what;
    EXPECT_EQ(findings[0].error, c.error) << c.what;
    EXPECT_NE(findings[0].text.find(c.message), std::string::npos) << c.what << ": " << findings[0].text;
    std::remove("Dat/Scr/300.dat");
  }
}

void cutSound(size_t bytes) {
  std::vector<uint8_t> sound = wavFile();
  sound.resize(bytes);
  Harness::writeFile("Dat/Sud/Save.wav", sound);
}

TEST_F(CheckerTest, BrokenFilesAreReportedOnceByName) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* file;
    const char* message;
    bool error = true;
  };
  auto raw = [](std::vector<uint8_t> file) { Harness::writeFile("Dat/Scr/001.dat", file); };
  testing::OutsideFolder outside;
  writeImage(outside.path() + "/Title.bmp", 640, 480, false);
  writeScript(outside.path() + "/001.dat", "the end\n\n@title black crossfade\n");
  auto linkOut = [&](const char* name, const char* path) {
    std::remove(path);
    testing::makeLink(outside.path() + "/" + name, path);
  };
  const Case cases[] = {
      {"missing title", [] { std::remove("Dat/Img/Title.bmp"); }, "Dat/Img/Title.bmp",
       "missing: the title picture"},
      {"missing system sound", [] { std::remove("Dat/Sud/Log.wav"); }, "Dat/Sud/Log.wav",
       "missing: the sound of opening the backlog"},
      {"missing start", [] { std::remove("Dat/Scr/000.dat"); }, "Dat/Scr/000.dat", "missing"},
      {"icon of the wrong size", [] { writeImage("Dat/Img/IconOpt.bmp", 16, 20, false); },
       "Dat/Img/IconOpt.bmp", "16×20, but the option icon is drawn at 16×16", false},
      {"text window as BMP", [] { writeImage("Dat/Img/TextWin.tga", 640, 150, false); },
       "Dat/Img/TextWin.tga", "32-bit TGA"},
      {"data before fmt", [] { Harness::writeFile("Dat/Sud/Save.wav", wavFile(true)); },
       "Dat/Sud/Save.wav", "'fmt ' chunk followed by a 'data' chunk"},
      // The 48 bytes of the sound: the RIFF header, 'fmt ' from 12 to 36, 'data' from 36.
      {"sound cut in its samples", [] { cutSound(46); }, "Dat/Sud/Save.wav",
       "cut short (46 of 48 bytes); the game plays nothing"},
      {"sound cut in its format", [] { cutSound(30); }, "Dat/Sud/Save.wav", "cut short (30 of 36 bytes)"},
      {"sound cut before its samples", [] { cutSound(40); }, "Dat/Sud/Save.wav", "cut short (40 of 48 bytes)"},
      {"count disagrees",
       [&] { raw(writeScriptFile(ScriptFile{7, 5, {'a', 0, 0, 16, 0, 0, 0xFF}, {}})); },
       "Dat/Scr/001.dat", "counts 5 messages, but the body has 1"},
      {"cut short",
       [&] { raw(writeScriptFile(ScriptFile{90, 1, {'a', 0, 0, 16, 0, 0, 0xFF}, {}})); },
       "Dat/Scr/001.dat", "the header says the body has 90 bytes, but the file holds 7"},
      {"never ends",
       [&] { raw(writeScriptFile(scriptFileForBody({'a', 0, 0, 10, 0, 0xFF}))); },
       "Dat/Scr/001.dat", "ends without a jump", false},
      {"unreached script", [] { writeScript("Dat/Scr/005.dat", "lost\n\n@title white\n"); },
       "Dat/Scr/005.dat", "no jump or choice", false},
      {"title linked outside", [&] { linkOut("Title.bmp", "Dat/Img/Title.bmp"); },
       "Dat/Img/Title.bmp",
       "leads through a link to a file outside the game folder; the game reads no file outside "
       "it and takes the title picture as missing"},
      {"chosen script linked outside", [&] { linkOut("001.dat", "Dat/Scr/001.dat"); },
       "Dat/Scr/000.dat",
       "'Dat/Scr/001.dat' leads through a link to a file outside the game folder; the game reads "
       "no file outside it and takes this script as missing"},
  };
  for (const Case& c : cases) {
    SetUp();
    writeStart("");
    c.breakIt();
    std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << c.what << "\n" << dump(findings);
    EXPECT_EQ(findings[0].file, c.file) << c.what;
    EXPECT_EQ(findings[0].error, c.error) << c.what;
    EXPECT_NE(findings[0].text.find(c.message), std::string::npos) << c.what << ": " << findings[0].text;
    std::remove("Dat/Scr/005.dat");
    // The next case writes its files into the folder, not through a link made here.
    for (const char* linked : {"Dat/Img/Title.bmp", "Dat/Scr/001.dat"})
      if (std::filesystem::is_symlink(linked)) std::remove(linked);
  }
}

// A character on the key colour with soft edges keeps pixels of nearly the key colour beside it,
// which the game draws: a green rim. Pixels are placed top-down (x, y from the top left).
TEST_F(CheckerTest, NearKeyPixelsBesideTheKeyAroundACharacterAreWarnedOf) {
  struct Pixel {
    int x, y;
    uint32_t rgb;
  };
  struct Case {
    const char* what;
    std::vector<Pixel> pixels;
    std::string expected;  // empty: no finding
  };
  std::vector<Pixel> rim;
  for (int y = 120; y < 130; ++y) rim.push_back({99, y, 0x30E828});
  rim.push_back({200, 99, 0x20F010});
  const Case cases[] = {
      {"hard edges", {}, ""},
      {"one soft pixel", {{99, 150, 0x28E61E}},
       "Dat/Img/Yuki.bmp: warning: 1 pixel beside the transparent key colour (pure green, 0x00FF00) "
       "is close to it but not it (red and blue at most 64, green at least 191), the first at x 99, "
       "y 150 from the top left"},
      {"a rim, counted, the first in reading order", rim, "11 pixels beside the transparent key colour "},
      {"as far from the key as close goes", {{99, 150, 0x40BF40}}, "1 pixel beside"},
      {"red one step further", {{99, 150, 0x41FF00}}, ""},
      {"green one step further", {{99, 150, 0x00BE00}}, ""},
      {"near the key, but inside the figure", {{250, 250, 0x10F010}}, ""},
      // The figure's corner pixel, with the two beside it outside the figure drawn too: the key
      // touches it only across its corners.
      {"beside the key only across a corner", {{399, 399, 0x10F010}, {400, 399, 0x336699}, {399, 400, 0x336699}},
       "1 pixel beside the transparent key colour (pure green, 0x00FF00) is close to it but not it "
       "(red and blue at most 64, green at least 191), the first at x 399, y 399 "},
  };
  for (const Case& c : cases) {
    // A figure of one colour in columns and rows 100–399, on the key.
    std::vector<uint32_t> bottomUp(512 * 512, 0x00FF00);
    auto at = [&](int x, int y) -> uint32_t& { return bottomUp[static_cast<size_t>(511 - y) * 512 + x]; };
    for (int y = 100; y < 400; ++y)
      for (int x = 100; x < 400; ++x) at(x, y) = 0x336699;
    for (const Pixel& p : c.pixels) at(p.x, p.y) = p.rgb;
    Harness::writeFile("Dat/Img/Yuki.bmp", testing::bmpFile(512, 512, bottomUp));
    writeStart("");
    std::vector<Finding> findings = check();
    if (c.expected.empty()) {
      EXPECT_TRUE(findings.empty()) << c.what << "\n" << dump(findings);
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << c.what << "\n" << dump(findings);
    EXPECT_FALSE(findings[0].error) << c.what;
    std::string line = formatFinding(findings[0]);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.what << "\n" << line;
    if (std::string(c.what).starts_with("a rim")) {
      EXPECT_NE(line.find("the first at x 200, y 99 "), std::string::npos) << line;
    }
  }
}

#ifdef TAVRIN_DEMO_GAME
TEST(DemoGame, PassesTheCheck) {
  ASSERT_TRUE(std::filesystem::exists(TAVRIN_DEMO_GAME "/Dat/Scr/000.dat")) << "build the demo_game target first";
  CheckReport report = checkGameFolder(TAVRIN_DEMO_GAME);
  EXPECT_EQ(report.errors(), 0) << dump(report.findings);
  EXPECT_TRUE(report.findings.empty()) << dump(report.findings);
  EXPECT_GE(report.scripts, 9);
}

// Gathers the command and effect pairs of all demo scripts first, then asks for each listed pair,
// since one script need not use them all. Records that do not decode are left out and count as
// unused.
TEST(DemoGame, UsesEveryCommandAndEveryEffect) {
  std::set<std::pair<int, int>> used;
  for (const auto& entry : std::filesystem::directory_iterator(TAVRIN_DEMO_GAME "/Dat/Scr")) {
    ScriptFile file;
    ASSERT_TRUE(readScriptFile(Harness::readFile(entry.path().string()), file));
    RecordWalker walker(file.body);
    for (ScriptRecord r; walker.next(r);) {
      CommandRecord c;
      if (r.kind == RecordKind::Command && decodeCommand(std::span(file.body).subspan(r.offset, r.size), c))
        used.insert({c.number, c.effect});
    }
  }
  for (int n = 0; n <= cmd::Choice; ++n) {
    // These two accept almost any effect, so the general loop would demand hundreds of uses. Only
    // chosen values are asked for instead.
    if (n == cmd::StoryDate || n == cmd::Choice) {
      // Any value (non-zero for the choice): the date is used with and without its wait.
      if (n == cmd::StoryDate) {
        EXPECT_TRUE(used.count({n, 0})) << "date without a wait";
      }
      EXPECT_TRUE(used.count({n, 1})) << "command " << n << " with effect 1";
      continue;
    }
    // Stops at 254 because a 255 in the effect's place would be the 0xFF that ends the command.
    for (int e = 0; e < 255; ++e) {
      if (isListedEffect(static_cast<uint8_t>(n), static_cast<uint8_t>(e))) {
        EXPECT_TRUE(used.count({n, e})) << "command " << n << " effect " << e << " is not used";
      }
    }
  }
}
// Colour-keyed pictures must be surrounded by the exact key: a green off by one bit shows.
TEST(DemoGame, KeyedPicturesHavePureGreenAroundThem) {
  const char* keyed[] = {"TextStart", "TextHomeS", "Next", "IconQSave", "IconOpt", "Page3", "Page5Opt",
                         "Select", "OptSave", "OptLoad", "OptEndGame", "yuki_normal", "shino_book"};
  for (const char* name : keyed) {
    std::vector<uint8_t> b = Harness::readFile(std::string(TAVRIN_DEMO_GAME "/Dat/Img/") + name + ".bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP, which hold all
    // the fields read below.
    ASSERT_GE(b.size(), 54u) << name;
    auto le32 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    uint32_t offset = le32(10), width = le32(18), height = le32(22), stride = (width * 3 + 3) / 4 * 4;
    // The four corners stand for the whole surround. Whether rows run from the top or the bottom
    // does not matter, as both ends are checked.
    for (uint32_t row : {0u, height - 1}) {
      for (uint32_t col : {0u, width - 1}) {
        size_t at = offset + row * stride + col * 3;
        ASSERT_LT(at + 2, b.size()) << name;
        // BMP stores blue, green, red, so the bytes are joined in reverse to compare with
        // 0x00FF00.
        EXPECT_EQ((b[at + 2] << 16) | (b[at + 1] << 8) | b[at], 0x00FF00) << name << " corner " << row << "," << col;
      }
    }
  }
}
#else
// Keeps the test's name in the results as skipped, so a build without the demo does not look as if
// it had passed.
TEST(DemoGame, PassesTheCheck) { GTEST_SKIP() << "the demo game is not built (TAVRIN_DEMO is off)"; }
#endif

}  // namespace
}  // namespace tavrin
