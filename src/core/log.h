// The log channel: what did not load, play or save, and why, for whoever looks into it. Lines go
// to standard error; logging never changes what the system does.
#pragma once

#include <string>

namespace tavrin {

// One line each, printf-style.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The Shift-JIS texts of scripts and saves, readable in a UTF-8 log.
std::string forLog(const char* sjis);

}  // namespace tavrin
