// Where the platform layer's own lines go: one each, problems on standard error until the program
// hands it a channel of its own, which also takes the lines that only inform.
#pragma once

#include <functional>
#include <string_view>

namespace tavrin {

class PlatformLog {
 public:
  enum class Level { Error, Warning, Info };
  using Sink = std::function<void(Level level, std::string_view line)>;
  // One line, without its line feed. Without a sink an info line is dropped: standard error
  // carries problems only, as the program's own log does by default.
  static void write(Level level, std::string_view line);
  // Every later line goes to the sink; an empty sink means standard error again.
  static void redirect(Sink sink);
};

}  // namespace tavrin
