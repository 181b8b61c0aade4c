// The file watch on inotify: one descriptor, read without waiting.
#include "platform/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin {
namespace {

// IN_MOVED_TO catches a file put in place by rename, as writeFileReplacing does; IN_CLOSE_WRITE
// comes once the writer closes, not at each write.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

}  // namespace

FileWatch::FileWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::watchFolder(const std::string& folder) {
  if (fd_ < 0) return false;
  for (const auto& [wd, name] : folders_)
    if (name == folder) return true;
  int wd = ::inotify_add_watch(fd_, folder.c_str(), kEvents | IN_ONLYDIR);
  if (wd < 0) return false;
  // Two spellings of one folder get the same descriptor from inotify, so the later spelling
  // replaces the earlier.
  folders_[wd] = folder;
  return true;
}

std::vector<std::string> FileWatch::changes() {
  std::vector<std::string> out;
  if (fd_ < 0) return out;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // With the queue drained, the non-blocking read fails with EAGAIN and ends the loop.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Step before the branches below, since each may continue; len counts the name's padding, so
      // a 16-byte header with len 16 advances 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & IN_Q_OVERFLOW) {
        // An empty entry tells the caller that events were lost.
        out.emplace_back();
        continue;
      }
      if (e->mask & IN_IGNORED) {
        folders_.erase(e->wd);  // the folder itself went away
        continue;
      }
      auto folder = folders_.find(e->wd);
      if (folder == folders_.end() || e->len == 0) continue;
      out.push_back(folder->second + "/" + e->name);
    }
  }
  return out;
}

}  // namespace tavrin
