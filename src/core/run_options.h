// What the command line asked of a run besides the game itself.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// What the command line asked of this run, besides the game itself: to carry on from the
// autosave at once, where every message goes for the player's own tools (the clipboard, a file or
// named pipe by its absolute path, or nowhere), a new game that starts at a message of a script
// instead of the title, and a reload of the scene whenever its files change.
inline constexpr char kTextOutClipboard[] = "clipboard";
struct RunOptions {
  bool continueGame = false;
  std::string textOut;
  std::string startScript;  // Shift-JIS path of the script; empty: the title, as always
  int32_t startMessage = 0;
  bool watch = false;
};

}  // namespace tavrin
