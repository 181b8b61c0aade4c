// The sound system's log lines and where they go.
#include "sound/sound_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace tavrin {
namespace {

void toStandardError(const char* line) { std::fprintf(stderr, "sound: %s\n", line); }

std::atomic<SoundLogSink> sink{&toStandardError};

}  // namespace

void setSoundLogSink(SoundLogSink to) { sink.store(to ? to : &toStandardError); }

void soundLog(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  sink.load()(line);
}

}  // namespace tavrin
