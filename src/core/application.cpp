// The application object: construction, frame pacing, scene ticks, the close question and the
// system file.
#include "core/application.h"

#include <cstring>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "platform/file_path.h"
#include "platform/line_output.h"
#include "resources/catalogue.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// How long before the frame's deadline its sleep ends; the yields take the rest.
constexpr double kWakeAheadMillis = 0.25;

}  // namespace

Application::Application(Platform* platform_, const char* title, int width, int height,
                         GameHooks hooks_, SaveFolder saves_)
    : scene(hooks_.firstScene),
      platform(platform_),
      clientWidth(width),
      clientHeight(height),
      hooks(hooks_),
      saves(std::move(saves_)) {
  std::strncpy(caption, title, sizeof caption - 1);
  loadSystemData();
}

Application::~Application() = default;

bool Application::setFrameRate(int framesPerSecond) {
  frameMillis = 1000.0 / framesPerSecond;
  int64_t frequency = platform->counterFrequency();
  ticksPerMilli = static_cast<double>(frequency) * 0.001;
  return frequency > 0;
}

void Application::tickScene() {
  uint8_t f = sceneFlags;
  sceneFlags = 0;
  if (f & kSceneSwitchFlag) scene = nextScene;
  if (sceneDelay > 0)
    --sceneDelay;
  else if (scene)
    scene(this);
  ++frameCount;
}

void Application::waitFrame() {
  int64_t t0 = platform->counter();
  double remaining = frameMillis - static_cast<double>(t0 - frameMark) / ticksPerMilli;
  // Most of the wait is slept: a core spinning while the player reads is a fan and a battery.
  // The sleep ends short of the deadline by more than a timer is usually late, and the yields
  // take the rest, so the frame still ends at the first reading past its deadline.
  if (remaining > kWakeAheadMillis)
    platform->sleepUntil(t0 + static_cast<int64_t>((remaining - kWakeAheadMillis) * ticksPerMilli));
  do {
    platform->yield();
    frameMark = platform->counter();
  } while (static_cast<double>(frameMark - t0) / ticksPerMilli < remaining);
}

void Application::switchScene(SceneFunction next) {
  nextScene = next;
  sceneFlags |= kSceneSwitchFlag;
}

bool Application::settledOn(SceneFunction s) const {
  return scene == s && (sceneFlags & kSceneSwitchFlag) == 0;
}

void Application::confirmClose() {
  DialogAnswer a = messageBox(text::kAskClose, DialogButtons::YesNoCancel, DialogIcon::None);
  if (a == DialogAnswer::Cancel) return;
  if (a != DialogAnswer::No) saveSystemData();
  if (hooks.beforeQuit) hooks.beforeQuit(this);
  platform->destroyMainWindow();
}

void Application::closeWithoutAsking() {
  if (!platform->hasMainWindow()) return;
  writeSystemFile();
  if (hooks.beforeQuit) hooks.beforeQuit(this);
  platform->destroyMainWindow();
}

bool Application::createMainWindow(const char* title) {
  return platform->createMainWindow(title, clientWidth, clientHeight, loadMenuResource());
}

bool Application::activateOtherInstance() { return platform->activateOtherInstance(); }

void Application::returnToTitle() {
  if (hooks.returnToTitle) hooks.returnToTitle(this);
}

void Application::loadSystemData() {
  std::vector<uint8_t> bytes;
  const std::string file = saves.systemFile();
  if (readWholeHostFile(file, bytes)) {
    if (bytes.size() < SystemData::kFileSize)
      logWarning("system file %s: cut at %zu of %zu bytes; the rest is taken as the defaults",
                 file.c_str(), bytes.size(), SystemData::kFileSize);
    system.fromBytes(bytes.data(), bytes.size());
    return;
  }
  logInfo("system file %s: not there; starting from the defaults", file.c_str());
  platform->messageBox(tr(text::kSystemFileCreated), caption, DialogButtons::Ok,
                       DialogIcon::Information);
  system = SystemData();
}

FileWriter::File Application::fileToWrite(const std::string& path,
                                          std::vector<uint8_t> bytes) const {
  return {findIgnoringCase(path), std::move(bytes), false,
          saves.madeOnFirstWrite() ? saves.path() : std::string()};
}

FileWriter::File Application::systemFileToWrite() const {
  std::vector<uint8_t> bytes(SystemData::kFileSize);
  SystemData stored = system;
  if (fullScreenOnFile) stored.fullScreen = *fullScreenOnFile;
  stored.toBytes(bytes.data());
  return fileToWrite(saves.systemFile(), std::move(bytes));
}

int Application::writeSystemFile() {
  // The game's own Sav folder is never made; a failed write keeps the old file whole. Writes
  // queued before this one land first, so an older record never replaces this one.
  FileWriter::Result written = writer.writeNow({systemFileToWrite()});
  if (written.failed < 0) return 0;
  logError("system file %s: not saved: %s", saves.systemFile().c_str(),
           std::strerror(written.error));
  return written.error;
}

void Application::saveSystemData() {
  int error = writeSystemFile();
  if (error == 0) return;
  messageBox(text::kSystemFileSaveFailed, DialogButtons::Ok, DialogIcon::Warning,
             saves.describeFailure(error));
}

void Application::requestRepaint() { platform->invalidate(); }

DialogAnswer Application::messageBox(const char* textSjis, DialogButtons buttons, DialogIcon icon,
                                     const std::string& detailSjis) {
  return platform->messageBox(tr(textSjis), caption, buttons, icon, detailSjis);
}

}  // namespace tavrin
