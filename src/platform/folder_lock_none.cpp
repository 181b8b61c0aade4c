// The folder lock where a save folder belongs to one program alone (the browser's page): there is
// nothing to lock against, and every folder is this program's.
#include "platform/folder_lock.h"

namespace tavrin {

FolderLock::~FolderLock() = default;

std::string FolderLock::nameFor(const std::string& realPath) { return realPath; }

FolderLock::Outcome FolderLock::take(const std::string&) { return Outcome::Taken; }

}  // namespace tavrin
