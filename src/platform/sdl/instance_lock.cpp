// Single instance over an abstract unix socket; both sides check that the peer is the same user.
#include "platform/sdl/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace tavrin {
namespace {

// Uses a socket name as the lock: whoever binds it first is the running instance, and a later
// start that can connect sends a show request and waits for the answer. signalOrAcquire tries to
// connect before it binds, and on success leaves the listening socket in listener_, which
// pollShowRequest then drains for requests. Both ends compare the peer's user id with their own
// before any message is exchanged.
constexpr char kShowRequest[] = "show\n";
constexpr char kShowAnswer[] = "ok\n";

// The returned length must be exact, since every byte it covers belongs to an abstract name: 20
// characters give 2 + 1 + 20 = 23. Longer names are cut to fit.
socklen_t abstractAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  size_t length = std::min(name.size(), sizeof address.sun_path - 2);
  std::memcpy(address.sun_path + 1, name.data(), length);  // leading zero byte: abstract
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool sameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Waits up to timeoutMs for the descriptor to become readable.
bool readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  // A signal restarts the wait with the full timeout.
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

}  // namespace

// Closing the socket frees the name; no file remains to be unlinked.
InstanceLock::~InstanceLock() {
  if (listener_ >= 0) ::close(listener_);
}

std::string InstanceLock::defaultName() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) display = std::getenv("DISPLAY");
  return "tavrin-instance/" + std::to_string(::getuid()) + "/" + (display ? display : "");
}

// False does not prove that the lock was taken: socket failures and a foreign user's listener give
// it too, and holding() tells the cases apart.
bool InstanceLock::signalOrAcquire(const std::string& name) {
  if (listener_ >= 0) return false;
  sockaddr_un address;
  socklen_t length = abstractAddress(name, address);
  for (int attempt = 0; attempt < 2; ++attempt) {
    int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) return false;
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0) {
      // Another user's socket under our name is not our instance; run without the lock.
      bool ours = sameUser(client);
      // MSG_NOSIGNAL turns a vanished peer into an error instead of a fatal SIGPIPE. The result
      // stays true even if no answer comes in time.
      if (ours && ::send(client, kShowRequest, sizeof kShowRequest - 1, MSG_NOSIGNAL) > 0 &&
          readable(client, 2000)) {
        char answer[8];
        [[maybe_unused]] ssize_t n = ::recv(client, answer, sizeof answer, 0);
      }
      ::close(client);
      return ours;
    }
    ::close(client);

    int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (server < 0) return false;
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(server, 8) == 0) {
      listener_ = server;
      return false;
    }
    ::close(server);
    // Someone bound the name between our connect and bind: ask that one instead.
  }
  return false;
}

bool InstanceLock::pollShowRequest() {
  if (listener_ < 0) return false;
  bool asked = false;
  for (;;) {
    // The listener is non-blocking, so accept4 fails once the queue is empty and ends the loop;
    // several requests collapse into one true.
    int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    char request[16] = {};
    if (sameUser(peer) && readable(peer, 200)) {
      ssize_t n = ::recv(peer, request, sizeof request - 1, 0);
      if (n > 0 && std::strncmp(request, kShowRequest, sizeof kShowRequest - 1) == 0) {
        asked = true;
        [[maybe_unused]] ssize_t sent =
            ::send(peer, kShowAnswer, sizeof kShowAnswer - 1, MSG_NOSIGNAL);
      }
    }
    ::close(peer);
  }
  return asked;
}

}  // namespace tavrin
