// One running program per folder: an abstract unix socket named after the folder's real path.
#pragma once

#include <string>

#include "platform/file_path.h"

namespace tavrin {

class FolderLock {
 public:
  enum class Outcome {
    Taken,          // this program holds the folder until the lock is destroyed or it ends
    HeldElsewhere,  // a running program of this user holds it
    NotTaken,       // the lock could not be had or checked; the reason is logged
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of the folder named by its real path (realFolderPath). Nothing is made on
  // disk, so a folder that does not exist yet has a lock as well; the kernel lets it go when
  // the program ends, however it ends.
  Outcome take(const std::string& realPath);
  bool holding() const { return socket_ >= 0; }

  // The socket's name: the user and a fixed hash of the path.
  static std::string nameFor(const std::string& realPath);

 private:
  int socket_ = -1;
};

}  // namespace tavrin
