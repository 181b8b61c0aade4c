// Environment variables set or removed for as long as the object lives, then put back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::testing {

class ScopedEnvironment {
 public:
  // A value of nullopt removes the variable.
  explicit ScopedEnvironment(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& variables);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace tavrin::testing
