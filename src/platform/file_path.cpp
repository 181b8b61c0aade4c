// Shift-JIS paths from scripts and saves mapped onto the file system, case-insensitively.
#include "platform/file_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/game_folder.h"
#include "platform/sjis.h"

namespace tavrin {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Decodes UTF-8 into code points; invalid bytes pass as themselves.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    uint32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Simple case folding of the letters that file names use: ASCII, Latin-1, Greek, Cyrillic and
// the full-width Latin letters.
uint32_t fold(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x391 && c <= 0x3A9) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  std::u32string x = decodeUtf8(a), y = decodeUtf8(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (fold(x[i]) != fold(y[i])) return false;
  return true;
}

}  // namespace

std::string toHostPath(std::string_view sjisPath) {
  // Separators first, on the Shift-JIS bytes, so that a 0x5C trail byte is never taken for one.
  std::string slashed;
  slashed.reserve(sjisPath.size());
  for (size_t i = 0; i < sjisPath.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(sjisPath[i]);
    if (b == 0) break;
    if (isSjisLeadByte(b) && i + 1 < sjisPath.size()) {
      slashed.push_back(sjisPath[i]);
      slashed.push_back(sjisPath[++i]);
    } else {
      slashed.push_back(b == '\\' ? '/' : sjisPath[i]);
    }
  }
  return sjisToUtf8(slashed);
}

std::string resolvePath(std::string_view sjisPath) {
  return findIgnoringCase(toHostPath(sjisPath));
}

std::string findIgnoringCase(const std::string& path) {
  if (path.empty() || exists(path)) return path;

  std::string found = path[0] == '/' ? "/" : "";
  size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string candidate = found + part;
    if (!exists(candidate)) {
      DIR* dir = ::opendir(found.empty() ? "." : found.c_str());
      if (!dir) return path;
      bool matched = false;
      while (dirent* e = ::readdir(dir)) {
        if (sameIgnoringCase(e->d_name, part)) {
          candidate = found + e->d_name;
          matched = true;
          break;
        }
      }
      ::closedir(dir);
      if (!matched) return path;
    }
    found = candidate;
    if (end < path.size()) found += '/';
  }
  return found;
}

std::FILE* openHostFileForReading(const std::string& hostPath) {
  std::string path = findIgnoringCase(hostPath);
  if (path.empty()) return nullptr;
  struct stat st;
  // Regular files only: a path a script or save names may be a device that never ends (a read
  // of /dev/zero would take all memory) or a pipe that blocks the game for good.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  return std::fopen(path.c_str(), "rb");
}

namespace {

// A game file as found, or null.
std::FILE* openGameFile(const std::string& hostPath) {
  if (leavesGameFolder(hostPath)) return nullptr;
  int fd = openInsideGameFolder(findIgnoringCase(hostPath));
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

bool readWholeStream(std::FILE* f, std::vector<uint8_t>& out) {
  out.clear();
  if (!f) return false;
  // Read straight into room for the size the file has, then on in case it has grown.
  struct stat st;
  size_t size = 0;
  if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) size = static_cast<size_t>(st.st_size);
  out.resize(size);
  size_t done = size ? std::fread(out.data(), 1, size, f) : 0;
  out.resize(done);
  uint8_t buffer[65536];
  for (size_t n; done == size && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
    out.insert(out.end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

std::FILE* openForReading(std::string_view sjisPath) { return openGameFile(toHostPath(sjisPath)); }

bool readWholeHostFile(const std::string& hostPath, std::vector<uint8_t>& out) {
  return readWholeStream(openHostFileForReading(hostPath), out);
}

bool readWholeFile(std::string_view sjisPath, std::vector<uint8_t>& out) {
  return readWholeStream(openForReading(sjisPath), out);
}

bool readWholeGameFile(const std::string& hostPath, std::vector<uint8_t>& out) {
  return readWholeStream(openGameFile(hostPath), out);
}

std::string realFolderPath(const std::string& absolutePath) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::weakly_canonical(absolutePath, error);
  if (error || real.empty()) return absolutePath;
  std::string out = real.string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace tavrin
