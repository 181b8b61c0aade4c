// The log captured into a temporary file.
#include "support/log_capture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/scratch.h"

namespace tavrin::testing {

LogCapture::LogCapture(LogLevel level) : previous_(logLevel()) {
  std::string name = scratchPath("log-XXXXXX");
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  file_ = name;
  if (!logToFile(file_)) throw std::runtime_error("the log does not open " + file_);
  setLogLevel(level);
}

LogCapture::~LogCapture() {
  logToStandardError();
  setLogLevel(previous_);
  std::remove(file_.c_str());
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  std::ifstream in(file_);
  for (std::string line; std::getline(in, line);) {
    // "tavrin HH:MM:SS.mmm level: text"
    size_t time = line.find(' ');
    // Cuts after the second space, so "tavrin 12:00:00.000 warning: text" gives "warning: text".
    // With a single space the second find returns npos, npos + 1 is 0, and the whole line is kept.
    out.push_back(time == std::string::npos ? line : line.substr(line.find(' ', time + 1) + 1));
  }
  return out;
}

bool LogCapture::has(const std::vector<std::string>& parts) const {
  for (const std::string& line : lines()) {
    bool all = true;
    for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace tavrin::testing
