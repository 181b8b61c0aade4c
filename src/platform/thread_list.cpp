// The process's threads read from /proc/self/task, one name file each.
#include "platform/thread_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tavrin {

std::vector<std::string> ThreadList::names() {
  std::vector<std::string> found;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return found;
  const int folder = ::dirfd(tasks);
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string file = std::string(entry->d_name) + "/comm";
    // A thread that ends between the listing and this leaves nothing to open: it is gone.
    const int fd = ::openat(folder, file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char name[64];
    const ssize_t n = ::read(fd, name, sizeof name);
    ::close(fd);
    if (n <= 0) continue;
    found.emplace_back(name, static_cast<size_t>(n) - (name[n - 1] == '\n' ? 1 : 0));
  }
  ::closedir(tasks);
  return found;
}

int ThreadList::countNamed(std::string_view prefix) {
  int count = 0;
  for (const std::string& name : names()) count += name.starts_with(prefix);
  return count;
}

bool ThreadList::awaitNoneNamed(std::string_view prefix, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (countNamed(prefix) > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tavrin
