// The headless harness: temporary game folders and a stepped main loop.
#include "support/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/main_loop.h"
#include "core/task.h"
#include "game/scenes.h"
#include "resources/texts.h"
#include "support/scratch.h"

namespace tavrin::testing {
namespace {

// The harness that lives now, whose writer the file readers wait for: tests make one at a time.
Harness* living = nullptr;

}  // namespace

TempFolder::TempFolder() {
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
  // What a test program that died left behind goes before its successors make their own.
  static const bool swept = (sweepStaleScratch(), true);
  (void)swept;
  std::string base = scratchPath("XXXXXX");
  std::vector<char> name(base.begin(), base.end());
  name.push_back(0);
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempFolder::~TempFolder() {
  if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) {
  }
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::map<std::string, std::vector<uint8_t>> folderContents(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::string name = std::filesystem::relative(it->path(), folder).string();
    if (it->is_symlink()) {
      name += " -> " + std::filesystem::read_symlink(it->path()).string();
      contents[name];
    } else if (it->is_regular_file()) {
      std::ifstream in(it->path(), std::ios::binary);
      contents[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      contents[name + "/"];
    }
  }
  return contents;
}

Harness::Harness(HarnessOptions options) {
  if (options.savFolder) ::mkdir("Sav", 0755);
  if (options.savFolder && options.systemFile) {
    SystemData defaults;
    std::vector<uint8_t> bytes(SystemData::kFileSize);
    defaults.toBytes(bytes.data());
    writeFile("Sav/System.sav", bytes);
  }
  application =
      new Application(&platform, text::kProductTitle, 640, 480, gameHooks(session), options.saves);
  application->setFrameRate(60);
  TaskList::init();
  living = this;
  if (!options.runBootScene) application->scene = idleScene;
  if (options.createWindow) application->createMainWindow(text::kProductTitle);
}

Harness::~Harness() {
  TaskList::destroyAll();
  delete application;
  if (living == this) living = nullptr;
}

bool Harness::frame(int count) {
  // quit stays set: if the second of three frames quits, the third is skipped and later calls run
  // nothing.
  for (int i = 0; i < count && !quit; ++i) {
    if (!runOnce(*application)) quit = true;
  }
  return !quit;
}

void Harness::pump() {
  WindowMessage m;
  while (platform.peekMessage(m)) {
    if (const auto* q = std::get_if<QuitEvent>(&m)) {
      quit = true;
      application->exitCode = q->exitCode;
      return;
    }
    windowProc(*application, m);
  }
}

void Harness::clickAt(int x, int y) {
  platform.queueMouseMove(x, y);
  platform.queueLeftButton(true);
  frame();
  // Left in the queue: the release is handled by the caller's next frame or pump.
  platform.queueLeftButton(false);
}

void Harness::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Files are read as the writes queued so far leave them.
static void finishWrites() {
  if (living) living->application->writer.flush();
}

std::vector<uint8_t> Harness::readFile(const std::string& path) {
  finishWrites();
  std::vector<uint8_t> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return out;
}

bool Harness::fileExists(const std::string& path) {
  finishWrites();
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace tavrin::testing
