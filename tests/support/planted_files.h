// What a hostile game folder may hold where the program writes (links, folders, files of its own),
// checks that the player's files they point at stay as they were, and a file-size limit that makes
// a write fail midway.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testing {

enum class Plant {
  LinkToFile,    // a link to a file of the player's outside the game (~/.bashrc)
  DanglingLink,  // a link to a name that is not there
  LinkToFolder,  // a link to a folder of the player's
  Folder,        // a folder
  File,          // a file of someone else's, not to be truncated
};
std::string_view plantName(Plant what);

// Puts `what` at `path`. The links point at absolute paths under outside/ of the working
// directory, which stands for the player's own files.
void plant(Plant what, const std::string& path);
// `path` still holds what plant() put there: the same link, an empty folder, the same bytes.
bool stillPlanted(Plant what, const std::string& path);
// What the links point at is as it was: the file byte for byte, the missing name still missing,
// the folder empty. Fails the test otherwise.
void expectOutsideUntouched();

// lstat's answer: a regular file, not a link.
bool isRegularFile(const std::string& path);
// Names of the files in `folder` that end in ".new" (the writer's temporary files), sorted.
std::vector<std::string> newFilesIn(const std::string& folder);

// While it lives, a write past `bytes` fails with EFBIG (SIGXFSZ ignored) as a full disk fails:
// the soft limit is lowered and put back, the hard one stays.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  struct sigaction previousAction_ {};
};

}  // namespace tavrin::testing
