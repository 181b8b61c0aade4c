// Catches the log's lines in a file of the test's own while it lives, at the level it asks for.
#pragma once

#include <string>
#include <vector>

#include "core/log.h"

namespace tavrin::testing {

class LogCapture {
 public:
  explicit LogCapture(LogLevel level = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line written so far, without the time and level in front ("warning: " stays).
  std::vector<std::string> lines() const;
  // Whether a line holds every one of the parts.
  bool has(const std::vector<std::string>& parts) const;

 private:
  std::string file_;
  LogLevel previous_;
};

}  // namespace tavrin::testing
