// The test backend's queue, dialogs, clock, picture, sound and movie stand-ins.
#include "platform/headless/headless_platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/game_folder.h"
#include "platform/png_writer.h"

namespace tavrin {

// Stands in for a desktop with plain members: test controls fill queue_ and the public fields, and
// the program under test draws on them through the Platform calls. Messages leave by
// peekMessage(), which also updates the key state and active_, so a queued key or activation has
// no effect until it is taken. Time moves only when something moves clock_, and window calls,
// dialogs, warps and sleeps are recorded for the test to read afterwards.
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
  queue_.push_back(CreateEvent{});
  invalid_ = true;
  return true;
}

void HeadlessPlatform::destroyMainWindow() {
  if (!window_) return;
  window_ = false;
  invalid_ = false;
  queue_.push_back(DestroyEvent{});
}

bool HeadlessPlatform::peekMessage(WindowMessage& out) {
  if (!queue_.empty()) {
    out = queue_.front();
    queue_.pop_front();
    keys_.apply(out);
    if (const auto* a = std::get_if<ActivateEvent>(&out)) active_ = a->active;
    return true;
  }
  if (window_ && invalid_) {
    out = PaintEvent{};
    return true;
  }
  return false;
}

void HeadlessPlatform::postQuit(int exitCode) { queue_.push_back(QuitEvent{exitCode}); }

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
  // Recorded before an answer is chosen, so dialogs that fall back to defaultAnswer are listed
  // too.
  dialogs.push_back({textSjis, captionSjis, buttons, icon, detailSjis});
  if (dialogAnswers.empty()) return defaultAnswer;
  DialogAnswer a = dialogAnswers.front();
  dialogAnswers.pop_front();
  return a;
}

bool HeadlessPlatform::isKeyDown(ModifierKey key) const { return keys_.isDown(key); }

void HeadlessPlatform::sleepUntil(int64_t when) {
  sleeps.push_back(when);
  // The clock never runs backwards: at 5000, a target of 3000 is recorded in sleeps but leaves the
  // clock at 5000.
  clock_ = std::max(clock_, when);
}

bool HeadlessPlatform::activateOtherInstance() {
  if (!otherInstanceRunning) return false;
  ++otherInstanceRaised;
  return true;
}

bool HeadlessPlatform::openAudio(AudioSource* source, int& sampleRate) {
  if (!audioAvailable) return false;
  // The source is borrowed, so it must outlive its use here or be let go with closeAudio().
  audioSource_ = source;
  sampleRate = audioSampleRate;
  return true;
}

std::vector<float> HeadlessPlatform::renderAudio(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  if (audioSource_ && frames > 0) {
    // The source is rendered even while inactive and the result then blanked, so its position
    // moves on as it would on a real device.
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
  // Each poll is one step: with movieFrames at 30 the first call reports 1, the thirtieth reports
  // 30, equal to end, and later calls stay there.
  if (moviePolls_ < movieFrames) ++moviePolls_;
  position = moviePolls_;
  end = movieFrames;
  return true;
}

std::string HeadlessPlatform::fontFileFor(const std::string&) { return TAVRIN_FONT_FILE; }

void HeadlessPlatform::queueMouseMove(int x, int y) {
  queue_.push_back(MouseEvent{.action = MouseEvent::Action::Move, .x = x, .y = y});
}

void HeadlessPlatform::warpPointer(int x, int y) {
  warps.push_back({x, y});
  queueMouseMove(x, y);
}

void HeadlessPlatform::queueLeftButton(bool down) {
  queue_.push_back(
      MouseEvent{.action = down ? MouseEvent::Action::Press : MouseEvent::Action::Release,
                 .button = MouseButton::Left});
}

void HeadlessPlatform::queueRightButton() {
  queue_.push_back(MouseEvent{.action = MouseEvent::Action::Press, .button = MouseButton::Right});
}

void HeadlessPlatform::queueKey(Key key, bool shift) {
  using Action = KeyEvent::Action;
  const Modifiers held{.shift = shift};
  if (shift) queue_.push_back(KeyEvent{Action::Down, Key::Shift, held});
  queue_.push_back(KeyEvent{Action::Down, key, held});
  queue_.push_back(KeyEvent{Action::Up, key, held});
  if (shift) queue_.push_back(KeyEvent{Action::Up, Key::Shift, {}});
}

void HeadlessPlatform::queueSysKey(Key key) {
  queue_.push_back(KeyEvent{KeyEvent::Action::Down, key, {.alt = true}});
}

void HeadlessPlatform::queueCommand(int id) { queue_.push_back(CommandEvent{id}); }

void HeadlessPlatform::queueWheel(int delta) {
  // A turn is as large as a 16-bit count holds.
  queue_.push_back(
      MouseEvent{.action = MouseEvent::Action::Wheel, .wheel = static_cast<int16_t>(delta)});
}

void HeadlessPlatform::queueActivate(bool active) { queue_.push_back(ActivateEvent{active}); }

void HeadlessPlatform::queueClose() { queue_.push_back(CloseEvent{}); }

}  // namespace tavrin
