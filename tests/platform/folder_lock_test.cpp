// The folder lock: one holder per real path, let go when its holder ends however it ends and
// never handed to a program started from it; a name bound by something else does not keep the
// program from running; the real path of a folder that is not there yet.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_log.h"
#include "support/harness.h"

extern char** environ;

namespace tavrin {
namespace {

using Outcome = FolderLock::Outcome;
using testing::TempFolder;

// The folder's lock as another program would see it: taken and let go at once.
Outcome seenFromOutside(const std::string& real) {
  FolderLock other;
  return other.take(real);
}

TEST(RealFolderPath, LinksResolvedAndTheMissingRestInNormalForm) {
  TempFolder t;
  // The temporary folder itself may lie under a link (/tmp on some systems).
  const std::string root = std::filesystem::canonical(t.path()).string();
  std::filesystem::create_directories(root + "/real/sub");
  std::filesystem::create_directory_symlink(root + "/real", root + "/link");
  std::filesystem::create_directory_symlink("real/sub", root + "/relative");
  struct Case {
    std::string given;
    std::string real;
  } cases[] = {
      {root + "/real", root + "/real"},
      {root + "/real/", root + "/real"},
      {root + "/link", root + "/real"},
      {root + "/link/sub/", root + "/real/sub"},
      {root + "/relative", root + "/real/sub"},
      {root + "/link/new", root + "/real/new"},                  // not made yet
      {root + "/link/new/deeper//", root + "/real/new/deeper"},  // nor its parent
      {root + "/link/new/./a/../b", root + "/real/new/b"},
      {root + "/link/sub/../new", root + "/real/new"},
      {root + "/real/../link/new", root + "/real/new"},
  };
  for (const Case& c : cases) EXPECT_EQ(realFolderPath(c.given), c.real) << c.given;
}

TEST(FolderLock, OneHolderPerPathUntilItIsDestroyed) {
  TempFolder t;
  const std::string a = t.path() + "/a", b = t.path() + "/b";
  auto lock = std::make_unique<FolderLock>();
  EXPECT_EQ(lock->take(a), Outcome::Taken);
  EXPECT_TRUE(lock->holding());
  EXPECT_EQ(seenFromOutside(a), Outcome::HeldElsewhere);
  EXPECT_EQ(seenFromOutside(b), Outcome::Taken);  // another folder
  lock.reset();
  EXPECT_EQ(seenFromOutside(a), Outcome::Taken);
  // Nothing was made for it: the folders are not there.
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_TRUE(std::filesystem::is_empty(t.path()));
}

// A holder killed outright: the kernel lets the lock go with the process.
TEST(FolderLock, AKilledHolderLetsItGo) {
  TempFolder t;
  const std::string folder = t.path();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    FolderLock lock;
    char taken = lock.take(folder) == Outcome::Taken ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(taken, 'y');
  EXPECT_EQ(seenFromOutside(folder), Outcome::HeldElsewhere);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(seenFromOutside(folder), Outcome::Taken);
}

// A program started while the lock is held (the web browser for the home page) outlives the
// game: it must not go on holding the folder.
TEST(FolderLock, AProgramStartedFromTheHolderDoesNotKeepIt) {
  TempFolder t;
  auto lock = std::make_unique<FolderLock>();
  ASSERT_EQ(lock->take(t.path()), Outcome::Taken);
  pid_t child = -1;
  char sleep[] = "sleep", seconds[] = "30";
  char* argv[] = {sleep, seconds, nullptr};
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  lock.reset();
  EXPECT_EQ(seenFromOutside(t.path()), Outcome::Taken);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// Any program may bind any abstract name. One that is not a listening copy of this user's (here:
// bound and never listening) leaves the program to run without the lock, and says so.
TEST(FolderLock, ANameBoundByAnotherProgramIsNotAHolder) {
  TempFolder t;
  const std::string name = FolderLock::nameFor(t.path());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(squatter, 0);
  ASSERT_EQ(::bind(squatter, reinterpret_cast<sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
            0);
  std::vector<std::string> lines;
  PlatformLog::redirect(
      [&](PlatformLog::Level, std::string_view line) { lines.emplace_back(line); });
  FolderLock lock;
  EXPECT_EQ(lock.take(t.path()), Outcome::NotTaken);
  EXPECT_FALSE(lock.holding());
  PlatformLog::redirect({});
  ::close(squatter);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("running without it"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace tavrin
