// The per-user, per-display single-instance lock: a socket the first instance listens on.
#pragma once

#include <string>

namespace tavrin {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another instance of this user on this display holds the lock; it has been asked
  // to show its window. Otherwise this instance takes the lock and returns false.
  bool signalOrAcquire(const std::string& name);
  // Whether a later start asked this instance to show itself since the last poll. Never blocks.
  bool pollShowRequest();
  bool holding() const { return listener_ >= 0; }

  // The lock's name for the current user and display.
  static std::string defaultName();

 private:
  int listener_ = -1;
};

}  // namespace tavrin
