// The top of the program: the main window's procedure, the main loop and the program entry after
// the backend is chosen.
#pragma once

#include <cstdint>

#include "app/program_options.h"
#include "core/application.h"
#include "platform/platform.h"

namespace tavrin {

// Handles one event of the main window; returns the event's result.
int64_t windowProc(Application& application, const WindowMessage& message);

// Handles every queued message, then runs one frame while active (or waits for a message while
// inactive). Returns false once the quit message was removed; its exit code is in exitCode.
bool runOnce(Application& application);

// Application, frame rate, task list, instance check, window, loop, teardown; the game's hooks
// name the first scene. Runs in the working directory with the saves in its Sav/. Returns the
// exit code.
int runProgram(Platform& platform, GameHooks game);

// The same as the command line asks: the log, the language of the program's texts, the game
// folder (refused with a box, a line on standard error and exit code 1 when it holds no game),
// the save folder (a running copy's is not shared: a line on standard error, nothing read or
// written, exit code 0) and the display mode of this run.
int runProgram(Platform& platform, GameHooks game, const ProgramOptions& options);

}  // namespace tavrin
