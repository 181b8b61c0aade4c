// The signals that end the program are noted instead of killing it, the end that follows has a
// deadline, and a write past the file-size limit fails instead of killing the program half-way
// through a file.
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/file_replace.h"
#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using testing::Harness;

// Each case runs in a child process: the handlers and the limit belong to the whole process.
class TerminationDeathTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationDeathTest, TheFirstSignalIsNotedAndTheSameOneAgainEndsTheProgram) {
  const int number = GetParam();
  const int other = number == SIGTERM ? SIGHUP : SIGTERM;
  EXPECT_EXIT(
      {
        installTerminationSignals();
        if (terminationSignal() != 0) std::_Exit(1);
        std::raise(number);
        if (terminationSignal() != number) std::_Exit(2);
        std::raise(other);  // noted as well, but the first one is what was asked
        if (terminationSignal() != number) std::_Exit(3);
        std::raise(number);
        std::_Exit(4);
      },
      ::testing::KilledBySignal(number), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationDeathTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

// Past the deadline of an end the process ends with the code it was given, whatever its main
// thread is stuck in.
TEST(EndDeadlineDeathTest, TheProcessEndsWithItsCodeWhileTheMainThreadWaitsForEver) {
  EXPECT_EXIT(
      {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        endProcessBy(static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec + 50'000'000,
                     7);
        for (;;) ::pause();
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(FileSizeLimitDeathTest, AWritePastItFailsWithEfbigAndLeavesTheOldFileWhole) {
  testing::TempFolder folder;
  const std::vector<uint8_t> old(100, 'o');
  Harness::writeFile("save", old);
  auto writePastTheLimit = [] {
    installTerminationSignals();
    rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(1);
    const std::vector<uint8_t> bytes(10000, 'n');
    int error = 0;
    if (writeFileReplacing("save", bytes.data(), bytes.size(), &error)) std::_Exit(2);
    std::_Exit(error == EFBIG ? 0 : 3);
  };
  EXPECT_EXIT(writePastTheLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Harness::readFile("save"), old);
  EXPECT_TRUE(testing::newFilesIn(".").empty());
}

}  // namespace
}  // namespace tavrin
