// Writing lines without blocking: non-blocking descriptors, and the errors of pipes nobody reads.
#include "platform/line_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tavrin {

LineOutput::LineOutput(std::string hostPath) : path_(std::move(hostPath)) {
  // A write into a pipe whose reader is gone fails with EPIPE instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
}

LineOutput::~LineOutput() {
  if (fd_ >= 0) ::close(fd_);
}

LineOutput::Outcome LineOutput::write(std::string_view line) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      error_ = errno;
      return error_ == ENXIO ? Outcome::Dropped : Outcome::Failed;  // ENXIO: a pipe, no reader
    }
  }
  // One write: a line shorter than a pipe's atomic size arrives whole or not at all.
  std::string whole(line);
  whole.push_back('\n');
  ssize_t n;
  do {
    n = ::write(fd_, whole.data(), whole.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(whole.size())) return Outcome::Written;
  error_ = n < 0 ? errno : EIO;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::Dropped;
  // The reader went away (EPIPE) or the file broke: it is opened anew for the next line.
  ::close(fd_);
  fd_ = -1;
  return error_ == EPIPE ? Outcome::Dropped : Outcome::Failed;
}

}  // namespace tavrin
