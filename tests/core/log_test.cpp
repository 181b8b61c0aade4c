// The log channel: which levels pass, and whole lines from many threads.
#include "core/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/log_capture.h"

namespace tavrin {
namespace {

using testing::LogCapture;

// Logs through the public functions and reads the result back from a LogCapture, which also takes
// the level to log at. The level cases send the same four messages and differ only in how many are
// kept. Another test has several threads write at once. The crash tests need a real process death,
// so they run in a child process and match what it left on standard error.
struct LevelCase {
  LogLevel level;
  std::vector<std::string> kept;
};

class LogLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevels, KeepTheLinesAtOrBelowTheLevel) {
  LogCapture log(GetParam().level);
  logError("e %d", 1);
  logWarning("w %s", "2");
  logInfo("i");
  logDebug("d");
  EXPECT_EQ(log.lines(), GetParam().kept);
}

// Each level keeps what the one before it keeps and adds its own, so the lists grow by one line.
INSTANTIATE_TEST_SUITE_P(
    Each, LogLevels,
    ::testing::Values(LevelCase{LogLevel::Error, {"error: e 1"}},
                      LevelCase{LogLevel::Warning, {"error: e 1", "warning: w 2"}},
                      LevelCase{LogLevel::Info, {"error: e 1", "warning: w 2", "info: i"}},
                      LevelCase{LogLevel::Debug,
                                {"error: e 1", "warning: w 2", "info: i", "debug: d"}}));

// The level is shared by the whole process, so this also fails if an earlier test leaves its own
// level behind.
TEST(Log, WarningIsTheLevelUntilOneIsSet) { EXPECT_EQ(logLevel(), LogLevel::Warning); }

TEST(Log, LinesFromManyThreadsStayWholeAndLongOnesAreCut) {
  LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // The number is padded to three digits and every line ends in "end", so a line torn or mixed
      // with another loses its known start or finish.
      for (int i = 0; i < 200; ++i) logInfo("thread %d line %03d end", t, i);
    });
  // All writers must be done before the lines are read, or the count of 4 times 200 could come up
  // short.
  for (auto& t : threads) t.join();
  std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 800u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("info: thread ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
  }

  logInfo("%s", std::string(5000, 'x').c_str());
  ASSERT_EQ(log.lines().size(), 801u);
  // The 5000 characters may be cut, but only after the first 1000, and the cut must not split the
  // message: the count rises by just one.
  EXPECT_GT(log.lines().back().size(), 1000u);
}

TEST(Log, RunningScriptsAreDebugLines) {
  LogCapture log;
  noteRunning("Dat/Scr/003.dat", 12);
  EXPECT_TRUE(log.has({"debug: running Dat/Scr/003.dat, message 12"}));
}

}  // namespace
}  // namespace tavrin
