// What the game's tasks are handed when they are made: each keeps the parts it uses.
#pragma once

#include <memory>

#include "core/program_control.h"
#include "core/run_options.h"
#include "core/save_storage.h"
#include "core/system_data.h"

namespace tavrin {

class AudioService;
class DisplayService;
class GameSession;
class InputService;
class LineOutput;
class ShellSeam;

// The program's side (repaints, scenes, boxes, the close and return-to-title questions), the
// save folder's files, the system data, the three services, the shell (web pages and the
// clipboard), what the command line asked of the run, where the messages go for the player's
// tools, and the session the scenes meet in. Nothing here reaches the window, the dialogs or the
// sound device but through a service.
struct GameServices {
  ProgramControl& program;
  SaveStorage& storage;
  SystemData& system;
  DisplayService& display;
  InputService& input;
  AudioService& audio;
  ShellSeam& shell;
  const RunOptions& run;
  std::unique_ptr<LineOutput>& textOut;
  GameSession& session;
};

}  // namespace tavrin
