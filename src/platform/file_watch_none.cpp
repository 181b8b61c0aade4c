// Files are not watched where the system tells no changes (the browser): there is no watch.
#include "platform/file_watch.h"

#include <cerrno>

namespace tavrin {

// Left without a watch, with the reason the watcher reports.
FileWatch::FileWatch() { errno = ENOSYS; }

FileWatch::~FileWatch() = default;

bool FileWatch::watchFolder(const std::string&) { return false; }

std::vector<std::string> FileWatch::changes() { return {}; }

}  // namespace tavrin
