// Fuzzes the reading of the desktop's user-dirs.dirs, where the pictures folder for screenshots
// is found: any bytes as the file, with a home folder and without one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user_dirs.h"

namespace {

const std::string& configFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tavrin-fuzz-user-dirs-XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("XDG_CONFIG_HOME", name, 1);
    return std::string(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = configFolder();
  std::FILE* f = std::fopen((folder + "/user-dirs.dirs").c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (const char* home : {"/home/player", ""}) {
    ::setenv("HOME", home, 1);
    // Empty, or an absolute path without a trailing slash (but the root itself).
    const std::string pictures = tavrin::picturesFolder();
    if (!pictures.empty() && (pictures[0] != '/' || (pictures.size() > 1 && pictures.back() == '/')))
      __builtin_trap();
  }
  return 0;
}
