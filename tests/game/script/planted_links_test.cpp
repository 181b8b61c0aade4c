// A game folder from the internet with links planted in its Sav/: at the names the files were
// once written through (NAME.new) and at the files' own names, to a file of the player's, to
// nothing, to a folder. Every file the game writes there goes in place without writing through
// any of them; a folder at a file's name fails that write with the box the game has for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/system_data.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/log_capture.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using namespace testing;

enum class Writes { SystemFile, Save, SaveInBackground, AutoSave, RunningMark };

struct Kind {
  const char* name;
  const char* file;  // in Sav/
  Writes how;
};

constexpr Kind kKinds[] = {
    {"SystemFile", "System.sav", Writes::SystemFile},
    {"QuickSave", "00.sav", Writes::SaveInBackground},
    {"Slot", "17.sav", Writes::Save},
    {"AutoSave", "auto.sav", Writes::AutoSave},
    {"RunningMark", "auto.run", Writes::RunningMark},
};

struct Case {
  Kind kind;
  bool atFileName;  // else at the file's name with ".new"
  Plant plant;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Kind& k : kKinds) {
    for (Plant p : {Plant::LinkToFile, Plant::DanglingLink, Plant::LinkToFolder})
      out.push_back({k, false, p});
    for (Plant p : {Plant::LinkToFile, Plant::DanglingLink, Plant::LinkToFolder, Plant::Folder})
      out.push_back({k, true, p});
  }
  return out;
}

std::string caseName(const Case& c) {
  return std::string(c.kind.name) + (c.atFileName ? "_At" : "_AtNew_") +
         std::string(plantName(c.plant));
}
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

class PlantedLinksTest : public GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(PlantedLinksTest, NothingIsWrittenThroughThemAndAFolderFailsAsTheGameTellsIt) {
  const Case& c = GetParam();
  const std::string file = std::string("Sav/") + c.kind.file;
  const std::string at = c.atFileName ? file : file + ".new";
  if (c.atFileName) std::remove(file.c_str());  // the fixture's system file
  plant(c.plant, at);
  h.application->system.textSpeed = 0;
  start("one\n\ntwo\n");  // writes the running mark
  h.frame();
  h.platform.dialogs.clear();
  LogCapture log;
  switch (c.kind.how) {
    case Writes::SystemFile:
      h.application->saveSystemData();
      break;
    case Writes::Save:
      game->saveGame(file.c_str());
      break;
    case Writes::SaveInBackground:
      game->saveGameInBackground(file.c_str());
      break;
    case Writes::AutoSave:
      game->autoSave();
      break;
    case Writes::RunningMark:
      break;
  }
  h.application->writer.flush();
  h.application->writer.deliverFinished();

  expectOutsideUntouched();
  if (!c.atFileName) {
    EXPECT_TRUE(stillPlanted(c.plant, at));
  }
  std::vector<std::string> leftBeside;
  if (!c.atFileName) leftBeside.push_back(std::string(c.kind.file) + ".new");
  EXPECT_EQ(newFilesIn("Sav"), leftBeside);

  if (c.atFileName && c.plant == Plant::Folder) {
    EXPECT_TRUE(stillPlanted(Plant::Folder, file));
    const char* box = c.kind.how == Writes::SystemFile ? text::kSystemFileSaveFailed
                      : c.kind.how == Writes::Save || c.kind.how == Writes::SaveInBackground
                          ? text::kGameFileSaveFailed
                          : nullptr;
    if (box) {
      ASSERT_EQ(h.platform.dialogs.size(), 1u);
      EXPECT_EQ(h.platform.dialogs[0].text, box);
    } else {
      EXPECT_TRUE(h.platform.dialogs.empty());  // the autosave and the mark only log
    }
    if (c.kind.how == Writes::AutoSave) {
      EXPECT_TRUE(log.has({"autosave " + file, "not written: Is a directory"}));
    }
    return;
  }
  EXPECT_TRUE(h.platform.dialogs.empty());
  ASSERT_TRUE(isRegularFile(file));
  SavedScene saved;
  std::string detail;
  switch (c.kind.how) {
    case Writes::SystemFile:
      EXPECT_EQ(Harness::readFile(file).size(), SystemData::kFileSize);
      break;
    case Writes::Save:
    case Writes::SaveInBackground:
    case Writes::AutoSave:
      EXPECT_EQ(checkSavedGame(*h.application, file.c_str(), saved, detail), SaveProblem::None)
          << detail;
      break;
    case Writes::RunningMark:
      EXPECT_TRUE(Harness::readFile(file).empty());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Sav, PlantedLinksTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return caseName(info.param);
                         });

}  // namespace
}  // namespace tavrin
