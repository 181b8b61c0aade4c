// The log channel: levels, the destination, whole lines from any thread, and the crash report.
#include "core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/file_path.h"
#include "platform/game_folder.h"
#include "platform/sjis.h"
#include "platform/user_dirs.h"

namespace tavrin {
namespace {

// Writes log lines to standard error or a file and reports a crash in one last line. An enabled
// message is formatted in a local buffer by vlog, then written under a mutex that also guards
// changes of the destination. The crash path takes no lock: it reads atomics and the plain bytes
// noteRunning keeps up to date, and builds its line by hand. installCrashReport must have run for
// a crash to be reported, and it saves the handlers it replaces so that they still get their turn.
std::atomic<int> level{static_cast<int>(LogLevel::Warning)};
std::atomic<int> destination{STDERR_FILENO};
std::mutex writing;  // one line at a time, and the destination does not change under a line

// What the crash report knows, written by noteRunning on the game's thread and read by a signal
// handler: plain bytes and a lock-free integer.
char runningScript[256];
std::atomic<int> runningMessage{-1};
// The first report wins: after onTerminate has written its line, abort raises SIGABRT, and the
// handler finds this set and writes no second one.
std::atomic<bool> crashReported{false};

// The source place of what the game thread runs, for the lines about files.
thread_local std::string currentPlace;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Parallel to kFatalSignals: the same index holds the signal and the action it had before.
struct sigaction previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
std::terminate_handler previousTerminate = nullptr;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Error:
      return "error";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Info:
      return "info";
    default:
      return "debug";
  }
}

// write may take part of the text, so the loop goes on with the rest; an interrupted call is tried
// again, another failure drops what is left.
void writeAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void vlog(LogLevel l, const char* format, va_list args) {
  if (!logEnabled(l)) return;
  char line[2048];
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  int head = std::snprintf(line, sizeof line, "tavrin %02d:%02d:%02d.%03ld %s: ", local.tm_hour,
                           local.tm_min, local.tm_sec, now.tv_nsec / 1000000, levelName(l));
  // At level error the head is 27 bytes, which leaves a room of 2020: vsnprintf stores up to 2019
  // characters and a terminator, and the line feed then replaces that terminator, at index 2046 at
  // the latest.
  size_t room = sizeof line - static_cast<size_t>(head) - 1;  // one byte kept for the line feed
  // The result is the length the text would have had uncut, hence the cap below; a negative result
  // counts as an empty body.
  int body = std::vsnprintf(line + head, room, format, args);
  size_t size =
      static_cast<size_t>(head) + std::min(static_cast<size_t>(body < 0 ? 0 : body), room - 1);
  line[size++] = '\n';
  std::lock_guard<std::mutex> lock(writing);
  writeAll(destination.load(), line, size);
}

// --- the crash report: only async-signal-safe calls from here ------------------------------------

size_t append(char* out, size_t at, size_t capacity, const char* text) {
  while (*text && at + 1 < capacity) out[at++] = *text++;
  return at;
}

// Digits come out lowest first and are copied back in reverse. As in append, at + 1 < capacity
// keeps one byte free, which writeCrashLine needs for its line feed.
size_t appendNumber(char* out, size_t at, size_t capacity, long value) {
  char digits[24];
  int n = 0;
  bool negative = value < 0;
  // Negating as unsigned also covers the lowest long, whose positive value does not fit in a long.
  unsigned long v =
      negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do digits[n++] = static_cast<char>('0' + v % 10);
  while ((v /= 10) != 0);
  if (negative && at + 1 < capacity) out[at++] = '-';
  while (n > 0 && at + 1 < capacity) out[at++] = digits[--n];
  return at;
}

void writeCrashLine(const char* what, int signalNumber) {
  if (crashReported.exchange(true)) return;
  char line[640];
  size_t at = append(line, 0, sizeof line, "tavrin: fatal: ");
  at = append(line, at, sizeof line, what);
  if (signalNumber > 0) {
    at = append(line, at, sizeof line, " (signal ");
    at = appendNumber(line, at, sizeof line, signalNumber);
    at = append(line, at, sizeof line, ")");
  }
  int message = runningMessage.load();
  if (runningScript[0]) {
    at = append(line, at, sizeof line, "; running ");
    at = append(line, at, sizeof line, runningScript);
    at = append(line, at, sizeof line, ", message ");
    at = appendNumber(line, at, sizeof line, message);
  } else {
    at = append(line, at, sizeof line, "; no script was running");
  }
  line[at++] = '\n';
  int fd = destination.load();
  writeAll(fd, line, at);
  // A log file alone would leave the terminal silent about the end.
  if (fd != STDERR_FILENO) writeAll(STDERR_FILENO, line, at);
}

const char* signalName(int s) {
  switch (s) {
    case SIGSEGV:
      return "segmentation fault";
    case SIGBUS:
      return "bus error";
    case SIGFPE:
      return "arithmetic fault";
    case SIGILL:
      return "illegal instruction";
    default:
      return "aborted";
  }
}

void onFatalSignal(int s, siginfo_t* info, void*) {
  int saved = errno;
  writeCrashLine(signalName(s), s);
  // The old action must be back before the handler returns, or the repeated signal would come here
  // again.
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    if (kFatalSignals[i] == s) ::sigaction(s, &previousActions[i], nullptr);
  errno = saved;
  // A fault happens again when its instruction runs again, now under the previous handler (the
  // default one, or a sanitizer's with its own report); a sent signal is sent once more.
  if (info == nullptr || info->si_code <= 0) ::raise(s);
}

void onTerminate() {
  const char* what = "terminate called";
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      // Static because what still points to it after the catch block has ended.
      static char buffer[256];
      std::snprintf(buffer, sizeof buffer, "uncaught exception: %s", x.what());
      what = buffer;
    } catch (...) {
      what = "uncaught exception";
    }
  }
  writeCrashLine(what, 0);
  if (previousTerminate) previousTerminate();
  // Reached when there was no previous handler or it returned; a terminate handler must not
  // return.
  std::abort();
}

}  // namespace

void setLogLevel(LogLevel l) { level.store(static_cast<int>(l)); }
LogLevel logLevel() { return static_cast<LogLevel>(level.load()); }
bool logEnabled(LogLevel l) { return static_cast<int>(l) <= level.load(); }

// The new file is opened before anything changes, so a failure leaves the destination as it was.
// Appending keeps what the file already held. The old descriptor is closed under the lock, when
// vlog is not writing to it, and standard error is left open.
bool logToFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::lock_guard<std::mutex> lock(writing);
  int old = destination.exchange(fd);
  if (old != STDERR_FILENO) ::close(old);
  return true;
}

void logToStandardError() {
  std::lock_guard<std::mutex> lock(writing);
  int old = destination.exchange(STDERR_FILENO);
  if (old != STDERR_FILENO) ::close(old);
}

#define TAVRIN_LOG_FUNCTION(name, l)   \
  void name(const char* format, ...) { \
    if (!logEnabled(l)) return;        \
    va_list args;                      \
    va_start(args, format);            \
    vlog(l, format, args);             \
    va_end(args);                      \
  }
TAVRIN_LOG_FUNCTION(logError, LogLevel::Error)
TAVRIN_LOG_FUNCTION(logWarning, LogLevel::Warning)
TAVRIN_LOG_FUNCTION(logInfo, LogLevel::Info)
TAVRIN_LOG_FUNCTION(logDebug, LogLevel::Debug)
#undef TAVRIN_LOG_FUNCTION

void logFileProblem(const char* kind, const char* sjisName, const char* whyWhenThere,
                    const char* instead) {
  if (!logEnabled(LogLevel::Warning)) return;
  std::string name = forLog(sjisName);
  std::string found = absolutePath(resolvePath(sjisName ? sjisName : ""));
  struct stat st;
  const bool named = sjisName && *sjisName;
  const bool there = named && ::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const char* why = there ? whyWhenThere : "missing";
  if (named && outsideGameFolder(sjisName)) why = "outside the game folder; treated as missing";
  logWarning("%s%s%s %s (%s): %s; %s", currentPlace.c_str(), currentPlace.empty() ? "" : ": ", kind,
             name.c_str(), found.c_str(), why, instead);
}

// Places nest per thread: the constructor keeps the outer one and the destructor puts it back, so
// these objects must end in reverse order of their creation.
LogPlace::LogPlace(std::string place) : previous_(std::move(currentPlace)) {
  currentPlace = std::move(place);
}

LogPlace::~LogPlace() { currentPlace = std::move(previous_); }

void noteRunning(const char* scriptSjis, int message, const std::string& place) {
  std::string name = forLog(scriptSjis);
  // An unchanged name is left alone, so a report during a later message of the same script still
  // finds it whole.
  if (std::strncmp(runningScript, name.c_str(), sizeof runningScript) != 0) {
    // The first byte goes last, so that a report in between finds no script rather than a mix.
    size_t n = std::min(name.size(), sizeof runningScript - 1);
    runningScript[0] = 0;
    if (n > 1) std::memcpy(runningScript + 1, name.data() + 1, n - 1);
    runningScript[n] = 0;
    if (n > 0) runningScript[0] = name[0];
  }
  runningMessage.store(message);
  logDebug("%s%srunning %s, message %d", place.c_str(), place.empty() ? "" : ": ", runningScript,
           message);
}

void installCrashReport() {
  struct sigaction action {};
  action.sa_sigaction = onFatalSignal;
  // Without SA_NODEFER the signal stays blocked while its handler runs, so the raise in
  // onFatalSignal takes effect after the return, under the restored action.
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &action, &previousActions[i]);
  previousTerminate = std::set_terminate(onTerminate);
}

std::string forLog(const char* sjis) { return sjis ? sjisToUtf8(sjis) : std::string(); }

}  // namespace tavrin
