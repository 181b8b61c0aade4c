// The main loop: messages first, then one frame while active; and the program's whole life.
#include "app/main_loop.h"

#include "core/task.h"
#include "resources/texts.h"

namespace tavrin {

bool runOnce(Application& a) {
  PlatformMessage m;
  while (a.platform->peekMessage(m)) {
    if (m.type == MessageType::Quit) {
      a.exitCode = static_cast<int>(m.wParam);
      return false;
    }
    windowProc(a, m);
  }
  if (a.active == 1) {
    a.tickScene();
    TaskList::runUpdates();
    a.waitFrame();
  } else {
    a.platform->waitMessage();
  }
  return true;
}

int runProgram(Platform& platform, GameHooks game) {
  auto* application = new Application(&platform, text::kProductTitle, 640, 480, game);
  application->setFrameRate(60);
  TaskList::init(application);
  int code = 0;
  if (!application->activateOtherInstance()) {
    if (application->createMainWindow(text::kProductTitle)) {
      while (runOnce(*application)) {
      }
      code = application->exitCode;
    } else {
      code = 1;  // no window is a failure, not a normal end
    }
  }
  TaskList::destroyAll();
  delete application;
  app = nullptr;
  return code;
}

}  // namespace tavrin
