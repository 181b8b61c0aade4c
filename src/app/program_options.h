// The command line: what a run of the program is asked to do, and reading it from argv.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace tavrin {

// The program's exit codes beside 0.
inline constexpr int kExitNoGame = 1;       // the folder holds no game; a fatal error
inline constexpr int kExitCommandLine = 2;  // an unknown option or a bad value

// One field per option; an option that is not given leaves its field as it is here, which is
// how the program runs without any.
struct ProgramOptions {
  std::string gameFolder;          // GAME_FOLDER; empty: the working directory
  std::string saveFolder;          // --save-dir; empty: chosen (see core/save_folder.h)
  std::optional<bool> fullScreen;  // --fullscreen / --window; none: the system file's
  int scale = 0;                   // --scale 1–8; 0: as large as fits
  std::string filter = "sharp";    // --filter nearest|sharp|linear
  int verbosity = 0;               // each -v: one log level more than warning
  std::string logFile;             // --log; empty: standard error
  std::string language;            // --lang; empty: from the environment
  bool continueGame = false;       // --continue: the autosave at once, without asking
  std::string textOut;             // --text-out clipboard|FILE; empty: nowhere
  int startScript = -1;            // --script 0–999; −1: the title, as always
  int startMessage = 0;            // --message, with --script
  std::string startAt;             // --at FILE:LINE; empty: none
  bool watch = false;              // --watch
};

// Reads argv into options. --help and --version print to out; an unknown option or a bad value
// prints one line naming it and a hint to err. Returns the exit code to end with at once (0 after
// --help or --version, 2 for a mistake), or nothing when the program is to run.
std::optional<int> parseCommandLine(int argc, const char* const* argv, ProgramOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace tavrin
