// Where the command line asks a new game to start: a script and a message of it, named by the
// script's number or by a line of the script's source.
#pragma once

#include <cstdint>
#include <string>

#include "app/program_options.h"

namespace tavrin {

struct StartPoint {
  std::string script;  // Shift-JIS path from the game folder, "Dat/Scr/001.dat"
  int32_t message = 0;
};

// For --script and --message, or --at; run in the game folder. The FILE of --at is looked for
// from shellFolder (where the program was started) first, then from the game folder. False, with
// the reason, when the script is not a whole script file, has no such message, or no line table
// that belongs to the script and its source as they are now leads from the line to a message.
bool findStartPoint(const ProgramOptions& options, const std::string& shellFolder, StartPoint& out,
                    std::string& error);

}  // namespace tavrin
