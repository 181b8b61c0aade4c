// The folder lock: binding an abstract unix socket's name is the lock, and its peer's credentials
// tell whose it is.
#include "platform/folder_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/platform_log.h"

namespace tavrin {
namespace {

// How often a name that is bound but takes no connection is tried again, and how long apart: its
// holder may be between its bind and its listen, or ending.
constexpr int kAttempts = 5;
constexpr std::chrono::milliseconds kRetryPause{20};

socklen_t abstractAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  size_t length = std::min(name.size(), sizeof address.sun_path - 2);
  std::memcpy(address.sun_path + 1, name.data(), length);  // leading zero byte: abstract
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

void warn(const std::string& name, const char* what, int error) {
  PlatformLog::write(PlatformLog::Level::Warning,
                     "save folder lock " + name + ": " + what +
                         (error ? std::string(": ") + std::strerror(error) : std::string()) +
                         "; running without it");
}

enum class Holder { Ours, Others, Unknown, Gone };

// Who holds the bound name: the user of the program listening on it. Unknown with the errno.
Holder holderOf(const sockaddr_un& address, socklen_t length, int& error) {
  error = 0;
  int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (client < 0) {
    error = errno;
    return Holder::Unknown;
  }
  Holder holder = Holder::Unknown;
  if (::connect(client, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
      holder = peer.uid == ::getuid() ? Holder::Ours : Holder::Others;
    else
      error = errno;
  } else if (errno == ECONNREFUSED) {
    holder = Holder::Gone;  // not listening (yet, or any more)
  } else {
    error = errno;  // EAGAIN: its queue is full, and whose it is cannot be told
  }
  ::close(client);
  return holder;
}

}  // namespace

FolderLock::~FolderLock() {
  if (socket_ >= 0) ::close(socket_);
}

std::string FolderLock::nameFor(const std::string& realPath) {
  // FNV-1a over the path's bytes: every build of the program must find the same name.
  uint64_t hash = 14695981039346656037u;
  for (char c : realPath) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  char tail[24];
  std::snprintf(tail, sizeof tail, "%016llx", static_cast<unsigned long long>(hash));
  return "tavrin-saves/" + std::to_string(::getuid()) + "/" + tail;
}

FolderLock::Outcome FolderLock::take(const std::string& realPath) {
  if (socket_ >= 0) return Outcome::Taken;
  const std::string name = nameFor(realPath);
  sockaddr_un address;
  socklen_t length = abstractAddress(name, address);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kRetryPause);
    // Close-on-exec: a program started from here (the web browser) must not keep the folder.
    int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server < 0) {
      warn(name, "no socket", errno);
      return Outcome::NotTaken;
    }
    // It listens so that a later start can ask whose it is; nobody is ever accepted, and the
    // few starts that ask wait in the queue until this program ends.
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(server, SOMAXCONN) == 0) {
      socket_ = server;
      return Outcome::Taken;
    }
    int error = errno;
    ::close(server);
    if (error != EADDRINUSE) {
      warn(name, "cannot be bound", error);
      return Outcome::NotTaken;
    }
    switch (holderOf(address, length, error)) {
      case Holder::Ours:
        return Outcome::HeldElsewhere;
      case Holder::Others:
        // Any user may bind any abstract name: another's is not a copy of ours, and must not
        // keep the player from the game.
        warn(name, "held by another user", 0);
        return Outcome::NotTaken;
      case Holder::Unknown:
        warn(name, "its holder cannot be asked", error);
        return Outcome::NotTaken;
      case Holder::Gone:
        break;
    }
  }
  warn(name, "bound by a program that takes no connection", 0);
  return Outcome::NotTaken;
}

}  // namespace tavrin
