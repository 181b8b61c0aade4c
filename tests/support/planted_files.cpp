// Planted links and folders, and the player's files they point at.
#include "support/planted_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "platform/user_dirs.h"
#include "support/harness.h"

namespace tavrin::testing {
namespace {

const std::vector<uint8_t> kPlayersFile = {'e', 'x', 'p', 'o', 'r', 't', ' ', 'P', 'S', '1', '\n'};
const std::vector<uint8_t> kPlantedFile = {'k', 'e', 'e', 'p'};

std::string outside(const char* name) { return workingDirectory() + "/outside/" + name; }

std::string linkTarget(Plant what) {
  switch (what) {
    case Plant::LinkToFile:
      return outside("bashrc");
    case Plant::DanglingLink:
      return outside("made-through-a-link");
    case Plant::LinkToFolder:
      return outside("folder");
    default:
      return {};
  }
}

bool isEmptyFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  bool empty = true;
  while (dirent* e = ::readdir(dir))
    if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") empty = false;
  ::closedir(dir);
  return empty;
}

}  // namespace

std::string_view plantName(Plant what) {
  switch (what) {
    case Plant::LinkToFile:
      return "LinkToAFileOutside";
    case Plant::DanglingLink:
      return "DanglingLink";
    case Plant::LinkToFolder:
      return "LinkToAFolder";
    case Plant::Folder:
      return "Folder";
    case Plant::File:
      return "FileOfItsOwn";
  }
  return "";
}

void plant(Plant what, const std::string& path) {
  if (!Harness::fileExists(outside("bashrc"))) {
    Harness::writeFile(outside("bashrc"), kPlayersFile);
    ::mkdir(outside("folder").c_str(), 0755);
  }
  int made = 0;
  switch (what) {
    case Plant::LinkToFile:
    case Plant::DanglingLink:
    case Plant::LinkToFolder:
      made = ::symlink(linkTarget(what).c_str(), path.c_str());
      break;
    case Plant::Folder:
      made = ::mkdir(path.c_str(), 0755);
      break;
    case Plant::File:
      Harness::writeFile(path, kPlantedFile);
      break;
  }
  if (made != 0) throw std::runtime_error("cannot plant at " + path);
}

bool stillPlanted(Plant what, const std::string& path) {
  switch (what) {
    case Plant::LinkToFile:
    case Plant::DanglingLink:
    case Plant::LinkToFolder: {
      char target[4096];
      ssize_t n = ::readlink(path.c_str(), target, sizeof target);
      return n > 0 && std::string(target, static_cast<size_t>(n)) == linkTarget(what);
    }
    case Plant::Folder:
      return isEmptyFolder(path);
    case Plant::File:
      return isRegularFile(path) && Harness::readFile(path) == kPlantedFile;
  }
  return false;
}

void expectOutsideUntouched() {
  if (!Harness::fileExists(outside("bashrc"))) return;  // nothing was planted
  EXPECT_TRUE(isRegularFile(outside("bashrc")));
  EXPECT_EQ(Harness::readFile(outside("bashrc")), kPlayersFile) << "written through a link";
  struct stat st;
  EXPECT_NE(::lstat(outside("made-through-a-link").c_str(), &st), 0)
      << "made through a dangling link";
  EXPECT_TRUE(isEmptyFolder(outside("folder"))) << "written into a linked folder";
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> newFilesIn(const std::string& folder) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.ends_with(".new")) out.push_back(name);
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previousAction_);
  ::getrlimit(RLIMIT_FSIZE, &previous_);
  rlimit lowered = previous_;
  lowered.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace tavrin::testing
