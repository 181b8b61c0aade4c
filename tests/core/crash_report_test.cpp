// The crash report: the last line a fatal signal or an uncaught exception leaves in the log.
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <stdexcept>

#include "core/log.h"

namespace tavrin {
namespace {

// The crash report is written from the signal handler itself, to standard error here.
TEST(LogDeathTest, AFatalSignalTellsTheScriptAndMessage) {
  EXPECT_DEATH(
      {
        installCrashReport();
        noteRunning("Dat/Scr/001.dat", 7);
        std::raise(SIGSEGV);
      },
      "fatal: segmentation fault \\(signal 11\\); running Dat/Scr/001.dat, message 7");
}

TEST(LogDeathTest, AnUncaughtExceptionTellsWhatItWas) {
  EXPECT_DEATH(
      {
        installCrashReport();
        try {
          throw std::runtime_error("the record is gone");
        } catch (...) {
          std::terminate();
        }
      },
      "fatal: uncaught exception: the record is gone");
}

}  // namespace
}  // namespace tavrin
