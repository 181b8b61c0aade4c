// The writer: a new file made with O_EXCL under a name no one could have planted, synced, renamed.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin {
namespace {

// Names tried before giving up. A name is taken only where something was planted at it, and the
// random part cannot be known beforehand, so the second name is as good as the hundredth.
constexpr int kNamesTried = 100;

// Twelve hex digits from the system's random source; empty, with errno set, when it fails.
std::string randomPart() {
  uint8_t bytes[6];
  if (::getentropy(bytes, sizeof bytes) != 0) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Makes the new file beside hostPath; its descriptor, or −1 with failure set to why.
int createNew(const std::string& hostPath, const std::function<std::string()>& nextRandomPart,
              std::string& temp, int& failure) {
  for (int i = 0; i < kNamesTried; ++i) {
    errno = 0;
    std::string part = nextRandomPart();
    if (part.empty()) {
      failure = errno != 0 ? errno : EIO;
      return -1;
    }
    temp = hostPath + "." + part + ".new";
    // O_EXCL refuses anything already at the name, a link included (dangling or not), so
    // nothing is ever written through or truncated; O_NOFOLLOW says so once more.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      failure = errno;
      return -1;
    }
  }
  failure = EEXIST;
  return -1;
}

}  // namespace

bool writeFileReplacing(const std::string& hostPath, const uint8_t* data, size_t size, int* error) {
  return writeFileReplacing(hostPath, data, size, error, randomPart);
}

bool writeFileReplacing(const std::string& hostPath, const uint8_t* data, size_t size, int* error,
                        const std::function<std::string()>& nextRandomPart) {
  int failure = 0;
  std::string temp;
  int fd = createNew(hostPath, nextRandomPart, temp, failure);
  if (fd < 0) {
    if (error) *error = failure;
    return false;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t w = ::write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      failure = w < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(w);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    if (error) *error = failure;
  }
  return failure == 0;
}

}  // namespace tavrin
