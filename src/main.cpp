// The program entry: the desktop backend and the application.
#include "app/application.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  tavrin::SdlPlatform platform;
  return tavrin::runProgram(platform);
}
