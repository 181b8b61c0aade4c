// The movie fixture: ffmpeg's test picture and tone, written into a folder of its own and read back.
#include "support/movie_fixtures.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/scratch.h"

// Runs ffmpeg as a child process, reads the file it wrote, deletes the folder and keeps the bytes
// for the rest of the program.
extern char** environ;

namespace tavrin::testing {

std::vector<uint8_t> mpegMovie(int width, int height, double seconds) {
  std::string folder = scratchPath("movie");
  std::filesystem::create_directories(folder);
  std::string out = folder + "/movie.mpg";
  const std::string length = std::to_string(seconds);
  const std::string picture = "testsrc=size=" + std::to_string(width) + "x" +
                              std::to_string(height) + ":rate=25:duration=" + length;
  const std::string tone = "sine=frequency=440:duration=" + length;
  const char* argv[] = {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", picture.c_str(),
                        "-f", "lavfi", "-i", tone.c_str(), "-c:v", "mpeg1video", "-c:a", "mp2",
                        "-f", "mpeg", out.c_str(), nullptr};
  pid_t pid;
  std::vector<uint8_t> result;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result = Harness::readFile(out);
  }
  std::filesystem::remove_all(folder);
  return result;
}

const std::vector<uint8_t>& mpegMovie() {
  static const std::vector<uint8_t> bytes = mpegMovie(160, 120, 1);
  return bytes;
}

}  // namespace tavrin::testing
