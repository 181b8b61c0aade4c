// The test backend: no display and no device. Tests queue messages, answer dialogs, step a
// virtual clock, read the presented picture and render the audio mix into memory.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavrin {

struct DialogRecord {
  std::string text;     // Shift-JIS
  std::string caption;  // Shift-JIS
  DialogButtons buttons;
  DialogIcon icon;
  std::string detail;  // Shift-JIS
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // --- Platform ---
  bool createMainWindow(const std::string& titleSjis, int clientWidth, int clientHeight,
                        const MenuModel& menu) override;
  void destroyMainWindow() override;
  bool hasMainWindow() const override { return window_; }
  bool peekMessage(WindowMessage& out) override;
  void waitMessage() override {}
  void postQuit(int exitCode) override;
  void invalidate() override { invalid_ = true; }
  void present(const uint32_t* bottomUpPixels, int width, int height) override;
  void validate() override { invalid_ = false; }
  void warpPointer(int x, int y) override;
  void setFullScreen(bool on) override { fullScreen_ = on; }
  bool isFullScreen() const override { return fullScreen_; }
  void minimizeWindow() override { minimized_ = true; }
  void restoreWindow() override { minimized_ = false; }
  void centreWindow() override { ++centred_; }
  void setMenuAttached(bool attached) override { menuAttached_ = attached; }
  bool isMenuAttached() const override { return menuAttached_; }
  void enableMenuItem(int id, bool enabled) override;
  void checkMenuItem(int id, bool checked) override;
  const MenuModel& menu() const override { return menu_; }
  DialogAnswer messageBox(const std::string& textSjis, const std::string& captionSjis,
                          DialogButtons buttons, DialogIcon icon,
                          const std::string& detailSjis = {}) override;
  bool isKeyDown(ModifierKey key) const override;
  bool takeLeftButtonPress() override { return keys_.takeLeftButtonPress(); }
  int64_t counter() override { return clock_; }
  int64_t counterFrequency() const override { return kFrequency; }
  void yield() override { clock_ += yieldTicks; }
  void sleepUntil(int64_t when) override;
  bool activateOtherInstance() override;
  bool openAudio(AudioSource* source, int& sampleRate) override;
  void closeAudio() override { audioSource_ = nullptr; }
  bool openMovie(const std::string& utf8Path) override;
  bool moviePositions(int64_t& position, int64_t& end) override;
  void closeMovie() override { movieOpen_ = false; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void setClipboardText(const std::string& utf8) override { clipboard.push_back(utf8); }
  std::string fontFileFor(const std::string& faceSjis) override;

  // --- test controls ---
  static constexpr int64_t kFrequency = 10'000'000;  // 100 ns ticks
  void queue(const WindowMessage& message) { queue_.push_back(message); }
  void queueMouseMove(int x, int y);
  void queueLeftButton(bool down);
  void queueRightButton();
  void queueKey(Key key, bool shift = false);  // down and up, with Shift held around it
  void queueSysKey(Key key);                   // down with Alt held: the system's key
  void queueCommand(int id);
  void queueWheel(int delta);
  void queueActivate(bool active);
  void queueClose();
  void setKey(ModifierKey key, bool down) { keys_.set(key, down); }
  size_t queuedMessages() const { return queue_.size(); }
  bool isInvalid() const { return invalid_; }
  // Where the program itself put the pointer, in order; each warp also queued its mouse move.
  struct PointerWarp {
    int x, y;
  };
  std::vector<PointerWarp> warps;

  // Answers for the coming dialogs, in order; when none is queued, defaultAnswer is given.
  std::deque<DialogAnswer> dialogAnswers;
  DialogAnswer defaultAnswer = DialogAnswer::NotShown;
  std::vector<DialogRecord> dialogs;

  void advanceClock(int64_t ticks) { clock_ += ticks; }
  int64_t yieldTicks = 1000;  // each yield lets 0.1 ms pass
  // Every sleepUntil's target, oldest first; a sleep puts the clock on its target, exactly.
  std::vector<int64_t> sleeps;

  // The last presented picture, bottom-up rows as presented.
  std::vector<uint32_t> frame;
  int frameWidth = 0;
  int frameHeight = 0;
  int presents = 0;
  uint32_t pixel(int x, int y) const;  // top-down coordinates
  bool writeFramePng(const std::string& path) const;

  // Window and shell state.
  bool failWindowCreation = false;
  bool otherInstanceRunning = false;
  int otherInstanceRaised = 0;
  std::string windowTitle;
  bool minimized() const { return minimized_; }
  int centred() const { return centred_; }
  std::vector<std::string> urls;
  std::vector<std::string> clipboard;  // every text put there, oldest first

  // Sound: with audioAvailable false the device does not open.
  bool audioAvailable = true;
  int audioSampleRate = 48000;
  bool audioOpen() const { return audioSource_ != nullptr; }
  // Renders frames of the mix (interleaved stereo), silent while the program is inactive.
  std::vector<float> renderAudio(int frames);

  // Movies last movieFrames polls of their positions; a missing file, or one outside the game
  // folder, does not open.
  int movieFrames = 30;
  bool movieOpen() const { return movieOpen_; }
  std::string moviePath;

 private:
  std::deque<WindowMessage> queue_;
  bool window_ = false;
  bool invalid_ = false;
  bool fullScreen_ = false;
  bool minimized_ = false;
  int centred_ = 0;
  bool menuAttached_ = false;
  bool active_ = true;
  MenuModel menu_;
  KeyState keys_;
  int64_t clock_ = 0;
  AudioSource* audioSource_ = nullptr;
  bool movieOpen_ = false;
  int moviePolls_ = 0;
};

}  // namespace tavrin
