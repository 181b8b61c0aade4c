// The program entry: the desktop backend, and the game's scenes on the application.
#include "app/main_loop.h"
#include "game/scenes.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  tavrin::SdlPlatform platform;
  return tavrin::runProgram(platform, tavrin::gameHooks());
}
