// The end-to-end tests' desktop: an X server of their own, processes, xdotool and screenshots.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrin::e2e {

// A child process with its standard output and standard error collected.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& workingDirectory);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool running();
  // Sends the signal while it runs.
  void sendSignal(int number);
  // The exit code, or -1 when it did not end within the time (it is killed then).
  int wait(int timeoutMs);
  // Everything it printed so far, on standard output and on standard error.
  const std::string& output();
  const std::string& errors();

 private:
  void drain();
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int status_ = -1;
  bool ended_ = false;
  std::string output_;
  std::string errors_;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const;  // 0xRRGGBB; 0 outside
  // Pixels of the rectangle that are not the given colour.
  int countOther(int left, int top, int right, int bottom, uint32_t color) const;
  int countColor(int left, int top, int right, int bottom, uint32_t color) const;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// An Xvfb server on a free display, for as long as this object lives.
class Desktop {
 public:
  explicit Desktop(int width = 1280, int height = 1024);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  bool ready() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The environment a program on this desktop gets (DISPLAY, no leak report at exit).
  std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;
  // Runs a tool (xdotool, import) to its end; its standard output.
  std::string run(const std::vector<std::string>& argv) const;
  Image screenshot() const;
  // Visible windows whose name matches the pattern.
  std::vector<std::string> windows(const std::string& namePattern) const;
  Geometry geometry(const std::string& window) const;
  // Presses the keys, separated by spaces, one after the other (xdotool key names).
  void key(const std::string& keys) const;
  // What the window manager sends when the window's close box is pressed (WM_DELETE_WINDOW).
  void requestClose(const std::string& window) const;

 private:
  pid_t server_ = -1;
  std::string display_;
  int width_;
  int height_;
};

// Polls the condition every 50 ms until it holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

}  // namespace tavrin::e2e
