// A temporary folder beside the game folder, for the files that paths and links try to reach
// from inside the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::testing {

// Made beside the working directory's temporary folder (a TempFolder's, in the same scratch
// place), removed with all it holds.
class OutsideFolder {
 public:
  OutsideFolder();
  ~OutsideFolder();
  OutsideFolder(const OutsideFolder&) = delete;
  OutsideFolder& operator=(const OutsideFolder&) = delete;

  // Absolute.
  const std::string& path() const { return path_; }
  // The same folder reached from the game folder by climbing out of it: "../<name>".
  std::string fromGame() const;
  // Writes a file of the folder, its subfolders made.
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string path_;
};

// A symbolic link at `link` (its folders made) that holds `target` as written.
void makeLink(const std::string& target, const std::string& link);

}  // namespace tavrin::testing
