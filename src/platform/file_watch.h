// Changes to files on disk, as the kernel reports them for the folders that hold them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrin {

// Watches folders for files written, moved in, made or deleted there. A folder is watched rather
// than the file itself, because programs that rewrite a file safely write a new one and rename
// it over the old. Nothing blocks: changes are collected when asked for.
class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // False when the kernel gave no watch at all.
  bool ready() const { return fd_ >= 0; }
  // Starts watching a folder (a file system path) once; false when it cannot be watched.
  bool watchFolder(const std::string& folder);
  // The paths (folder/name, as the folder was given) of every file changed since the last call;
  // an empty path when the kernel dropped changes, so that any file may have changed.
  std::vector<std::string> changes();

 private:
  int fd_ = -1;
  std::map<int, std::string> folders_;  // by watch descriptor
};

}  // namespace tavrin
