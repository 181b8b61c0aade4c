// The end-to-end tests' desktop: an X server of their own, processes, xdotool and screenshots.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/waiting.h"

namespace tavrin::e2e {

using testing::commandOnPath;
using testing::waitFor;

// A child process with its standard output and standard error collected. When the test fails,
// the standard error of every process it started (and the end of its standard output) is
// printed with how it ended, before the test's result; the desktop's own tool runs are left out.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& workingDirectory, bool reported = true);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool running();
  // Sends the signal while it runs.
  void sendSignal(int number);
  // The exit code (128 + the signal's number when a signal ended it), or -1 when it did not end
  // within the time (it is killed then).
  int wait(int timeoutMs);
  // Everything it printed so far, on standard output and on standard error.
  const std::string& output();
  const std::string& errors();
  // Until the text is printed on standard output at or after the offset, or on standard error.
  bool waitForOutput(const std::string& text, size_t offset = 0, int timeoutMs = 15000);
  bool waitForErrors(const std::string& text, int timeoutMs = 15000);

 private:
  void drain();
  std::string transcript();
  std::string command_;
  bool reported_;
  int order_;
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int status_ = -1;
  bool ended_ = false;
  bool timedOut_ = false;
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
  // Pixels of the rectangle that differ from the other picture's.
  int differences(const Image& other, int left, int top, int right, int bottom) const;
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
  // Why the desktop cannot be had on this machine (a tool it needs is not installed), or empty;
  // a test skips with it.
  static std::string missingTools();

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
  // It returns once the server has passed the message on to the window's program, so that
  // whatever the test sends after it reaches the program after it.
  void requestClose(const std::string& window) const;

  // The last visible window whose name matches and whose geometry passes the test, once there
  // is one; empty when none showed within the time.
  std::string waitForWindow(const std::string& namePattern,
                            const std::function<bool(const Geometry&)>& which,
                            int timeoutMs = 20000) const;
  // Screenshots until one passes the test (kept in `shot` when given); whether one did.
  bool waitForScreen(const std::function<bool(const Image&)>& test, int timeoutMs = 20000,
                     Image* shot = nullptr) const;
  // Screenshots until the rectangle has shown the same pixels for `restMs`: what moved there (a
  // fade, a redraw after a key) has come to rest. The last shot is kept in `shot` when given.
  bool waitForRest(int left, int top, int right, int bottom, int timeoutMs = 20000,
                   Image* shot = nullptr, int restMs = 300) const;

 private:
  pid_t server_ = -1;
  int keeper_ = -1;
  std::string display_;
  int width_;
  int height_;
};

// Until the file is there.
bool waitForFile(const std::string& path, int timeoutMs = 20000);

}  // namespace tavrin::e2e
