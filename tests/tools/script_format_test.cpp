// Tests of the script file format: scrambling, the header, the record walk, operand layouts and
// the script number rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/script_format.h"

namespace tavrin {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ScriptScrambling, BodyBytesAreXoredWithTheLowByteOfTheLength) {
  struct Case {
    size_t length;
    uint8_t key;
  };
  for (Case c : {Case{0x105, 0x05}, Case{0x100, 0x00}, Case{0x1FF, 0xFF}, Case{3, 0x03}}) {
    std::vector<uint8_t> body(c.length);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7 + 1);
    ScriptFile script = scriptFileForBody(body);
    std::vector<uint8_t> file = writeScriptFile(script);
    ASSERT_EQ(file.size(), 8 + c.length);
    EXPECT_EQ(file[0], c.length & 0xFF);
    EXPECT_EQ(file[1], (c.length >> 8) & 0xFF);
    for (size_t i = 0; i < body.size(); ++i)
      ASSERT_EQ(file[8 + i], body[i] ^ c.key) << "length " << c.length << " byte " << i;

    ScriptFile back;
    ASSERT_TRUE(readScriptFile(file, back));
    EXPECT_EQ(back.body, body);
    EXPECT_EQ(back.length, static_cast<int32_t>(c.length));
    EXPECT_FALSE(back.truncated());
  }
}

TEST(ScriptFileHeader, CutShortNegativeAndTrailingFilesKeepEveryByte) {
  // length 10 but only 4 body bytes: the body is what is there, and the file is marked short.
  std::vector<uint8_t> shortFile = {10, 0, 0, 0, 2, 0, 0, 0, 'a' ^ 10, 0 ^ 10, 'b' ^ 10, 0 ^ 10};
  ScriptFile s;
  ASSERT_TRUE(readScriptFile(shortFile, s));
  EXPECT_EQ(s.body, bytesOf(std::string_view("a\0b\0", 4)));
  EXPECT_TRUE(s.truncated());
  EXPECT_EQ(writeScriptFile(s), shortFile);

  // A negative length has no body; what follows the header is trailing, as stored.
  std::vector<uint8_t> negative = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 2, 3};
  ASSERT_TRUE(readScriptFile(negative, s));
  EXPECT_TRUE(s.body.empty());
  EXPECT_EQ(s.trailing, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(writeScriptFile(s), negative);

  // Bytes after the body are kept unscrambled.
  std::vector<uint8_t> longer = {1, 0, 0, 0, 0, 0, 0, 0, 'x' ^ 1, 9, 9};
  ASSERT_TRUE(readScriptFile(longer, s));
  EXPECT_EQ(s.body, bytesOf("x"));
  EXPECT_EQ(s.trailing, (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(writeScriptFile(s), longer);

  EXPECT_FALSE(readScriptFile(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}, s));
}

TEST(ScriptRecords, CommandsEndAtTheirFirstTerminatorAndTextsAtTheirNul) {
  // A text, a command whose operands hold the 0xFF that ends it early, a text with 0xFF in it,
  // and a command cut short by the end of the body.
  std::vector<uint8_t> body = {'h', 'i', 0,                     // text
                               0, 5, 0, 1, 'a', 0, 0xFF, 0x00, 0xFF,  // x = 0x00FF
                               0xFF, 'z', 0,                    // text starting at the stray 0xFF
                               0, 13, 0};                       // no terminator
  std::vector<ScriptRecord> records;
  RecordWalker walker(body);
  for (ScriptRecord r; walker.next(r);) records.push_back(r);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, RecordKind::Text);
  EXPECT_EQ(records[0].size, 3u);
  EXPECT_EQ(records[1].kind, RecordKind::Command);
  EXPECT_EQ(records[1].offset, 3u);
  EXPECT_EQ(records[1].size, 7u);  // up to the first 0xFF, the low byte of x
  EXPECT_EQ(records[2].kind, RecordKind::Command);  // the high byte 0x00 starts a "command"
  EXPECT_EQ(records[2].size, 2u);
  EXPECT_EQ(records[3].kind, RecordKind::Text);
  EXPECT_EQ(records[3].size, 3u);
  EXPECT_TRUE(records[3].complete);
  EXPECT_EQ(records[4].size, 3u);
  EXPECT_FALSE(records[4].complete);
  EXPECT_EQ(countMessages(body), 2);
}

TEST(ScriptRecords, EveryCommandLayoutDecodesWhatItEncodes) {
  CommandRecord show;
  show.number = cmd::ShowCharacter;
  show.effect = 5;
  show.slot = 3;
  show.path = "Dat/Img/a.bmp";
  show.x = -300;
  std::vector<uint8_t> bytes = encodeCommand(show);
  std::vector<uint8_t> expected = {0, 5, 5, 3};
  expected.insert(expected.end(), show.path.begin(), show.path.end());
  expected.insert(expected.end(), {0, 0xD4, 0xFE, 0xFF});  // −300 little-endian, terminator
  EXPECT_EQ(bytes, expected);

  CommandRecord choice;
  choice.number = cmd::Choice;
  choice.effect = 1;
  choice.optionCount = 2;
  choice.reserved = 9;
  choice.options = {{"A", "Dat/Scr/001.dat"}, {"B", "Dat/Scr/002.dat"}};
  // The record lengths the format fixes, by command.
  struct Case {
    uint8_t number;
    size_t size;
  };
  for (Case c : {Case{3, 4}, Case{4, 4}, Case{10, 4}, Case{11, 4}, Case{13, 4}, Case{18, 6},
                 Case{2, 6}, Case{16, 5}, Case{7, 5}, Case{9, 5}, Case{8, 7}}) {
    CommandRecord r;
    r.number = c.number;
    EXPECT_EQ(encodeCommand(r).size(), c.size) << "command " << int(c.number);
  }
  for (uint8_t n = 0; n <= cmd::Choice; ++n) {
    CommandRecord r = n == cmd::Choice ? choice : show;
    r.number = n;
    r.byte1 = 7;
    r.byte2 = 8;
    std::vector<uint8_t> encoded = encodeCommand(r);
    CommandRecord back;
    ASSERT_TRUE(decodeCommand(encoded, back)) << "command " << int(n);
    EXPECT_EQ(encodeCommand(back), encoded) << "command " << int(n);
    // One byte too many before the terminator does not fit any layout.
    encoded.insert(encoded.end() - 1, 0x20);
    EXPECT_FALSE(decodeCommand(encoded, back)) << "command " << int(n);
  }
  CommandRecord unknown;
  EXPECT_FALSE(decodeCommand(std::vector<uint8_t>{0, 21, 0, 0xFF}, unknown));
}

TEST(ScriptRecords, ListedEffectsFollowTheCommandTable) {
  // Highest effect with an end, by command 0–17 and 19 (18 takes any, 20 any but 0, 4 only 0/4).
  const int highest[] = {2, 4, 4, 3, -1, 5, 1, 5, 3, 1, 0, 3, 0, 0, 0, 2, 4, 0, -1, 0};
  for (int n = 0; n < 20; ++n) {
    if (highest[n] < 0) continue;
    EXPECT_TRUE(isListedEffect(static_cast<uint8_t>(n), static_cast<uint8_t>(highest[n])));
    EXPECT_FALSE(isListedEffect(static_cast<uint8_t>(n), static_cast<uint8_t>(highest[n] + 1)));
  }
  EXPECT_TRUE(isListedEffect(cmd::Snow, 0));
  EXPECT_TRUE(isListedEffect(cmd::Snow, 4));
  EXPECT_FALSE(isListedEffect(cmd::Snow, 1));
  EXPECT_TRUE(isListedEffect(cmd::StoryDate, 200));
  EXPECT_FALSE(isListedEffect(cmd::Choice, 0));
  EXPECT_TRUE(isListedEffect(cmd::Choice, 3));
  EXPECT_TRUE(isListedEffect(40, 0));
  EXPECT_FALSE(isListedEffect(40, 1));
}

TEST(ScriptRecords, MessagesAreMeasuredAsTheTextWindowTypesThem) {
  struct Case {
    std::string text;
    int lines, longest;
    bool split, swallowed;
  };
  const Case cases[] = {
      {"abc", 1, 3, false, false},
      {"ab\ncdef\n\nx", 4, 4, false, false},
      {"\x95\x5C\x83\x7C", 1, 4, false, false},  // 表ポ: trail bytes 0x5C and 0x7C are no ASCII
      {"ab\x82", 1, 3, true, false},
      {"\x82\nab", 1, 4, false, true},            // the lead byte takes the line break
  };
  for (const Case& c : cases) {
    auto b = bytesOf(c.text);
    MessageShape s = measureMessage(b);
    EXPECT_EQ(s.lines, c.lines) << c.text;
    EXPECT_EQ(s.longestLine, c.longest) << c.text;
    EXPECT_EQ(s.splitCharacter, c.split) << c.text;
    EXPECT_EQ(s.swallowedBreak, c.swallowed) << c.text;
  }
}

TEST(ScriptNumber, ThreeCharactersBeforeTheFirstDotConvertLikeAtoi) {
  struct Case {
    const char* path;
    int number;
  };
  const Case cases[] = {
      {"Dat/Scr/000.dat", 0},   {"Dat/Scr/123.dat", 123}, {"Dat/Scr/255.dat", 255},
      {"Dat/Scr/256.dat", -1},  {"Dat/Scr/ab.dat", 0},    {"Dat/Scr/ 12.dat", 12},
      {"Dat/Scr/-12.dat", -1},  {"Dat/Scr/+7x.dat", 7},   {"Dat/Scr/x99.dat", 0},
      {"Dat\\Scr\\042.dat", 42}, {"12.dat", 12},          {".dat", 0},
      {"./Dat/Scr/001.dat", 0}, {"Dat/Scr/001", -1},      {"Dat/Scr/1234.dat", 234},
  };
  for (const Case& c : cases) EXPECT_EQ(scriptNumberOfPath(c.path), c.number) << c.path;
}

}  // namespace
}  // namespace tavrin
