// Lines into files and named pipes: appended whole, never waiting, dropped while a pipe has no
// reader or no room, and taken up again when a reader comes back.
#include "platform/line_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::TempFolder;
using Outcome = LineOutput::Outcome;

std::string readAll(int fd) {
  std::string s;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) s.append(buffer, static_cast<size_t>(n));
  return s;
}

TEST(LineOutput, AFileGetsEveryLineAppended) {
  TempFolder folder;
  Harness::writeFile("out.txt", {'o', 'l', 'd', '\n'});
  LineOutput out("out.txt");
  EXPECT_EQ(out.write("一行目"), Outcome::Written);
  EXPECT_EQ(out.write("second"), Outcome::Written);
  std::vector<uint8_t> b = Harness::readFile("out.txt");
  EXPECT_EQ(std::string(b.begin(), b.end()), "old\n一行目\nsecond\n");
  LineOutput nowhere("no/such/folder/out.txt");
  EXPECT_EQ(nowhere.write("x"), Outcome::Failed);
  EXPECT_EQ(nowhere.error(), ENOENT);
}

TEST(LineOutput, APipeWithoutAReaderDropsLinesAndOneThatComesLaterGetsTheNext) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  LineOutput out("pipe");
  EXPECT_EQ(out.write("nobody hears this"), Outcome::Dropped);
  int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(out.write("heard"), Outcome::Written);
  EXPECT_EQ(readAll(reader), "heard\n");

  // A reader that stops reading: once the pipe is full, lines are dropped, nothing waits.
  std::string line(200, 'x');
  int written = 0, dropped = 0;
  for (int i = 0; i < 1000; ++i) (out.write(line) == Outcome::Written ? written : dropped)++;
  EXPECT_GT(written, 10);
  EXPECT_GT(dropped, 0);
  std::string got = readAll(reader);
  EXPECT_EQ(got.size(), static_cast<size_t>(written) * 201);  // whole lines only

  // The reader goes away: no signal ends the program, the line is dropped, a new reader gets more.
  ::close(reader);
  EXPECT_EQ(out.write("into the void"), Outcome::Dropped);
  EXPECT_EQ(out.error(), EPIPE);
  reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(out.write("back"), Outcome::Written);
  EXPECT_EQ(readAll(reader), "back\n");
  ::close(reader);
}

}  // namespace
}  // namespace tavrin
