// The program entry: the command line, the desktop backend, and the game's scenes on the
// application.
#include <iostream>

#include "app/main_loop.h"
#include "app/program_options.h"
#include "game/scenes.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  tavrin::ProgramOptions options;
  if (auto end = tavrin::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *end;
  tavrin::DisplayOptions display;
  display.scale = options.scale;
  display.filter = tavrin::scaleFilterNamed(options.filter).value_or(display.filter);
  tavrin::SdlPlatform platform(display);
  return tavrin::runProgram(platform, tavrin::gameHooks(), options);
}
