// The log channel on standard error, one whole line per call.
#include "core/log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/sjis.h"

namespace tavrin {
namespace {

void logLine(const char* level, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  std::fprintf(stderr, "tavrin: %s: %s\n", level, text);
}

}  // namespace

void logError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logLine("error", format, args);
  va_end(args);
}

void logWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logLine("warning", format, args);
  va_end(args);
}

void logInfo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logLine("info", format, args);
  va_end(args);
}

std::string forLog(const char* sjis) { return sjis ? sjisToUtf8(sjis) : std::string(); }

}  // namespace tavrin
