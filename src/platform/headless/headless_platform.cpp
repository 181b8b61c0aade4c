// The test backend's queue, dialogs, clock, picture, sound and movie stand-ins.
#include "platform/headless/headless_platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/game_folder.h"
#include "platform/png_writer.h"

namespace tavrin {

HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::createMainWindow(const std::string& titleSjis, int clientWidth,
                                        int clientHeight, const MenuModel& menu) {
  if (failWindowCreation) return false;
  window_ = true;
  windowTitle = titleSjis;
  frameWidth = clientWidth;
  frameHeight = clientHeight;
  frame.assign(static_cast<size_t>(clientWidth) * static_cast<size_t>(clientHeight), 0xFFFFFFFFu);
  menu_ = menu;
  menuAttached_ = true;
  queue_.push_back({MessageType::Create, 0, 0});
  invalid_ = true;
  return true;
}

void HeadlessPlatform::destroyMainWindow() {
  if (!window_) return;
  window_ = false;
  invalid_ = false;
  queue_.push_back({MessageType::Destroy, 0, 0});
}

bool HeadlessPlatform::peekMessage(PlatformMessage& out) {
  if (!queue_.empty()) {
    out = queue_.front();
    queue_.pop_front();
    keys_.apply(out);
    if (out.type == MessageType::Activate) active_ = out.wParam == 1;
    return true;
  }
  if (window_ && invalid_) {
    out = {MessageType::Paint, 0, 0};
    return true;
  }
  return false;
}

void HeadlessPlatform::postQuit(int exitCode) {
  queue_.push_back({MessageType::Quit, static_cast<uint64_t>(exitCode), 0});
}

void HeadlessPlatform::present(const uint32_t* bottomUpPixels, int width, int height) {
  frameWidth = width;
  frameHeight = height;
  // memcpy: the copy std::vector makes is a memmove, a byte loop under the address sanitizer.
  frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!frame.empty()) std::memcpy(frame.data(), bottomUpPixels, frame.size() * sizeof(uint32_t));
  ++presents;
  invalid_ = false;
}

uint32_t HeadlessPlatform::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight) return 0;
  return frame[static_cast<size_t>(frameHeight - 1 - y) * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)];
}

bool HeadlessPlatform::writeFramePng(const std::string& path) const {
  return writePng(path, frame.data(), frameWidth, frameHeight, true);
}

void HeadlessPlatform::enableMenuItem(int id, bool enabled) {
  if (MenuItem* item = menu_.find(id)) item->enabled = enabled;
}

void HeadlessPlatform::checkMenuItem(int id, bool checked) {
  if (MenuItem* item = menu_.find(id)) item->checked = checked;
}

DialogAnswer HeadlessPlatform::messageBox(const std::string& textSjis,
                                          const std::string& captionSjis, DialogButtons buttons,
                                          DialogIcon icon, const std::string& detailSjis) {
  dialogs.push_back({textSjis, captionSjis, buttons, icon, detailSjis});
  if (dialogAnswers.empty()) return defaultAnswer;
  DialogAnswer a = dialogAnswers.front();
  dialogAnswers.pop_front();
  return a;
}

bool HeadlessPlatform::isKeyDown(ModifierKey key) const { return keys_.isDown(key); }

void HeadlessPlatform::sleepUntil(int64_t when) {
  sleeps.push_back(when);
  clock_ = std::max(clock_, when);
}

bool HeadlessPlatform::activateOtherInstance() {
  if (!otherInstanceRunning) return false;
  ++otherInstanceRaised;
  return true;
}

bool HeadlessPlatform::openAudio(AudioSource* source, int& sampleRate) {
  if (!audioAvailable) return false;
  audioSource_ = source;
  sampleRate = audioSampleRate;
  return true;
}

std::vector<float> HeadlessPlatform::renderAudio(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  if (audioSource_ && frames > 0) {
    audioSource_->render(out.data(), frames);
    if (!active_) std::fill(out.begin(), out.end(), 0.0f);
  }
  return out;
}

bool HeadlessPlatform::openMovie(const std::string& utf8Path) {
  movieOpen_ = false;
  int fd = openInsideGameFolder(utf8Path);
  if (fd < 0) return false;
  ::close(fd);
  movieOpen_ = true;
  moviePath = utf8Path;
  moviePolls_ = 0;
  return true;
}

bool HeadlessPlatform::moviePositions(int64_t& position, int64_t& end) {
  if (!movieOpen_) return false;
  if (moviePolls_ < movieFrames) ++moviePolls_;
  position = moviePolls_;
  end = movieFrames;
  return true;
}

std::string HeadlessPlatform::fontFileFor(const std::string&) { return TAVRIN_FONT_FILE; }

void HeadlessPlatform::queueMouseMove(int x, int y) {
  queue_.push_back({MessageType::MouseMove, 0, packMousePosition(x, y)});
}

void HeadlessPlatform::warpPointer(int x, int y) {
  warps.push_back({x, y});
  queueMouseMove(x, y);
}

void HeadlessPlatform::queueLeftButton(bool down) {
  queue_.push_back({down ? MessageType::LeftButtonDown : MessageType::LeftButtonUp, 0, 0});
}

void HeadlessPlatform::queueRightButton() { queue_.push_back({MessageType::RightButtonDown, 0, 0}); }

void HeadlessPlatform::queueKey(int virtualKey, bool shift) {
  if (shift) queue_.push_back({MessageType::KeyDown, vk::Shift, 0});
  queue_.push_back({MessageType::KeyDown, static_cast<uint64_t>(virtualKey), 0});
  queue_.push_back({MessageType::KeyUp, static_cast<uint64_t>(virtualKey), 0});
  if (shift) queue_.push_back({MessageType::KeyUp, vk::Shift, 0});
}

void HeadlessPlatform::queueSysKey(int virtualKey) {
  queue_.push_back({MessageType::SysKeyDown, static_cast<uint64_t>(virtualKey), 0});
}

void HeadlessPlatform::queueCommand(int id) {
  queue_.push_back({MessageType::Command, static_cast<uint64_t>(id), 0});
}

void HeadlessPlatform::queueWheel(int delta) {
  queue_.push_back({MessageType::MouseWheel,
                    static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16, 0});
}

void HeadlessPlatform::queueActivate(bool active) {
  queue_.push_back({MessageType::Activate, active ? 1u : 0u, 0});
}

void HeadlessPlatform::queueClose() { queue_.push_back({MessageType::Close, 0, 0}); }

}  // namespace tavrin
