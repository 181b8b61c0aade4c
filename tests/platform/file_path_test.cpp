// The file-path rule: Shift-JIS to UTF-8, backslashes to slashes, case-insensitive lookup.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/file_path.h"
#include "platform/file_replace.h"
#include "platform/sjis.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::TempFolder;

TEST(FilePath, BackslashesBecomeSlashesButNotInsideDoubleByteCharacters) {
  // 表 is 0x95 0x5C and ソ is 0x83 0x5C: their trail bytes are not separators.
  EXPECT_EQ(toHostPath("Dat\\Img\\a.bmp"), "Dat/Img/a.bmp");
  EXPECT_EQ(toHostPath("Dat\\\x95\x5c\\\x83\x5c.bmp"), "Dat/表/ソ.bmp");
  EXPECT_EQ(toHostPath(std::string_view("a\\b\0c", 5)), "a/b");
}

TEST(FilePath, LooksUpEachComponentIgnoringCase) {
  TempFolder folder;
  Harness::writeFile("Dat/Img/Title.bmp", {1, 2, 3});
  Harness::writeFile("Dat/Scr/表紙.dat", {4});
  struct Row {
    const char* asked;
    const char* found;
  };
  const Row rows[] = {
      {"Dat/Img/Title.bmp", "Dat/Img/Title.bmp"},
      {"dat\\img\\TITLE.BMP", "Dat/Img/Title.bmp"},
      {"DAT/IMG/title.bmp", "Dat/Img/Title.bmp"},
      {"Dat\\Scr\\\x95\x5c\x8e\x86.DAT", "Dat/Scr/表紙.dat"},
      {"Dat/Img/Missing.bmp", "Dat/Img/Missing.bmp"},
      {"Nope/Img/Title.bmp", "Nope/Img/Title.bmp"},
  };
  for (const Row& r : rows) EXPECT_EQ(resolvePath(r.asked), r.found) << r.asked;

  std::vector<uint8_t> bytes;
  EXPECT_TRUE(readWholeFile("DAT\\IMG\\title.bmp", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(readWholeFile("Dat/Img", bytes));  // a folder is not a file
  EXPECT_FALSE(readWholeFile("", bytes));
}

// Nor is a device that never ends, or a pipe that no one writes: either would hold the game.
TEST(FilePath, ADeviceOrAPipeIsNotReadAsAFile) {
  TempFolder folder;
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(readWholeFile("/dev/zero", bytes));
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  EXPECT_FALSE(readWholeFile("pipe", bytes));
}

TEST(FilePath, WriteReplacingLeavesNoPartialFile) {
  TempFolder folder;
  const uint8_t data[] = {9, 8, 7};
  EXPECT_TRUE(writeFileReplacing("out.bin", data, 3));
  EXPECT_EQ(Harness::readFile("out.bin"), (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_FALSE(writeFileReplacing("missing/out.bin", data, 3));
  EXPECT_FALSE(Harness::fileExists("missing"));
}

TEST(Sjis, DecodesOneAndTwoByteCharacters) {
  std::string s = "A\xb1\x82\xa0\x95\x5c";  // A, ｱ (half-width), あ, 表
  size_t i = 0;
  EXPECT_EQ(decodeSjisChar(s, i), U'A');
  EXPECT_EQ(decodeSjisChar(s, i), U'ｱ');
  EXPECT_EQ(decodeSjisChar(s, i), U'あ');
  EXPECT_EQ(decodeSjisChar(s, i), U'表');
  EXPECT_EQ(i, s.size());
  std::string cut = "\x82";
  i = 0;
  EXPECT_EQ(decodeSjisChar(cut, i), 0xFFFDu);
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(utf8ToSjis("表示"), "\x95\x5c\x8e\xa6");
  EXPECT_EQ(sjisToUtf8(utf8ToSjis("タイトル～")), "タイトル～");
}

}  // namespace
}  // namespace tavrin
