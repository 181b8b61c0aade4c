// The log channel: what did not load, play or save, and why, for whoever looks into it.
// Lines go to standard error unless a file is named; any thread may write. Logging never changes
// what the system does.
#pragma once

#include <string>

namespace tavrin {

enum class LogLevel : int { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// Lines above this level are dropped; warning until set.
void setLogLevel(LogLevel level);
LogLevel logLevel();
bool logEnabled(LogLevel level);

// Appends to the file from now on (created when missing); false, and standard error kept, when
// it cannot be opened. The file is named as on the command line: a UTF-8 path.
bool logToFile(const std::string& path);
void logToStandardError();

// One line each, printf-style; nothing is formatted for a level that is dropped.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A file the game named that could not be used, as a warning: the name as the game gave it, the
// path it was looked for at, why (missing when nothing is there, outside the game folder when it
// lies there, else whyWhenThere), and what is done instead. The place in the script's source that
// named it comes first when one is known.
void logFileProblem(const char* kind, const char* sjisName, const char* whyWhenThere,
                    const char* instead);

// While it lives, lines about files written on this thread start with the place in a script's
// source that the game is running ("src/001.tvs:14:7"); an empty place adds nothing.
class LogPlace {
 public:
  explicit LogPlace(std::string place);
  ~LogPlace();
  LogPlace(const LogPlace&) = delete;
  LogPlace& operator=(const LogPlace&) = delete;

 private:
  std::string previous_;
};

// The script and message the game runs, kept for the report of a crash; a debug line too, which
// starts with the message's place in the script's source when one is given.
void noteRunning(const char* scriptSjis, int message, const std::string& place = {});

// From now on a fatal signal or std::terminate writes one line with what is known (the signal or
// the exception, the last script and message) to the log before the program ends as it would
// have without it.
void installCrashReport();

// The Shift-JIS texts of scripts and saves, readable in a UTF-8 log.
std::string forLog(const char* sjis);

}  // namespace tavrin
