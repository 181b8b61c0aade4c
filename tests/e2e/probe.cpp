// The probes' program entry: the application, the frame rate, the task list, the window, the loop.
#include "probe.h"

#include <cstdarg>
#include <cstdio>

#include "app/main_loop.h"
#include "core/task.h"
#include "game/game_session.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/sdl/sdl_platform.h"
#include "resources/texts.h"

namespace tavrin::probe {

int run(SceneFunction scene, const DisplayOptions& options) {
  SdlPlatform platform(options);
  GameSession session;  // for a probe that builds a game
  GameHooks hooks;
  hooks.session = &session;
  auto* application = new Application(&platform, text::kProductTitle, 640, 480, hooks);
  application->setFrameRate(60);
  TaskList::init();
  application->scene = scene;
  int code = 1;
  if (application->createMainWindow(text::kProductTitle)) {
    while (runOnce(*application)) {
    }
    code = application->exitCode;
  }
  TaskList::destroyAll();
  delete application;
  return code;
}

void createServices(Application& application) {
  startDisplayService(application);
  startInputService(application);
}

void fillPicture(Application& application, uint32_t rgb) {
  application.display->backBuffer->Fill(0xFF000000u | rgb);
  application.requestRepaint();
}

void quit(Application& application) { application.platform->destroyMainWindow(); }

void say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::putchar('\n');
  std::fflush(stdout);
}

}  // namespace tavrin::probe
