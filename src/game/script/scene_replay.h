// The scene a save would hold further on in a script, worked out from the script's records
// without playing them: for starting a game at a message, and for reloading the scene.
#pragma once

#include <cstdint>
#include <span>

#include "game/script/save_file.h"

namespace tavrin {

// Where the running script was entered, with the scene as it stood there: at the start of the
// script (a new game, a jump, a choice) or at one of its messages (a loaded game).
struct SceneEntry {
  SavedScene scene;
  bool atStart = false;
};

// Where in the body the records are that named the scene's files, for the lines a missing one
// logs: body offsets, −1 for one that came with the entry.
struct SceneOrigins {
  int32_t background = -1;
  int32_t music = -1;
  int32_t characters[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The scene at message `to` of the script body, from the entry: the commands between the entry
// and that message change it as playing them with skipping in force does (the background, the
// characters, the snow, the music, the story date); sounds, voices, movies and effects leave
// nothing behind, and jumps, choices and the return to the title are passed over. A negative `to`
// (a game stopped at a choice at the head of the script) stops at the first choice. The message
// index becomes `to`. False when the body has no such message; the scene is then as far as the
// body goes. The origins, when asked for, tell which records named its files.
bool replayToMessage(std::span<const uint8_t> body, const SceneEntry& entry, int32_t to,
                     SavedScene& out, SceneOrigins* origins = nullptr);

}  // namespace tavrin
