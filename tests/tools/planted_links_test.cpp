// The build in a game folder with links planted in Dat/Scr/: at the names the script and its line
// table were once written through (NAME.new) and at their own names. Neither is written through;
// a folder at a name fails that file as the build reports it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "new_game.h"
#include "script_compiler.h"
#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::Plant;

constexpr char kSource[] = "hello\n\nagain\n";

struct Case {
  bool script;      // else its line table
  bool atFileName;  // else at the file's name with ".new"
  Plant plant;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  for (bool script : {true, false}) {
    for (Plant p : {Plant::LinkToFile, Plant::DanglingLink, Plant::LinkToFolder})
      out.push_back({script, false, p});
    for (Plant p : {Plant::LinkToFile, Plant::DanglingLink, Plant::LinkToFolder, Plant::Folder})
      out.push_back({script, true, p});
  }
  return out;
}

bool reportHas(const std::vector<std::string>& report, const std::string& line) {
  return std::find(report.begin(), report.end(), line) != report.end();
}

std::string caseName(const Case& c) {
  return std::string(c.script ? "Script" : "LineTable") + (c.atFileName ? "_At" : "_AtNew_") +
         std::string(testing::plantName(c.plant));
}
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

class BuildPlantedLinksTest : public ::testing::TestWithParam<Case> {
 protected:
  testing::TempFolder folder_;
};

TEST_P(BuildPlantedLinksTest, NothingIsWrittenThroughThemAndAFolderFailsItsFile) {
  const Case& c = GetParam();
  Harness::writeFile("game/src/000.tvs",
                     std::vector<uint8_t>(kSource, kSource + sizeof kSource - 1));
  std::filesystem::create_directories("game/Dat/Scr");
  const char* name = c.script ? "000.dat" : "000.lines";
  const std::string file = std::string("game/Dat/Scr/") + name;
  const std::string at = c.atFileName ? file : file + ".new";
  testing::plant(c.plant, at);

  std::vector<std::string> report;
  bool built = buildGame("game", report);

  testing::expectOutsideUntouched();
  if (!c.atFileName) {
    EXPECT_TRUE(testing::stillPlanted(c.plant, at));
  }
  std::vector<std::string> leftBeside;
  if (!c.atFileName) leftBeside.push_back(std::string(name) + ".new");
  EXPECT_EQ(testing::newFilesIn("game/Dat/Scr"), leftBeside);

  const bool folderAtScript = c.atFileName && c.plant == Plant::Folder && c.script;
  const bool folderAtTable = c.atFileName && c.plant == Plant::Folder && !c.script;
  EXPECT_EQ(built, !folderAtScript);
  if (folderAtScript) {
    EXPECT_TRUE(reportHas(report, "Dat/Scr/000.dat: error: cannot write the file"));
  } else {
    ASSERT_TRUE(testing::isRegularFile("game/Dat/Scr/000.dat"));
    EXPECT_EQ(Harness::readFile("game/Dat/Scr/000.dat"), compileScript(kSource).bytes());
  }
  if (folderAtTable) {
    EXPECT_TRUE(reportHas(report,
                          "Dat/Scr/000.lines: warning: cannot write the line table; "
                          "messages about this script will name offsets instead of "
                          "source lines"));
  } else if (!folderAtScript) {
    ASSERT_TRUE(testing::isRegularFile("game/Dat/Scr/000.lines"));
    EXPECT_FALSE(Harness::readFile("game/Dat/Scr/000.lines").empty());
  }
  if (folderAtScript || folderAtTable) {
    EXPECT_TRUE(testing::stillPlanted(Plant::Folder, file));
  }
}

INSTANTIATE_TEST_SUITE_P(DatScr, BuildPlantedLinksTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return caseName(info.param);
                         });

}  // namespace
}  // namespace tavrin
