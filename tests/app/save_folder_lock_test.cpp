// One running copy per save folder: a start on a folder a running copy holds, however the folder
// is named, ends with exit code 0 and a line on standard error, having shown no box and made,
// read or written nothing; a copy holds its folder for as long as it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/main_loop.h"
#include "core/save_folder.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "platform/folder_lock.h"
#include "platform/headless/headless_platform.h"
#include "platform/user_dirs.h"
#include "support/game_fixtures.h"
#include "support/harness.h"
#include "support/scoped_environment.h"

namespace tavrin {
namespace {

using testing::folderContents;
using testing::ScopedEnvironment;
using testing::TempFolder;

struct SecondStart {
  const char* what;
  // Where the running copy's folder is, and how the second start names it: "" for the game
  // folder's Sav/, or a --save-dir; <root> is the test's folder.
  const char* heldFolder;
  const char* saveDir;
  bool sameDisplay;
};

void PrintTo(const SecondStart& c, std::ostream* os) { *os << c.what; }

class SecondCopy : public ::testing::TestWithParam<SecondStart> {};

TEST_P(SecondCopy, EndsHavingTouchedNothingAndSaysWhy) {
  const SecondStart& c = GetParam();
  TempFolder root;
  const std::string real = std::filesystem::canonical(root.path()).string();
  auto at = [&](std::string path) {
    size_t where = path.find("<root>");
    if (where != std::string::npos) path.replace(where, 6, real);
    return path;
  };
  std::filesystem::create_directories(real + "/game/Sav");
  std::filesystem::create_directories(real + "/saves");
  std::filesystem::create_directory_symlink(real + "/saves", real + "/link");
  std::filesystem::create_directory_symlink(real + "/game/Sav", real + "/savlink");
  ASSERT_EQ(::chdir((real + "/game").c_str()), 0);
  testing::writeScript("Dat/Scr/000.dat", "x\n");
  ASSERT_EQ(::chdir(real.c_str()), 0);
  ScopedEnvironment data({{"XDG_DATA_HOME", real + "/data"}});

  const std::string held = at(c.heldFolder);
  FolderLock running;
  ASSERT_EQ(running.take(realFolderPath(held)), FolderLock::Outcome::Taken);
  const auto before = folderContents(real);

  HeadlessPlatform platform;
  platform.otherInstanceRunning = c.sameDisplay;
  ProgramOptions options;
  options.gameFolder = real + "/game";
  options.saveFolder = at(c.saveDir);
  options.language = "ja";  // (the English text is the real program's, end to end)
  ::testing::internal::CaptureStderr();
  GameSession session;
  EXPECT_EQ(runProgram(platform, gameHooks(session), options), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "tavrin: 保存先 " + realFolderPath(held) +
                     " は、起動中の別のプログラムが使っています。\n");
  EXPECT_TRUE(platform.dialogs.empty());  // not even the first-start box
  EXPECT_FALSE(platform.hasMainWindow());
  EXPECT_EQ(platform.otherInstanceRaised, c.sameDisplay ? 1 : 0);
  EXPECT_EQ(folderContents(real), before);
}

INSTANTIATE_TEST_SUITE_P(
    Program, SecondCopy,
    ::testing::Values(
        SecondStart{"the Sav of the game", "<root>/game/Sav", "", false},
        SecondStart{"a link to the Sav of the game", "<root>/game/Sav", "<root>/savlink", false},
        SecondStart{"a named folder through a link", "<root>/saves", "<root>/link/", false},
        SecondStart{"a folder that is not there yet", "<root>/saves/new/deeper",
                    "<root>/link/new/./deeper", false},
        SecondStart{"the copy on this display shows itself", "<root>/game/Sav", "", true}),
    [](const auto& info) { return testing::testName(info.param.what); });

// The player's data folder, not made yet: the copy that runs holds it from the start, before its
// first write makes it, and lets it go at its end.
TEST(Program, ARunningCopyHoldsItsSaveFolderUntilItEnds) {
  TempFolder root;
  const std::string real = std::filesystem::canonical(root.path()).string();
  testing::writeScript("Dat/Scr/000.dat", "x\n");
  ScopedEnvironment data({{"XDG_DATA_HOME", real + "/data"}});
  const std::string saves = real + "/data/tavrin/" + gameId(real);

  static FolderLock::Outcome seen;
  static std::string folder;
  folder = saves;
  seen = FolderLock::Outcome::Taken;
  GameSession session;
  GameHooks hooks = gameHooks(session);
  hooks.firstScene = [](Application* a) {
    FolderLock other;
    seen = other.take(folder);
    a->platform->destroyMainWindow();
  };
  HeadlessPlatform platform;
  platform.defaultAnswer = DialogAnswer::Ok;  // the first-start box
  ProgramOptions options;
  options.language = "ja";
  EXPECT_EQ(runProgram(platform, hooks, options), 0);
  EXPECT_EQ(seen, FolderLock::Outcome::HeldElsewhere);
  FolderLock after;
  EXPECT_EQ(after.take(saves), FolderLock::Outcome::Taken);
}

}  // namespace
}  // namespace tavrin
