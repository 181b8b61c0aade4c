// Lines for the player's own tools (dictionaries, readers): appended to a file or written into a
// named pipe, never waiting. While nobody reads the pipe, or it is full, lines are dropped.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

class LineOutput {
 public:
  enum class Outcome { Written, Dropped, Failed };

  // A UTF-8 path; the file is opened (made when missing) at the first line. A pipe whose reader
  // went away no longer ends the program.
  explicit LineOutput(std::string hostPath);
  ~LineOutput();
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // One line, its newline added. Dropped: a pipe without a reader or without room (the next
  // line tries again); Failed: the file cannot be written, errno in error().
  Outcome write(std::string_view line);
  int error() const { return error_; }
  const std::string& path() const { return path_; }

  // For whoever tells the player: whether the lines going astray have been told since the last
  // one that arrived.
  bool told = false;

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace tavrin
