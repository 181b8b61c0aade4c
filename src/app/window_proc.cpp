// The main window's procedure: paint, close (asked, or from outside), activation, keys (F12 takes
// a screenshot), commands, mouse and wheel.
#include <variant>

#include "app/main_loop.h"
#include "app/screenshot.h"
#include "core/log.h"
#include "graphics/display_service.h"
#include "input/input_service.h"

namespace tavrin {
namespace {

// The procedure's table: one row for each event of the main window. "If input" means while the
// input service exists (the boot scene makes it); before, those events do nothing.
struct WindowProcedure {
  Application& a;
  const WindowMessage& message;
  Platform* platform = a.platform;
  DisplayService* display = a.display;
  InputService* input = a.input;

  int64_t operator()(const CreateEvent&) const { return 0; }

  int64_t operator()(const DestroyEvent&) const {
    platform->postQuit(0);
    return 0;
  }

  int64_t operator()(const PaintEvent&) const {
    if (display)
      display->paintWindow();
    else
      platform->validate();
    return 0;
  }

  int64_t operator()(const CloseEvent&) const {
    a.confirmClose();
    return 0;
  }

  int64_t operator()(const TerminateEvent& e) const {
    if (e.signal != 0)
      logInfo("signal %d: ending as asked, without a question", e.signal);
    else
      logInfo("the window is gone: ending without a question");
    a.closeWithoutAsking();
    return 0;
  }

  int64_t operator()(const ActivateEvent& e) const {
    if (e.active) {
      a.active = 1;
      if (display) display->resumeFullScreen();
    } else {
      // While the game maker edits beside it, a watched game goes on, so a change shows at once.
      if (!a.run.watch) a.active = 0;
      if (display) display->suspendFullScreen();
    }
    return 0;
  }

  int64_t operator()(const KeyEvent& e) const {
    if (e.action == KeyEvent::Action::Up) {
      platform->defaultWindowProc(message);  // only the key state, which the backend keeps
      return 0;
    }
    if (e.systemKey()) {
      // Alt+Enter; the other system keys are the window's own (Alt+F4, a menu's letter).
      if (e.key == Key::Return) {
        if (display) display->toggleFullScreen();
        return 0;
      }
      platform->defaultWindowProc(message);
      return 0;
    }
    // F12 is the program's own key, never the game's.
    if (e.key == Key::F12) {
      takeScreenshot(a);
      return 0;
    }
    if (input) input->onKeyDown(e.key);
    return 0;
  }

  int64_t operator()(const CommandEvent& e) const {
    if (input) input->onCommand(e.id);
    return 0;
  }

  int64_t operator()(const SystemCommandEvent& e) const {
    switch (e.command) {
      case SystemCommand::Maximize:
      case SystemCommand::MaximizeByCaption:
        if (display) {
          platform->restoreWindow();
          display->enterFullScreen();
        }
        return 0;
      case SystemCommand::ScreenSave:
        return 1;  // the screen saver does not start
    }
    return 0;
  }

  int64_t operator()(const MouseEvent& e) const {
    switch (e.action) {
      case MouseEvent::Action::Move:
        if (input) {
          input->prevMouseX = input->mouseX;
          input->prevMouseY = input->mouseY;
          input->mouseX = static_cast<int16_t>(e.x);
          input->mouseY = static_cast<int16_t>(e.y);
        }
        return 0;
      case MouseEvent::Action::Press:
        // The left button is polled by the input service, never taken from here.
        if (e.button == MouseButton::Right) {
          if (input) input->cancel = 1;
          return 0;
        }
        break;
      case MouseEvent::Action::Wheel:
        if (input) {
          input->onWheel(e.wheel);
          return 0;
        }
        break;
      case MouseEvent::Action::Release:
        break;
    }
    platform->defaultWindowProc(message);
    return 0;
  }

  int64_t operator()(const QuitEvent&) const {
    platform->defaultWindowProc(message);
    return 0;
  }
};

}  // namespace

int64_t windowProc(Application& a, const WindowMessage& m) {
  return std::visit(WindowProcedure{a, m}, m);
}

}  // namespace tavrin
