// Tests of the script compiler and decompiler: the bytes each line makes, the round trip of any
// file, and the positions of compile errors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/script/script_format.h"
#include "platform/sjis.h"
#include "script_compiler.h"
#include "script_decompiler.h"
#include "script_language.h"
#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

// Takes ints so that character literals and values such as 0xFF can stand side by side without
// casts; each one is cut to its low eight bits.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// Expected text is written here in UTF-8, while script files hold Shift-JIS. The result is built
// from the pair of iterators, so bytes above 0x7F keep their value whether char is signed or not.
std::vector<uint8_t> sjis(std::string_view utf8) {
  std::string s = utf8ToSjis(utf8);
  return {s.begin(), s.end()};
}

// Joins the parts in the order given, so a record can be put together from fixed bytes, text and
// terminators. An empty part adds nothing.
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Returns the plain body, before the scrambling that bytes() applies. Every diagnostic fails the
// test, warnings too, but the failure is not fatal, so the caller still gets a body to compare.
std::vector<uint8_t> bodyOf(std::string_view source) {
  CompiledScript c = compileScript(source);
  for (const Diagnostic& d : c.diagnostics) ADD_FAILURE() << formatDiagnostic("source", d);
  return c.file.body;
}

// Decompiles the file and compiles the text again; the bytes must come back unchanged.
void expectRoundTrip(const std::vector<uint8_t>& file, const std::string& what) {
  std::string text = decompileScript(file);
  CompiledScript again = compileScript(text);
  // Only errors count here. A body may hold records that can't be reached, such as text after a
  // jump; these compile with a warning and must still give their bytes back.
  for (const Diagnostic& d : again.diagnostics)
    if (d.error) ADD_FAILURE() << what << ": " << formatDiagnostic("decompiled", d) << "\n" << text;
  // bytes() is the whole file with its header, so a wrong length, a wrong message count or lost
  // trailing bytes fail here just as a changed body does.
  EXPECT_EQ(again.bytes(), file) << what << "\n" << text;
}

TEST(ScriptCompiler, EveryCommandAndMessageMakesTheRecordBytesOfTheFormat) {
  struct Case {
    const char* source;
    std::vector<uint8_t> record;
  };
  const auto path = [](const char* p) { return sjis(p); };
  const std::vector<uint8_t> z = {0}, ff = {0xFF};
  // A command record is 0, the command's number, its effect, the operands and 0xFF; a message is
  // its text and a closing 0. The effect is written last in the source but stands before the
  // operands in the bytes. Two-byte numbers go low byte first: 320 is 0x0140 and is stored as 0x40
  // 0x01, and -300 is 0xFED4 and is stored as 0xD4 0xFE. After the choice's number 20 come its
  // effect, the count of options and the reserved byte.
  const Case cases[] = {
      {"@bg Dat/Img/a.bmp", cat({bytes({0, 0, 0}), path("Dat/Img/a.bmp"), z, ff})},
      {"@bg Dat/Img/a.bmp clockwipe", cat({bytes({0, 0, 2}), path("Dat/Img/a.bmp"), z, ff})},
      {"@scene a.bmp keep fadewhite", cat({bytes({0, 1, 3}), path("a.bmp"), z, bytes({1}), ff})},
      {"@scene a.bmp clear", cat({bytes({0, 1, 0}), path("a.bmp"), z, bytes({0}), ff})},
      {"@plain white clear waveright", bytes({0, 2, 4, 1, 0, 0xFF})},
      {"@plain 7 keep wavedown", bytes({0, 2, 2, 7, 1, 0xFF})},
      {"@bgfx negative", bytes({0, 3, 3, 0xFF})},
      {"@snow on", bytes({0, 4, 4, 0xFF})},
      {"@snow off", bytes({0, 4, 0, 0xFF})},
      {"@show 15 c.bmp 320 from-center", cat({bytes({0, 5, 5, 15}), path("c.bmp"), z,
                                              bytes({0x40, 0x01, 0xFF})})},
      {"@show 0 c.bmp -300", cat({bytes({0, 5, 0, 0}), path("c.bmp"), z, bytes({0xD4, 0xFE, 0xFF})})},
      {"@change 2 d.bmp crossfade", cat({bytes({0, 6, 1, 2}), path("d.bmp"), z, ff})},
      {"@remove 4 to-center", bytes({0, 7, 5, 4, 0xFF})},
      {"@move 1 480 ease-in", bytes({0, 8, 3, 1, 0xE0, 0x01, 0xFF})},
      {"@charfx 9 negative", bytes({0, 9, 1, 9, 0xFF})},
      {"@nop", bytes({0, 10, 0, 0xFF})},
      {"@screenfx shake", bytes({0, 11, 1, 0xFF})},
      {"@music Bgm/a.mid", cat({bytes({0, 12, 0}), path("Bgm/a.mid"), z, ff})},
      {"@stopmusic", bytes({0, 13, 0, 0xFF})},
      {"@se \"Se/door bell.wav\"", cat({bytes({0, 14, 0}), path("Se/door bell.wav"), z, ff})},
      {"@movie Mov/op.mpg full", cat({bytes({0, 15, 2}), path("Mov/op.mpg"), z, ff})},
      {"@title black clockwipe", bytes({0, 16, 3, 0, 0xFF})},
      {"@jump Dat\\Scr\\001.dat", cat({bytes({0, 17, 0}), path("Dat\\Scr\\001.dat"), z, ff})},
      {"@date 12 24 wait", bytes({0, 18, 1, 12, 24, 0xFF})},
      {"@date 0 0", bytes({0, 18, 0, 0, 0, 0xFF})},
      {"@voice Voice/y01.wav", cat({bytes({0, 19, 0}), path("Voice/y01.wav"), z, ff})},
      {"@choice reserved=3\n  \"表へ出る\" Dat/Scr/001.dat\n  ソポ Dat/Scr/ソ.dat\n@end",
       cat({bytes({0, 20, 1, 2, 3}), sjis("表へ出る"), z, path("Dat/Scr/001.dat"), z, sjis("ソポ"), z,
            sjis("Dat/Scr/ソ.dat"), z, ff})},
      {"@choice effect=2\n  a b\n@end", cat({bytes({0, 20, 2, 1, 0}), sjis("a"), z, sjis("b"), z, ff})},
      // A message of several lines, full-width characters with the trail bytes 0x5C and 0x7C.
      {"ユキ「表の\n　ソポ」\nthird", cat({sjis("ユキ「表の\n　ソポ」\nthird"), z})},
      {"  trimmed at both ends\\x20  ", cat({sjis("trimmed at both ends "), z})},
      {"\\@not a command \\\\ \\# and \\n a break", cat({sjis("@not a command \\ # and \n a break"), z})},
      {"@raw 00 19 07 ff", bytes({0, 0x19, 7, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bodyOf(c.source), c.record) << c.source;
    std::vector<uint8_t> file = writeScriptFile(scriptFileForBody(c.record));
    expectRoundTrip(file, c.source);
  }
}

TEST(ScriptCompiler, HeaderCountsTheMessagesAndScramblesTheBody) {
  // A blank line or a command ends a message, while a single line break stays inside it. The three
  // messages are therefore "first", "second\nline" and "third"; the comment line makes no record.
  CompiledScript c = compileScript("first\n\nsecond\nline\n@nop\n# a comment\nthird\n");
  ASSERT_TRUE(c.ok());
  std::vector<uint8_t> file = c.bytes();
  EXPECT_EQ(c.file.messageCount, 3);
  EXPECT_EQ(c.file.length, static_cast<int32_t>(c.file.body.size()));
  // Fatal, because the next line but one reads index 8. The header takes eight bytes, so that
  // index is the first byte of the body.
  ASSERT_GT(file.size(), 9u);
  // By the record layouts tested above the body has 6 + 12 + 4 + 6 = 28 bytes. The 'f' of "first",
  // 0x66, is thus stored as 0x66 ^ 0x1C = 0x7A.
  EXPECT_EQ(file[8], 'f' ^ (c.file.body.size() & 0xFF));
}

TEST(ScriptDecompiler, AnyFileComesBackByteForByte) {
  // Seven bytes more than the 63 that the compiler accepts in a message line.
  const std::string longLine(70, 'x');
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // Wraps a body in a header that agrees with it, so these cases differ only in their records.
  auto file = [](std::vector<uint8_t> body) { return writeScriptFile(scriptFileForBody(body)); };
  // Sets length and message count by hand, so that the header can contradict the body.
  auto header = [](int32_t length, int32_t messages, std::vector<uint8_t> rest) {
    ScriptFile f;
    f.length = length;
    f.messageCount = messages;
    f.body = rest;
    return writeScriptFile(f);
  };
  const Case cases[] = {
      {"unknown command", file(bytes({0, 25, 0, 0xFF}))},
      {"effect without an end", file(bytes({0, 0, 9, 'a', 0, 0xFF}))},
      {"missing operand", file(bytes({0, 5, 0, 1, 'a', 0, 0xFF}))},
      {"extra operand", file(bytes({0, 3, 1, 7, 0xFF}))},
      {"slot out of range", file(bytes({0, 7, 0, 40, 0xFF}))},
      {"x with a 0xFF byte", file(bytes({0, 8, 0, 1, 0xFF, 0x00, 0xFF}))},
      {"empty path", file(bytes({0, 12, 0, 0, 0xFF}))},
      {"nine options", file(cat({bytes({0, 20, 1, 9, 0}), [] {
                                   std::vector<uint8_t> o;
                                   // Each option is a label and a path, each closed by its own 0.
                                   // The count byte says 9 as well, so here the record agrees with
                                   // itself.
                                   for (int i = 0; i < 9; ++i) o.insert(o.end(), {'a', 0, 'b', 0});
                                   return o;
                                 }(),
                                 bytes({0xFF})}))},
      {"choice count disagrees", file(bytes({0, 20, 1, 3, 0, 'a', 0, 'b', 0, 0xFF}))},
      {"choice effect 0", file(bytes({0, 20, 0, 1, 0, 'a', 0, 'b', 0, 0xFF}))},
      {"five lines", file(cat({sjis("1\n2\n3\n4\n5"), bytes({0})}))},
      {"long line", file(cat({sjis(longLine), bytes({0})}))},
      {"empty lines", file(cat({sjis("\na\n\nb\n"), bytes({0})}))},
      {"edge spaces and tabs", file(cat({sjis(" a\t\n\tb "), bytes({0})}))},
      {"reserved characters", file(cat({sjis("@a\n#b\n\\c\"d"), bytes({0})}))},
      {"control bytes", file(bytes({1, 2, 0x7F, 0x0D, 0}))},
      {"not round-trip CP932", file(bytes({0xEE, 0xE0, 0x80, 0xA0, 0xFD, 0}))},
      {"half-width katakana", file(bytes({0xB1, 0xB2, 0}))},
      {"lead byte at the end", file(bytes({'a', 0x82, 0}))},
      {"lead byte before a break", file(bytes({0x82, 0x0A, 'a', 0}))},
      {"odd path bytes", file(cat({bytes({0, 19, 0}), sjis("Voice/\"x y\" #1.wav"), bytes({0, 0xFF})}))},
      {"path with a backslash", file(cat({bytes({0, 17, 0}), sjis("Dat\\Scr\\表.dat"), bytes({0, 0xFF})}))},
      {"cut short text", file(bytes({'a', 'b'}))},
      {"cut short command", file(bytes({'a', 0, 0, 14, 0, 'x'}))},
      {"lone zero", file(bytes({0}))},
      {"empty body", file({})},
      {"message count disagrees", header(3, 7, bytes({'a', 'b', 0}))},
      {"body shorter than its length", header(300, 1, bytes({'a', 0, 0, 13, 0, 0xFF}))},
      {"negative length", header(-5, 0, bytes({1, 2, 3}))},
      {"trailing bytes", cat({file(bytes({'a', 0})), bytes({9, 8, 7})})},
      {"shorter than a header", bytes({1, 2, 3})},
      {"nothing at all", {}},
  };
  for (const Case& c : cases) expectRoundTrip(c.file, c.what);
}

TEST(ScriptDecompiler, RandomBodiesComeBackByteForByte) {
  // The fixed seed makes every run draw the same bodies, so a failure can be repeated.
  std::mt19937 random(20240101);
  // Bytes drawn mostly from the interesting ones: record starts, terminators, breaks, lead bytes.
  const uint8_t pool[] = {0, 0, 0, 0xFF, 0xFF, 0x0A, 0x82, 0xA0, 0x95, 0x5C, 0x7C, '@', '#', ' ',
                          '"', '\\', 'a', 1, 5, 12, 17, 20, 25};
  for (int n = 0; n < 300; ++n) {
    // Gives lengths from 0 to 59, so an empty body can come up too.
    std::vector<uint8_t> body(random() % 60);
    // One byte in four may have any value. The rest come from the pool, where 0 and 0xFF are
    // listed several times to make starts and ends of records frequent.
    for (uint8_t& b : body) b = random() % 4 == 0 ? static_cast<uint8_t>(random()) : pool[random() % sizeof pool];
    // To repeat body n alone, the draws for all bodies before it must still run, since the
    // generator is not seeded again for each one.
    expectRoundTrip(writeScriptFile(scriptFileForBody(body)), "random body " + std::to_string(n));
  }
}

TEST(ScriptCompiler, ErrorsNameTheLineAndColumnAndWhatWasExpected) {
  struct Case {
    const char* source;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      {"@bg", 1, 4, "expected an image path after @bg"},
      {"ok\n\n@show 16 a.bmp 0", 3, 7, "expected a character slot from 0 to 15, found 16"},
      {"@move 1 255", 1, 9, "0xFF byte"},
      {"@show 1 a.bmp -20", 1, 15, "0xFF byte"},
      {"@bg a.bmp wobble", 1, 11, "expected an effect: crossfade, clockwipe or effect=N, found 'wobble'"},
      {"@show 0 a.bmp 320 fdae", 1, 19, "found 'fdae'; did you mean 'fade'?"},
      {"@scene a.bmp keep fadewhit", 1, 19, "found 'fadewhit'; did you mean 'fadewhite'?"},
      {"@remove 0 to_left", 1, 11, "found 'to_left'; did you mean 'to-left'?"},
      {"@bg a.bmp effect=3", 1, 11, "effect 3 of @bg"},
      {"@snow", 1, 6, "expected off, on or effect=N after @snow"},
      {"@nop now", 1, 6, "@nop has no effects"},
      {"  @warp 1", 1, 4, "unknown command @warp"},
      {"@se \"a.wav", 1, 5, "closing '\"'"},
      {"@date 13 1", 1, 7, "expected a month from 0 to 12, found 13"},
      {"@scene a.bmp maybe", 1, 14, "expected keep or clear"},
      {"1\n2\n3\n4\n5", 5, 1, "at most 4 lines"},
      {"1\n2\\n3\n4\\n5", 3, 2, "this line break starts line 5"},
      {"ああああああああああああああああああああああああああああああああ", 1, 32, "longer than 63 bytes"},
      {"x\\q", 1, 2, "unknown escape \\q"},
      {"abc\\x4", 1, 4, "two hex digits"},
      {"a\\x00b", 1, 2, "NUL"},
      {"end\\x82", 1, 4, "lead byte without its second byte"},
      {"\xF0\x9F\x98\x80 smile", 1, 1, "has no Shift-JIS form"},
      {"@choice\n@end", 1, 1, "at least one option"},
      {"@choice\n  a\n@end", 2, 4, "expected a script path after the option's label"},
      {"@choice\n  \"a b\" c d\n@end", 2, 11, "expected the end of the line"},
      {"@choice\n  a b\n@bg x.bmp\n@end", 3, 1, "expected an option"},
      {"@choice\n  a b\n", 1, 1, "expected '@end'"},
      {"@end", 1, 1, "without a @choice"},
      {"@raw 00 1", 1, 9, "expected hex bytes"},
      {"@length 2\nabc", 1, 1, "shorter than the 4 bytes of the body"},
      {"@messages 1\n@messages 2", 2, 2, "given twice"},
      {"@bg \"\"", 1, 5, "found an empty string"},
  };
  for (const Case& c : cases) {
    CompiledScript compiled = compileScript(c.source);
    ASSERT_FALSE(compiled.ok()) << c.source;
    const Diagnostic& d = compiled.diagnostics.front();
    EXPECT_EQ(d.line, c.line) << c.source << ": " << d.message;
    EXPECT_EQ(d.column, c.column) << c.source << ": " << d.message;
    EXPECT_NE(d.message.find(c.message), std::string::npos) << c.source << ": " << d.message;
  }
  // Unreachable records only warn; the file still compiles.
  CompiledScript warned = compileScript("@jump Dat/Scr/001.dat\nnever shown\n");
  EXPECT_TRUE(warned.ok());
  ASSERT_EQ(warned.diagnostics.size(), 1u);
  EXPECT_EQ(warned.diagnostics[0].line, 2);
  EXPECT_FALSE(warned.diagnostics[0].error);
}

// A name one edit off (two from five letters up) is taken for a slip of the hand; a swap of two
// neighbours is one edit, and a name further off is not guessed at.
TEST(ScriptLanguage, TheNearestNameIsOnlyOneOrTwoEditsAway) {
  const std::string_view names[] = {"fade", "from-left", "from-right", "--source", "-h", "build"};
  struct Case {
    const char* typed;
    const char* nearest;
  };
  const Case cases[] = {
      {"fdae", "fade"},           // a swap
      {"fad", "fade"},            // a letter left out
      {"faade", "fade"},          // one too many
      {"from-rihgt", "from-right"},
      {"from-lft", "from-left"},  // nearer to the one it misses by one than to the other
      {"--sorce", "--source"},
      {"bulid", "build"},
      {"bilt", ""},               // two edits in a short name
      {"wobble", ""},
      {"fade", "fade"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestName(c.typed, names), c.nearest) << c.typed;
  // Among equally near names the first one wins.
  const std::string_view twins[] = {"on", "of"};
  EXPECT_EQ(nearestName("o", twins), "on");
}

TEST(ScriptCompiler, AFailedCompileLeavesNothingHalfWritten) {
  testing::TempFolder folder;
  testing::Harness::writeFile("good.tvs", {'h', 'i', '\n'});
  testing::Harness::writeFile("bad.tvs", {'@', 'b', 'g', '\n'});
  testing::Harness::writeFile("out.dat", {1, 2, 3});
  std::vector<std::string> report;

  EXPECT_FALSE(compileScriptFile("bad.tvs", "out.dat", report));
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0], "bad.tvs:1:4: error: expected an image path after @bg");
  EXPECT_EQ(testing::Harness::readFile("out.dat"), bytes({1, 2, 3}));
  EXPECT_TRUE(testing::newFilesIn(".").empty());

  report.clear();
  EXPECT_FALSE(compileScriptFile("good.tvs", "no/such/folder/out.dat", report));
  EXPECT_FALSE(testing::Harness::fileExists("no"));

  report.clear();
  EXPECT_TRUE(compileScriptFile("good.tvs", "out.dat", report));
  EXPECT_TRUE(report.empty());
  EXPECT_EQ(testing::Harness::readFile("out.dat"), writeScriptFile(scriptFileForBody(bytes({'h', 'i', 0}))));
  EXPECT_TRUE(testing::newFilesIn(".").empty());
}

}  // namespace
}  // namespace tavrin
