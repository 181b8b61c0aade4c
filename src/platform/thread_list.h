// The threads of this process as the kernel lists them, by name: how code that unloads a library
// knows that none of the library's threads is left to run it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class ThreadList {
 public:
  // The names of the threads alive now, as the kernel keeps them (at most 15 bytes each).
  static std::vector<std::string> names();
  // How many of them begin with the prefix.
  static int countNamed(std::string_view prefix);
  // Waits until none begins with the prefix, for at most timeoutMs; false when some still do.
  // A thread is listed until it has ended for good, the last of its exit included.
  static bool awaitNoneNamed(std::string_view prefix, int timeoutMs);
};

}  // namespace tavrin
