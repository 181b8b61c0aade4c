// The platform's problem lines: the program's name and the line on standard error, or the sink.
#include "platform/platform_log.h"

#include <cstdio>
#include <string>

namespace tavrin {
namespace {

PlatformLog::Sink& sink() {
  static PlatformLog::Sink s;
  return s;
}

}  // namespace

void PlatformLog::write(Level level, std::string_view line) {
  if (sink()) {
    sink()(level, line);
    return;
  }
  if (level == Level::Info) return;
  std::string out = "tavrin: ";
  out.append(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void PlatformLog::redirect(Sink s) { sink() = std::move(s); }

}  // namespace tavrin
