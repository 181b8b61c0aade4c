// Setting and restoring environment variables around a test.
#include "support/scoped_environment.h"

#include <cstdlib>

namespace tavrin::testing {
namespace {

// Records each variable's value before changing it and puts the values back on destruction.
void put(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& variables) {
  for (const auto& [name, value] : variables) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    put(name, value);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  // Newest first, for a name listed twice: with A at 0, setting 1 then 2 saves 0 and 1, and
  // undoing 1 before 0 ends at the original.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) put(it->first, it->second);
}

}  // namespace tavrin::testing
