// The movies' seam: one movie at a time, played over the picture.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

class MovieSeam {
 public:
  virtual ~MovieSeam() = default;

  // Starts playing a movie (UTF-8 path) over the picture; false when it cannot be opened. Only a
  // file inside the game folder opens (game_folder.h).
  virtual bool openMovie(const std::string& utf8Path) = 0;
  // Current and end positions in milliseconds; equal once the movie has ended.
  virtual bool moviePositions(int64_t& position, int64_t& end) = 0;
  virtual void closeMovie() = 0;
};

}  // namespace tavrin
