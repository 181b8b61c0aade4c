// Where the platform layer's own problems go: one line each, on standard error until the program
// hands it a channel of its own.
#pragma once

#include <functional>
#include <string_view>

namespace tavrin {

class PlatformLog {
 public:
  enum class Level { Error, Warning };
  using Sink = std::function<void(Level level, std::string_view line)>;
  // One line, without its line feed.
  static void write(Level level, std::string_view line);
  // Every later line goes to the sink; an empty sink means standard error again.
  static void redirect(Sink sink);
};

}  // namespace tavrin
