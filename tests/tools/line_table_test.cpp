// Tests of the line table: what the compiler records for each record, the lookups the game and
// the tools make, damaged tables, and the decompiler's offsets agreeing with the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/line_table.h"
#include "game/script/script_format.h"
#include "script_compiler.h"
#include "script_decompiler.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

// Line numbers on the left are the source's own.
constexpr const char* kSource =
    "# a comment\n"                       // 1
    "@bg Dat/Img/a.bmp crossfade\n"       // 2
    "\n"                                  // 3
    "first line\n"                        // 4
    "# a comment inside the message\n"    // 5
    "  second line\n"                     // 6
    "\n"                                  // 7
    "@raw 61 00 00 0A FF\n"               // 8: a message and a command in one raw line
    "@choice\n"                           // 9
    "  \"left\" Dat/Scr/001.dat\n"        // 10
    "  \"right\"   Dat/Scr/002.dat\n"     // 11
    "@end\n";                             // 12

TEST(LineTable, EveryRecordKnowsItsSourceLinesAndItsParts) {
  CompiledScript c = compileScript(kSource);
  ASSERT_TRUE(c.ok());
  const std::vector<LineTableRecord>& r = c.lines.records;
  // Fatal on a mismatch, because the loop below runs to r.size() and a sixth record would index
  // past the end of expected.
  ASSERT_EQ(r.size(), 5u);
  struct Expected {
    bool text;
    int message, line, column, lastLine;
    std::vector<std::pair<int, int>> parts;
  };
  const Expected expected[] = {
      {false, 0, 2, 1, 2, {{2, 5}}},
      {true, 0, 4, 1, 6, {{4, 1}, {6, 3}}},
      {true, 1, 8, 1, 8, {}},
      {false, 2, 8, 1, 8, {}},
      {false, 2, 9, 1, 12, {{10, 10}, {11, 13}}},
  };
  RecordWalker walker(c.file.body);
  ScriptRecord record;
  for (size_t i = 0; i < r.size(); ++i) {
    ASSERT_TRUE(walker.next(record));
    EXPECT_EQ(r[i].offset, record.offset) << i;
    EXPECT_EQ(r[i].text, expected[i].text) << i;
    EXPECT_EQ(r[i].message, expected[i].message) << i;
    EXPECT_EQ(r[i].start.line, expected[i].line) << i;
    EXPECT_EQ(r[i].start.column, expected[i].column) << i;
    EXPECT_EQ(r[i].lastLine, expected[i].lastLine) << i;
    ASSERT_EQ(r[i].parts.size(), expected[i].parts.size()) << i;
    for (size_t k = 0; k < r[i].parts.size(); ++k) {
      EXPECT_EQ(r[i].parts[k].line, expected[i].parts[k].first) << i << "." << k;
      EXPECT_EQ(r[i].parts[k].column, expected[i].parts[k].second) << i << "." << k;
    }
  }
}

TEST(LineTable, LookupsByOffsetMessageAndLine) {
  CompiledScript c = compileScript(kSource);
  const LineTable& t = c.lines;
  // A reference, not a copy: the lookups return pointers into t.records, and the checks below
  // compare addresses.
  const auto& r = t.records;
  // By offset: any byte of a record, and nothing before the first.
  EXPECT_EQ(t.recordAt(0), &r[0]);
  EXPECT_EQ(t.recordAt(r[1].offset - 1), &r[0]);
  EXPECT_EQ(t.recordAt(r[1].offset + 3), &r[1]);
  // There is no upper bound: an offset past the body still gives the last record.
  EXPECT_EQ(t.recordAt(c.file.body.size() + 100), &r[4]);
  EXPECT_EQ(LineTable().recordAt(0), nullptr);
  // By message number.
  EXPECT_EQ(t.message(0), &r[1]);
  EXPECT_EQ(t.message(1), &r[2]);
  // Records 3 and 4 carry message number 2 as well, but they are commands, so the lookup must pass
  // over them and find nothing.
  EXPECT_EQ(t.message(2), nullptr);
  // By source line: inside a record's lines, between records the next one, past the end none.
  EXPECT_EQ(t.recordAtLine(1), &r[0]);
  EXPECT_EQ(t.recordAtLine(5), &r[1]);
  EXPECT_EQ(t.recordAtLine(7), &r[2]);
  EXPECT_EQ(t.recordAtLine(11), &r[4]);
  EXPECT_EQ(t.recordAtLine(13), nullptr);
}

TEST(LineTable, WrittenTablesReadBackAndBelongToTheirOwnScriptOnly) {
  CompiledScript c = compileScript(kSource);
  std::vector<uint8_t> file = c.bytes();
  LineTable t = c.lines;
  t.scriptSize = file.size();
  t.scriptHash = contentHash(file);
  // The spaces check that the path is read to the end of its line and not just to the first blank.
  t.source = "../../src/000 with spaces.tvs";
  LineTable back;
  std::string why;
  ASSERT_TRUE(back.parse(t.write(), why)) << why;
  EXPECT_EQ(back.write(), t.write());
  EXPECT_EQ(back.source, t.source);
  EXPECT_TRUE(back.matches(file));
  std::vector<uint8_t> changed = file;
  // One flipped bit leaves the size alone, so only the hash can reject this copy.
  changed.back() ^= 1;
  EXPECT_FALSE(back.matches(changed));
  changed = file;
  changed.push_back(0);
  EXPECT_FALSE(back.matches(changed));

  // Carriage returns that ended the source's line (a table edited elsewhere) are not the path's,
  // however many there are: what is read writes back to what reads the same.
  LineTable crlf;
  ASSERT_TRUE(crlf.parse("tavrin-line-table 1\r\nscript-size 0\r\nscript-hash 0\r\n"
                         "source a.tvs\r\r\r\n", why)) << why;
  EXPECT_EQ(crlf.source, "a.tvs");
  LineTable again;
  ASSERT_TRUE(again.parse(crlf.write(), why)) << why;
  EXPECT_EQ(again.write(), crlf.write());
}

TEST(LineTable, DamagedTablesAreRefusedWithAReason) {
  const std::string head = "tavrin-line-table 1\nscript-size 10\nscript-hash 00ff\nsource a.tvs\n";
  struct Case {
    std::string text;
    const char* reason;
  };
  // A record is an offset, c or t, a message number, line:column and a last line. Equal offsets,
  // as in 5 and 5, already count as out of order, and lines start at 1, so 0:1 is not a record.
  const Case cases[] = {
      {"", "not a line table"},
      {"a script\n", "line 1: not a line table"},
      {"tavrin-line-table 2\n", "line 1: a line table of version 2"},
      {"tavrin-line-table 1\nsource a.tvs\n", "lacks the script's size"},
      {head + "0 c 0 1:1 1\n5 x 0 2:1 2\n", "line 6: not a record"},
      {head + "0 c 0 1:1\n", "line 5: not a record"},
      {head + "5 c 0 1:1 1\n5 t 0 2:1 2\n", "line 6: records out of order"},
      {head + "0 t 0 4:1 3\n", "line 5: a record that ends before it starts"},
      {head + "0 t 0 0:1 3\n", "line 5: not a record"},
      {head + "0 t -1 1:1 3\n", "line 5: not a record"},
      {"tavrin-line-table 1\nscript-size 10\nscript-hash xyz\nsource a\n", "line 3: a bad script hash"},
  };
  for (const Case& c : cases) {
    LineTable t;
    std::string why;
    EXPECT_FALSE(t.parse(c.text, why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << "\n" << why;
  }
}

// Offsets of a large script read as written; one past any script (2^40 and more) is damage.
TEST(LineTable, FarOffsetsReadBackAndImpossibleOnesAreRefused) {
  const std::string head = "tavrin-line-table 1\nscript-size 70000\nscript-hash 00ff\nsource a.tvs\n";
  LineTable t;
  std::string why;
  ASSERT_TRUE(t.parse(head + "300 c 0 1:1 1\n69999 t 0 2:1 2\n", why)) << why;
  ASSERT_EQ(t.records.size(), 2u);
  EXPECT_EQ(t.records[1].offset, 69999u);
  EXPECT_EQ(t.recordAt(70000)->offset, 69999u);
  EXPECT_FALSE(t.parse(head + "2000000000000 c 0 1:1 1\n", why));
  EXPECT_NE(why.find("line 5: not a record"), std::string::npos) << why;
}

TEST(LineTable, SitsBesideItsScript) {
  // Only a dot after the last slash or backslash starts an extension: the one in Dat/v1.2/script
  // belongs to the folder, so .lines is appended. In a.b.dat just the last extension is replaced.
  const std::pair<const char*, const char*> cases[] = {
      {"Dat/Scr/000.dat", "Dat/Scr/000.lines"},
      {"Dat\\Scr\\001.DAT", "Dat\\Scr\\001.lines"},
      {"Dat/Scr/noext", "Dat/Scr/noext.lines"},
      {"Dat/v1.2/script", "Dat/v1.2/script.lines"},
      {"a.b.dat", "a.b.lines"},
  };
  for (const auto& [script, table] : cases) EXPECT_EQ(LineTable::pathFor(script), table) << script;
}

TEST(LineTable, CompileWritesItBesideTheScriptAndTheDecompilersOffsetsAgree) {
  testing::TempFolder folder;
  Harness::writeFile("story.tvs", std::vector<uint8_t>(kSource, kSource + std::char_traits<char>::length(kSource)));
  std::vector<std::string> report;
  ASSERT_TRUE(compileScriptFile("story.tvs", "story.dat", report));
  std::vector<uint8_t> file = Harness::readFile("story.dat");
  EXPECT_EQ(file, compileScript(kSource).bytes()) << "the script's bytes do not depend on the table";
  LineTable table;
  std::string why;
  ASSERT_TRUE(table.load("story.lines", why)) << why;
  EXPECT_TRUE(table.matches(file));
  EXPECT_EQ(table.source, "story.tvs");

  // Each "# offset" comment of the decompiled text names the next record's offset, and the text
  // still compiles to the same bytes.
  std::string text = decompileScript(file, true);
  std::vector<std::string> comments;
  // Searching on from at + 1 leaves the current match behind; from at it would be found again
  // without end.
  for (size_t at = text.find("# offset "); at != std::string::npos; at = text.find("# offset ", at + 1))
    comments.push_back(text.substr(at, text.find('\n', at) - at));
  ASSERT_EQ(comments.size(), table.records.size()) << text;
  for (size_t i = 0; i < comments.size(); ++i) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "# offset 0x%04zX", table.records[i].offset);
    std::string want = expected;
    if (table.records[i].text) want += ", message " + std::to_string(table.records[i].message);
    EXPECT_EQ(comments[i], want);
  }
  EXPECT_EQ(compileScript(text).bytes(), file) << text;
}

}  // namespace
}  // namespace tavrin
