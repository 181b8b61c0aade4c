// The tests' scratch sweep: what an ended test process left goes, and nothing else does.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped_environment.h"
#include "support/scratch.h"

extern char** environ;

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

TEST(ScratchTest, TheSweepRemovesWhatEndedProcessesLeftAndNothingElse) {
  // A process that has ended, and been waited for: its id is free.
  char name[] = "true";
  char* argv[] = {name, nullptr};
  pid_t ended = -1;
  ASSERT_EQ(posix_spawnp(&ended, "true", nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(ended, &status, 0), ended);
  const std::string gone = std::to_string(ended), alive = std::to_string(::getppid());
  // A folder of its own for the planted names: test programs started beside this one sweep the
  // shared one at their start, and would take the planted leftovers before this sweep could.
  char own[] = "/tmp/tavrin-sweep-XXXXXX";
  ASSERT_NE(::mkdtemp(own), nullptr);
  ScopedEnvironment tmpdir({{"TMPDIR", std::string(own)}});
  const fs::path temp = fs::temp_directory_path();
  ASSERT_EQ(temp, fs::path(own));

  struct Case {
    std::string name;
    bool folder;
    bool removed;
  } cases[] = {
      {"tavrin-test-" + gone + "-Ab12Cd", true, true},  // a TempFolder
      {"tavrin-test-" + gone + "-log-Ab12Cd", false, true},
      {fs::path(scratchPath("Ab12Cd")).filename().string(), true, false},  // this process's
      {"tavrin-test-" + alive + "-Ab12Cd", true, false},                   // a running one's
      {"tavrin-test-" + gone, true, false},                                // not a scratch name
      {"tavrin-test-x" + gone + "-Ab12Cd", true, false},
      {"tavrin-testing-" + gone + "-Ab12Cd", true, false},
      {"other-" + gone + "-Ab12Cd", false, false},
  };
  for (const Case& c : cases) {
    const fs::path path = temp / c.name;
    if (c.folder) {
      fs::create_directories(path / "Sav");
      std::ofstream(path / "Sav" / "System.sav") << "x";
    } else {
      std::ofstream(path) << "x";
    }
  }
  std::vector<std::string> removed = sweepStaleScratch();
  for (const Case& c : cases) {
    const fs::path path = temp / c.name;
    EXPECT_EQ(fs::exists(path), !c.removed) << c.name;
    EXPECT_EQ(std::count(removed.begin(), removed.end(), path.string()), c.removed ? 1 : 0)
        << c.name;
    fs::remove_all(path);
  }
  fs::remove_all(own);
}

}  // namespace
}  // namespace tavrin::testing
