// Game files are read only from inside the game folder: paths as scripts write them, and links.
#include "platform/game_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/sjis.h"
#include "support/harness.h"
#include "support/outside_folder.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::makeLink;
using testing::OutsideFolder;
using testing::TempFolder;

TEST(GameFolder, OnlyFilesWhoseRealPathIsInsideAreRead) {
  TempFolder game;
  OutsideFolder outside;
  outside.writeFile("secret.bin", {9});
  Harness::writeFile("Dat/Img/a.bmp", {1});
  std::filesystem::create_directories("Dat/Scr");
  // 表 is 0x95 0x5C: its trail byte is the byte of '\'.
  std::filesystem::create_directories("表表");
  std::filesystem::create_directories("表..");
  makeLink("a.bmp", "Dat/Img/in.bmp");
  makeLink(game.path() + "/Dat/Img/a.bmp", "Dat/Img/absolute-in.bmp");
  makeLink(outside.path() + "/secret.bin", "Dat/Img/out.bmp");
  makeLink("../../" + outside.fromGame() + "/secret.bin", "Dat/Img/climbing-out.bmp");
  makeLink(outside.path(), "Dat/Elsewhere");
  const std::string out = outside.fromGame();
  const std::string outBack = "..\\" + out.substr(3);
  const std::string back = "../" + std::filesystem::path(game.path()).filename().string();
  const std::string hyo = utf8ToSjis("表");

  struct Row {
    const char* what;
    std::string path;  // Shift-JIS, as a script holds it
    bool read;
    bool outside;
  };
  const Row rows[] = {
      {"a plain path", "Dat/Img/a.bmp", true, false},
      {"components in another case", "DAT\\img\\A.BMP", true, false},
      {"'..' that stays inside", "Dat/Scr/../Img/a.bmp", true, false},
      {"'\\..\\' that stays inside", "Dat\\Scr\\..\\Img\\a.bmp", true, false},
      {"'.' components", "./Dat/./Img/a.bmp", true, false},
      {"a trail byte 0x5C before '..' is no separator", hyo + "..\\..\\Dat\\Img\\a.bmp", true,
       false},
      {"a link inside to a file inside", "Dat/Img/in.bmp", true, false},
      {"an absolute link back inside", "Dat/Img/absolute-in.bmp", true, false},
      {"a missing file", "Dat/Img/none.bmp", false, false},
      {"an absolute path outside", outside.path() + "/secret.bin", false, true},
      {"an absolute path, even to a file inside", game.path() + "/Dat/Img/a.bmp", false, true},
      {"'..' that climbs out", out + "/secret.bin", false, true},
      {"'\\..\\' that climbs out", "Dat\\..\\" + outBack + "\\secret.bin", false, true},
      {"climbing out and back in", back + "/Dat/Img/a.bmp", false, true},
      {"trail bytes 0x5C hide no folder to climb out of",
       hyo + hyo + "\\..\\" + outBack + "\\secret.bin", false, true},
      {"a link inside to a file outside", "Dat/Img/out.bmp", false, true},
      {"the same link found ignoring case", "dat/IMG/OUT.BMP", false, true},
      {"a relative link that climbs out", "Dat/Img/climbing-out.bmp", false, true},
      {"a folder linked to outside", "Dat/Elsewhere/secret.bin", false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<uint8_t> bytes = {7};
    EXPECT_EQ(readWholeFile(r.path, bytes), r.read);
    EXPECT_EQ(bytes, r.read ? std::vector<uint8_t>{1} : std::vector<uint8_t>{});
    EXPECT_EQ(outsideGameFolder(r.path), r.outside);
  }
}

TEST(GameFolder, TheCheckIsMadeOnTheFileOpened) {
  TempFolder game;
  OutsideFolder outside;
  outside.writeFile("secret.bin", {9});
  Harness::writeFile("Dat/a.bin", {1});
  makeLink(outside.path() + "/secret.bin", "Dat/out.bin");
  // openInsideGameFolder takes the name as it is: only the opened file's place refuses it.
  EXPECT_EQ(openInsideGameFolder(outside.path() + "/secret.bin"), -1);
  EXPECT_EQ(openInsideGameFolder("Dat/out.bin"), -1);
  EXPECT_EQ(openInsideGameFolder("Dat"), -1);  // a folder is not a file
  int fd = openInsideGameFolder(game.path() + "/Dat/a.bin");
  ASSERT_GE(fd, 0);
  uint8_t byte = 0;
  EXPECT_EQ(::read(fd, &byte, 1), 1);
  EXPECT_EQ(byte, 1);
  ::close(fd);
}

}  // namespace
}  // namespace tavrin
