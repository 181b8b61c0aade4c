// What the probe programs share: the real application on the desktop backend with a scene of
// the probe's own, the services as the boot scene makes them, and a way to end.
#pragma once

#include <cstdint>

#include "core/application.h"
#include "platform/sdl/sdl_platform.h"

namespace tavrin::probe {

// Runs the program as its entry does, but starting with the given scene. Returns the exit code.
int run(SceneFunction scene, const DisplayOptions& options = {});
// The display service "表示系API" and the input service "入力系API", stored in the application.
void createServices(Application& application);
// Fills the back buffer with one colour (0x00RRGGBB) and asks for a paint.
void fillPicture(Application& application, uint32_t rgb);
// Destroys the main window, which ends the main loop with exit code 0.
void quit(Application& application);
// printf to standard output, flushed at once so that the test sees it.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavrin::probe
