// The program entry: the command line, the desktop backend, and the game's scenes on the
// application.
#include <malloc.h>

#include <iostream>

#include "app/main_loop.h"
#include "app/program_options.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  // Before any thread starts: one allocator arena for every thread. Without a bound the
  // allocator gives threads arenas of their own, up to eight for each core, and a movie's
  // decoding threads leave tens of megabytes in them after it ends. The game allocates on its
  // main thread; the others take little, mostly from their own per-thread caches.
  mallopt(M_ARENA_MAX, 1);
  tavrin::ProgramOptions options;
  if (auto end = tavrin::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *end;
  tavrin::DisplayOptions display;
  display.scale = options.scale;
  display.filter = tavrin::scaleFilterNamed(options.filter).value_or(display.filter);
  tavrin::SdlPlatform platform(display);
  tavrin::GameSession session;
  return tavrin::runProgram(platform, tavrin::gameHooks(session), options);
}
