// Scratch paths carry the process id; a sweep removes those of processes that are gone.
#include "support/scratch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavrin::testing {
namespace {

constexpr char kPrefix[] = "tavrin-test-";

// The process id in a scratch name, or 0 when the name is not one.
pid_t ownerOf(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t end = prefix.size();
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == prefix.size() || end == name.size() || name[end] != '-' || end - prefix.size() > 9)
    return 0;
  return static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
}

// EPERM means a process of another user holds the id: it runs.
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string scratchPath(const std::string& what) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / (kPrefix + std::to_string(::getpid()) + "-" + what)).string();
}

std::vector<std::string> sweepStaleScratch() {
  std::vector<std::string> removed;
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return removed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    pid_t owner = ownerOf(entry.path().filename().string());
    if (owner <= 0 || running(owner)) continue;
    std::error_code ignored;
    if (std::filesystem::remove_all(entry.path(), ignored) > 0)
      removed.push_back(entry.path().string());
  }
  return removed;
}

bool commandOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  for (size_t start = 0; start <= rest.size();) {
    size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    std::string folder = rest.substr(start, end - start);
    if (folder.empty()) folder = ".";
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace tavrin::testing
