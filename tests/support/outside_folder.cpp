// The folder outside the game, and links into it.
#include "support/outside_folder.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/harness.h"
#include "support/scratch.h"

namespace tavrin::testing {

OutsideFolder::OutsideFolder() {
  std::string base = scratchPath("outside-XXXXXX");
  std::vector<char> name(base.begin(), base.end());
  name.push_back(0);
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

OutsideFolder::~OutsideFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string OutsideFolder::fromGame() const {
  return "../" + std::filesystem::path(path_).filename().string();
}

void OutsideFolder::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  Harness::writeFile(path_ + "/" + name, bytes);
}

void makeLink(const std::string& target, const std::string& link) {
  std::filesystem::path at(link);
  if (at.has_parent_path()) std::filesystem::create_directories(at.parent_path());
  std::filesystem::create_symlink(target, at);
}

}  // namespace tavrin::testing
