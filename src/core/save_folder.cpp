// The save folder's choice, its file names, its making at the first write and the reasons of a
// failed write.
#include "core/save_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/file_path.h"
#include "platform/sjis.h"
#include "platform/user_dirs.h"
#include "resources/catalogue.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// The folder the game ships for its saves, in the game folder.
constexpr char kGameSaveFolder[] = "Sav";
// Under the player's data folder.
constexpr char kDataFolder[] = "tavrin";

}  // namespace

SaveFolder::SaveFolder() : path_(kGameSaveFolder) {}

SaveFolder SaveFolder::ofGame(std::string path) {
  SaveFolder f;
  f.path_ = std::move(path);
  return f;
}

SaveFolder SaveFolder::ofPlayer(std::string path) {
  SaveFolder f;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  f.path_ = std::move(path);
  f.madeOnWrite_ = true;
  return f;
}

std::string SaveFolder::file(const std::string& name) const { return path_ + "/" + name; }

std::string SaveFolder::systemFile() const { return file("System.sav"); }

std::string SaveFolder::slotFile(int number) const {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.sav", number);
  return file(name);
}

int SaveFolder::prepareForWriting() const {
  if (!madeOnWrite_) return 0;  // the game's own folder is never made
  return makeFolders(path_, 0700);
}

std::string SaveFolder::describeFailure(int error) const {
  const char* reason = nullptr;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      reason = text::kFailureDiskFull;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      reason = text::kFailureNoPermission;
      break;
    case ENOENT:
    case ENOTDIR:
      reason = text::kFailureNoFolder;
      break;
    case EFBIG:
      reason = text::kFailureTooLarge;
      break;
    default:
      break;
  }
  std::string out = reason ? tr(reason) : utf8ToSjis(std::strerror(error));
  return out + "\n" + fillIn(tr(text::kFailureFolder), utf8ToSjis(absolutePath(path_)));
}

bool isWritableFolder(const std::string& folder) {
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

SaveFolder chooseSaveFolder(const std::string& gameFolder, const std::string& namedFolder) {
  return chooseSaveFolder(gameFolder, namedFolder, isWritableFolder);
}

SaveFolder chooseSaveFolder(const std::string& gameFolder, const std::string& namedFolder,
                            bool (*writable)(const std::string& folder)) {
  if (!namedFolder.empty()) return SaveFolder::ofPlayer(namedFolder);
  // Games made on Windows may ship SAV or sav: the folder is found the way every path is.
  std::string own = findIgnoringCase(kGameSaveFolder);
  if (writable(own)) return SaveFolder::ofGame(own);
  std::string data = dataHome();
  if (data.empty()) return SaveFolder();
  return SaveFolder::ofPlayer(data + "/" + kDataFolder + "/" + gameId(gameFolder));
}

std::string gameId(const std::string& absoluteGameFolder) {
  std::string folder = absoluteGameFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string name = folder.substr(folder.rfind('/') + 1);
  if (name.empty() || name == "." || name == "..") name = "game";
  // FNV-1a over the path's bytes: fixed for ever, since saves are found again by it.
  uint32_t hash = 2166136261u;
  for (char c : folder) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char tail[16];
  std::snprintf(tail, sizeof tail, "-%08x", hash);
  return name + tail;
}

}  // namespace tavrin
