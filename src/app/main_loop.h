// The top of the program: the main window's procedure, the main loop and the program entry after
// the backend is chosen.
#pragma once

#include <cstdint>

#include "core/application.h"
#include "platform/platform.h"

namespace tavrin {

// Handles one message of the main window; returns the message's result.
int64_t windowProc(Application& application, const PlatformMessage& message);

// Handles every queued message, then runs one frame while active (or waits for a message while
// inactive). Returns false once the quit message was removed; its exit code is in exitCode.
bool runOnce(Application& application);

// Application, frame rate, task list, instance check, window, loop, teardown; the game's hooks
// name the first scene. Returns the exit code.
int runProgram(Platform& platform, GameHooks game);

}  // namespace tavrin
