// The XDG base and user directories, read from the environment and user-dirs.dirs.
#include "platform/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace tavrin {
namespace {

// The variables hold absolute paths; a relative one is ignored, as the base directory rules say.
std::string absoluteVariable(const char* name) {
  const char* v = std::getenv(name);
  // Unset, empty and relative values all come back as an empty string, so callers need just one
  // test.
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string configHome() {
  std::string c = absoluteVariable("XDG_CONFIG_HOME");
  if (!c.empty()) return c;
  std::string home = homeFolder();
  // Without a home the result stays empty rather than becoming "/.config" at the root.
  return home.empty() ? home : home + "/.config";
}

// A value of user-dirs.dirs: "$HOME/Pictures" or "/absolute/path", in double quotes, with
// backslash escapes.
std::string userDirValue(const std::string& quoted, const std::string& home) {
  if (quoted.size() < 2 || quoted.front() != '"') return {};
  std::string v;
  for (size_t i = 1; i < quoted.size() && quoted[i] != '"'; ++i) {
    // The character after a backslash is taken as it stands, so an escaped quote joins the value
    // instead of ending it.
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    v.push_back(quoted[i]);
  }
  if (v.rfind("$HOME", 0) == 0) {
    if (home.empty()) return {};
    // With the home /home/u, "$HOME/Pictures" becomes /home/u/Pictures; 5 is the length of
    // "$HOME".
    v = home + v.substr(5);
  }
  if (v.empty() || v[0] != '/') return {};
  while (v.size() > 1 && v.back() == '/') v.pop_back();
  return v;
}

}  // namespace

std::string homeFolder() {
  std::string h = absoluteVariable("HOME");
  if (!h.empty()) return h;
  // The entry lies in storage the C library owns and may reuse, so the path is returned as a
  // string copy.
  if (const passwd* entry = ::getpwuid(::getuid());
      entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  return {};
}

std::string dataHome() {
  std::string d = absoluteVariable("XDG_DATA_HOME");
  if (!d.empty()) return d;
  std::string home = homeFolder();
  return home.empty() ? home : home + "/.local/share";
}

std::string picturesFolder() {
  std::string p = absoluteVariable("XDG_PICTURES_DIR");
  if (!p.empty()) return p;
  const std::string home = homeFolder();
  std::string config = configHome();
  std::ifstream in;
  if (!config.empty()) in.open(config + "/user-dirs.dirs");
  constexpr char kKey[] = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(in, line);) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, sizeof kKey - 1, kKey) != 0) continue;
    std::string value = userDirValue(line.substr(start + sizeof kKey - 1), home);
    if (!value.empty()) return value;
  }
  // What the desktop's own tools make when nothing names another.
  if (home.empty()) return {};
  return home == "/" ? "/Pictures" : home + "/Pictures";
}

int makeFolders(const std::string& path, unsigned mode) {
  // Starting at 1 steps over a leading slash: "/a/b" makes "/a", then "/a/b". An empty path makes
  // nothing and returns 0.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), mode) == 0) continue;
    // Saved at once, because stat() below may overwrite errno.
    int error = errno;
    struct stat st;
    if (error == EEXIST && ::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // EEXIST here means the name is taken by something that is not a usable folder, so the caller
    // gets ENOTDIR.
    return error == EEXIST ? ENOTDIR : error;
  }
  return 0;
}

std::string workingDirectory() {
  std::string buffer(4096, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    // ERANGE means the buffer is too short, so it doubles and tries again; other errors give up.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  // Cuts the string at getcwd's terminating zero, dropping the unused rest of the buffer.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string cwd = workingDirectory();
  // If the working directory cannot be read, the path comes back still relative.
  if (cwd.empty()) return path;
  return cwd == "/" ? "/" + path : cwd + "/" + path;
}

}  // namespace tavrin
