// Xvfb started with -displayfd (no race for a display number), processes through posix_spawn,
// and what the processes of a failed test printed, shown with its result.
#include "desktop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <sstream>

// After the others: Xlib's macros (None, Bool, Status, ...) would clash with their names.
#include <X11/Xlib.h>

// Runs programs on an X display of their own and reads back what they print and draw. Desktop
// starts the server and learns the display number through a pipe; environment() then points
// children at it. run() wraps a Process, and the screenshot, window search, geometry and key
// functions are built on run(), while requestClose speaks to the server directly. Process collects
// output through two non-blocking pipes, which have to be emptied while the child lives, so
// running() drains them at each call.
extern char** environ;

namespace tavrin::e2e {
namespace {

// The pointers lead into the strings' own buffers, so the vector must outlive the spawn call and
// stay unchanged until then. The closing null is how the child finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The last `count` lines of the text, with a note of how many came before them.
std::string lastLines(const std::string& text, int count) {
  size_t from = text.size();
  int lines = 0;
  while (from > 0 && lines <= count) {
    size_t newline = text.rfind('\n', from - 1);
    if (newline == std::string::npos) {
      from = 0;
      break;
    }
    if (newline + 1 < text.size()) ++lines;
    if (lines > count) {
      from = newline + 1;
      break;
    }
    from = newline;
  }
  if (from == 0) return text;
  int before = 0;
  for (size_t i = 0; i < from; ++i) before += text[i] == '\n';
  return "(" + std::to_string(before) + " lines before these left out)\n" + text.substr(from);
}

// The transcripts of the processes the running test started and that have ended, by the order
// they were started in.
std::map<int, std::string>& transcripts() {
  static std::map<int, std::string> all;
  return all;
}
int started = 0;

// Prints them before a failed test's result line; a passing test's are dropped.
class TranscriptPrinter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { transcripts().clear(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result() && info.result()->Failed())
      for (const auto& [order, t] : transcripts()) std::fputs(t.c_str(), stdout);
    std::fflush(stdout);
    transcripts().clear();
  }
};

[[maybe_unused]] const bool printerInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TranscriptPrinter);
  return true;
}();

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& workingDirectory, bool reported)
    : reported_(reported), order_(started++) {
  for (const std::string& a : argv) command_ += (command_.empty() ? "" : " ") + a;
  int pipeFds[2], errorFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  if (::pipe2(errorFds, O_CLOEXEC) != 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return;
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errorFds[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  auto argp = pointers(args);
  auto envp = pointers(env);
  int failed = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  if (failed != 0) {
    pid_ = -1;
    errors_ = "(not started: " + std::string(std::strerror(failed)) + ")\n";
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  ::close(errorFds[1]);
  out_ = pipeFds[0];
  err_ = errorFds[0];
  ::fcntl(out_, F_SETFL, O_NONBLOCK);
  ::fcntl(err_, F_SETFL, O_NONBLOCK);
}

Process::~Process() {
  bool wasRunning = running();
  if (wasRunning) {
    ::kill(pid_, SIGKILL);
    waitFor([this] { return !running(); }, 5000);
  }
  drain();
  if (reported_) {
    std::string end = wasRunning ? "still running at the end of the test: killed" : transcript();
    auto ended = [](const std::string& text) {
      return text.empty() || text.back() == '\n' ? "" : "\n";
    };
    transcripts()[order_] = "--- " + command_ + ": " + end + "\n--- its standard error:\n" +
                            lastLines(errors_, 200) + ended(errors_) +
                            "--- the end of its standard output:\n" + lastLines(output_, 30) +
                            ended(output_) + "---\n";
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

std::string Process::transcript() {
  if (pid_ < 0) return "not started";
  if (timedOut_) return "did not end within the time it was given: killed";
  if (!ended_) return "running";
  if (status_ >= 128) return "ended by signal " + std::to_string(status_ - 128);
  return "exit code " + std::to_string(status_);
}

// Reads until nothing is left for now. An empty pipe gives -1 and a closed one 0, and both end the
// loop.
void Process::drain() {
  char buffer[4096];
  ssize_t n;
  while (out_ >= 0 && (n = ::read(out_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<size_t>(n));
  while (err_ >= 0 && (n = ::read(err_, buffer, sizeof buffer)) > 0)
    errors_.append(buffer, static_cast<size_t>(n));
}

const std::string& Process::output() {
  drain();
  return output_;
}

const std::string& Process::errors() {
  drain();
  return errors_;
}

bool Process::waitForOutput(const std::string& text, size_t offset, int timeoutMs) {
  return waitFor([&] { return output().find(text, offset) != std::string::npos; }, timeoutMs);
}

bool Process::waitForErrors(const std::string& text, int timeoutMs) {
  return waitFor([&] { return errors().find(text) != std::string::npos; }, timeoutMs);
}

void Process::sendSignal(int number) {
  // running() goes first because the number of a reaped process may already belong to another one.
  if (running()) ::kill(pid_, number);
}

bool Process::running() {
  drain();  // a child must never block on a full pipe while we wait for it
  if (pid_ < 0 || ended_) return false;
  int status;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    // A child can be reaped only once, so the end is remembered and waitpid is not called again.
    ended_ = true;
    // A child ended by a signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

int Process::wait(int timeoutMs) {
  // Wakes as soon as output arrives, so that a child writing much (a screenshot) never waits on
  // a full pipe between polls.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (running()) {
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid_, SIGKILL);
      waitFor([this] { return !running(); }, 5000);
      drain();
      timedOut_ = true;
      return -1;
    }
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    ::poll(p, out_ >= 0 && err_ >= 0 ? 2 : 0, 10);
  }
  drain();
  return timedOut_ ? -1 : status_;
}

uint32_t Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return (static_cast<uint32_t>(rgb[i]) << 16) | (static_cast<uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

// The right and bottom edges are not included. The bounds are tested before at(), or points
// outside would count as black.
int Image::countColor(int left, int top, int right, int bottom, uint32_t color) const {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (x >= 0 && y >= 0 && x < width && y < height && at(x, y) == color) ++n;
  return n;
}

// Counts the part of the rectangle inside the image, less the matching pixels. In an image 100
// wide, a rectangle from 90 to 120 adds 10 for each row.
int Image::countOther(int left, int top, int right, int bottom, uint32_t color) const {
  int area = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
    area += std::max(0, std::min(right, width) - std::max(left, 0));
  return area - countColor(left, top, right, bottom, color);
}

int Image::differences(const Image& other, int left, int top, int right, int bottom) const {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += at(x, y) != other.at(x, y);
  return n;
}

std::string Desktop::missingTools() {
  // Xvfb is the server; xdotool drives it and ImageMagick's import takes the screenshots.
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!commandOnPath(tool))
      return std::string("no ") + tool + " on this machine (scripts/setup installs it)";
  return "";
}

Desktop::Desktop(int width, int height) : width_(width), height_(height) {
  if (!missingTools().empty()) return;
  int fds[2], keep[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  if (::pipe2(keep, O_CLOEXEC) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  // The server runs under a shell that ends it once its standard input closes: the test holds
  // the other end, so the server goes with the test however the test ends (a crash or a
  // sanitizer report included), and the programs on it lose their display and end as well.
  int displayFd = fds[1] == 3 || keep[0] == 3 ? (fds[1] == 4 || keep[0] == 4 ? 5 : 4) : 3;
  std::vector<std::string> args = {
      "sh", "-c", "Xvfb \"$@\" & server=$!; read -r _; kill \"$server\"; wait \"$server\"", "sh",
      "-displayfd", std::to_string(displayFd), "-screen", "0",
      std::to_string(width) + "x" + std::to_string(height) + "x24", "-dpi", "96", "-nolisten",
      "tcp", "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end must survive into the server: dup it without close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, fds[1], displayFd);
  posix_spawn_file_actions_adddup2(&actions, keep[0], 0);
  int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull >= 0) posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  auto argp = pointers(args);
  if (posix_spawnp(&server_, "sh", &actions, nullptr, argp.data(), environ) != 0) server_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (devnull >= 0) ::close(devnull);
  ::close(fds[1]);
  ::close(keep[0]);
  keeper_ = keep[1];
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (server_ > 0 && ::poll(&p, 1, 10000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

Desktop::~Desktop() {
  if (keeper_ >= 0) ::close(keeper_);  // the shell ends the server and waits for it
  if (server_ > 0) {
    int status;
    ::waitpid(server_, &status, 0);
  }
}

std::vector<std::string> Desktop::environment(const std::vector<std::string>& extra) const {
  // A variable in `extra` replaces the inherited one (getenv finds the first); "NAME=" alone
  // leaves it unset.
  auto name = [](const std::string& variable) { return variable.substr(0, variable.find('=')); };
  auto overridden = [&](const std::string& s) {
    for (const std::string& x : extra)
      if (name(x) == name(s)) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    // DISPLAY and ASAN_OPTIONS are set anew below. WAYLAND_DISPLAY has to go, or a toolkit could
    // pick the real desktop over this display.
    if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 || s.rfind("ASAN_OPTIONS=", 0) == 0) continue;
    if (overridden(s)) continue;
    env.push_back(s);
  }
  env.push_back("DISPLAY=" + display_);
  // System libraries (X11, D-Bus, fontconfig, Mesa) keep blocks until exit; the unit tests
  // check the system's own memory.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  for (const std::string& x : extra)
    if (!x.empty() && x.back() != '=') env.push_back(x);
  return env;
}

std::string Desktop::run(const std::vector<std::string>& argv) const {
  char cwd[4096];
  Process p(argv, environment(), ::getcwd(cwd, sizeof cwd) ? cwd : "/", false);
  p.wait(20000);
  return p.output();
}

Image Desktop::screenshot() const {
  Image image;
  std::string ppm = run({"import", "-window", "root", "-depth", "8", "ppm:-"});
  std::istringstream in(ppm);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return {};
  size_t size = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
  size_t start = static_cast<size_t>(in.tellg());
  if (ppm.size() < start + size) return {};
  image.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                   ppm.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

std::vector<std::string> Desktop::windows(const std::string& namePattern) const {
  std::istringstream in(run({"xdotool", "search", "--onlyvisible", "--name", namePattern}));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

Geometry Desktop::geometry(const std::string& window) const {
  Geometry g;
  std::istringstream in(run({"xdotool", "getwindowgeometry", "--shell", window}));
  for (std::string line; std::getline(in, line);) {
    // Gives -1 for a line with another name, so each line changes only the field it belongs to.
    auto value = [&](const char* name) { return line.rfind(name, 0) == 0 ? std::atoi(line.c_str() + std::strlen(name)) : -1; };
    if (int v = value("X="); v >= 0) g.x = v;
    if (int v = value("Y="); v >= 0) g.y = v;
    if (int v = value("WIDTH="); v >= 0) g.width = v;
    if (int v = value("HEIGHT="); v >= 0) g.height = v;
  }
  return g;
}

void Desktop::key(const std::string& keys) const {
  std::vector<std::string> argv{"xdotool", "key", "--delay", "60"};
  // Each word becomes an argument of its own: "Down Down Return" is three key presses, 60 ms
  // apart.
  std::istringstream words(keys);
  for (std::string k; words >> k;) argv.push_back(k);
  run(argv);
}

// Sends the message a window manager sends when its close button is pressed, so the program can
// still ask or save before it goes. The window id is decimal, as windows() returns it.
void Desktop::requestClose(const std::string& window) const {
  Display* x = XOpenDisplay(display_.c_str());
  if (!x) return;
  Window target = std::strtoul(window.c_str(), nullptr, 10);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, target, False, NoEventMask, &event);
  // The server handles requests in order: once it answers this round trip it has sent the
  // message on, ahead of any event a later request (a key from xdotool) makes.
  XSync(x, False);
  XCloseDisplay(x);
}

std::string Desktop::waitForWindow(const std::string& namePattern,
                                   const std::function<bool(const Geometry&)>& which,
                                   int timeoutMs) const {
  std::string found;
  waitFor(
      [&] {
        for (const auto& id : windows(namePattern))
          if (which(geometry(id))) found = id;
        return !found.empty();
      },
      timeoutMs);
  return found;
}

bool Desktop::waitForScreen(const std::function<bool(const Image&)>& test, int timeoutMs,
                            Image* shot) const {
  return waitFor(
      [&] {
        Image now = screenshot();
        bool passed = test(now);
        if (shot) *shot = std::move(now);
        return passed;
      },
      timeoutMs);
}

bool Desktop::waitForRest(int left, int top, int right, int bottom, int timeoutMs, Image* shot,
                          int restMs) const {
  Image last = screenshot();
  auto since = std::chrono::steady_clock::now();
  bool rested = waitFor(
      [&] {
        Image now = screenshot();
        auto at = std::chrono::steady_clock::now();
        if (now.rgb.empty() || now.differences(last, left, top, right, bottom) != 0) since = at;
        last = std::move(now);
        return at - since >= std::chrono::milliseconds(restMs);
      },
      timeoutMs);
  if (shot) *shot = std::move(last);
  return rested;
}

bool waitForFile(const std::string& path, int timeoutMs) {
  struct stat st;
  return waitFor([&] { return ::stat(path.c_str(), &st) == 0; }, timeoutMs);
}

}  // namespace tavrin::e2e
