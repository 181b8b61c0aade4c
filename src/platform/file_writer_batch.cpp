// One batch of the file writer, written on whichever thread does the writing.
#include "platform/file_writer.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_replace.h"
#include "platform/user_dirs.h"

namespace tavrin {

FileWriter::Result FileWriter::writeBatch(const std::vector<File>& files) {
  for (size_t i = 0; i < files.size(); ++i) {
    const File& f = files[i];
    int error = f.makeFolder.empty() ? 0 : makeFolders(f.makeFolder, 0700);
    if (error == 0) {
      if (f.remove) {
        if (::unlink(f.hostPath.c_str()) != 0 && errno != ENOENT) error = errno;
      } else if (!writeFileReplacing(f.hostPath, f.bytes.data(), f.bytes.size(), &error)) {
        if (error == 0) error = EIO;
      }
    }
    if (error != 0) return {static_cast<int>(i), error};
  }
  return {};
}

}  // namespace tavrin
