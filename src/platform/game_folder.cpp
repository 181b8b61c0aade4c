// The game folder's bounds: paths that climb out of it as written, and files whose real path lies
// elsewhere.
#include "platform/game_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/file_path.h"

namespace tavrin {
namespace {

std::string realPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

// Where the opened file really is: what the kernel says the descriptor names. Without /proc,
// the real path of the name, taken only when it leads to the very file that was opened; else
// nothing, which no folder holds.
std::string realPathOf(int fd, const std::string& path, const struct stat& opened) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::string real(PATH_MAX + 1, '\0');
  ssize_t n = ::readlink(link, real.data(), real.size());
  if (n > 0 && static_cast<size_t>(n) < real.size() && real[0] == '/') {
    real.resize(static_cast<size_t>(n));
    return real;
  }
  real = realPath(path);
  struct stat st;
  if (real.empty() || ::stat(real.c_str(), &st) != 0 || st.st_dev != opened.st_dev ||
      st.st_ino != opened.st_ino)
    return {};
  return real;
}

}  // namespace

bool leavesGameFolder(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  int depth = 0;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return false;
}

bool withinGameFolder(std::string_view real) {
  // The working directory as the kernel names it: absolute, without links.
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return false;
  const std::string_view root = cwd;
  bool within = false;
  if (root == "/")
    within = !real.empty() && real[0] == '/';
  else
    within = real.starts_with(root) && (real.size() == root.size() || real[root.size()] == '/');
  std::free(cwd);
  return within;
}

int openInsideGameFolder(const std::string& path) {
  struct stat st;
  // Known to be a regular file before it is opened: a link may lead to a device that never ends
  // (a read of /dev/zero would take all memory), or one that acts on being opened.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  // Not blocking, should the name have become a pipe that nobody writes by now.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat opened;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      withinGameFolder(realPathOf(fd, path, opened))) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

bool outsideGameFolder(std::string_view sjisPath) {
  const std::string host = toHostPath(sjisPath);
  if (leavesGameFolder(host)) return true;
  const std::string real = realPath(findIgnoringCase(host));
  return !real.empty() && !withinGameFolder(real);
}

}  // namespace tavrin
