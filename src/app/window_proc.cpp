// The main window's procedure: paint, close (asked, or from outside), activation, keys (F12 takes
// a screenshot), commands, mouse and wheel.
#include "app/main_loop.h"
#include "app/screenshot.h"
#include "core/log.h"
#include "graphics/display_service.h"
#include "input/input_service.h"

namespace tavrin {

int64_t windowProc(Application& a, const PlatformMessage& m) {
  Platform* platform = a.platform;
  DisplayService* display = a.display;
  InputService* input = a.input;
  switch (m.type) {
    case MessageType::Create:
      return 0;
    case MessageType::Destroy:
      platform->postQuit(0);
      return 0;
    case MessageType::Paint:
      if (display)
        display->paintWindow();
      else
        platform->validate();
      return 0;
    case MessageType::Close:
      a.confirmClose();
      return 0;
    case MessageType::Terminate:
      if (m.wParam != 0)
        logInfo("signal %d: ending as asked, without a question", static_cast<int>(m.wParam));
      else
        logInfo("the window is gone: ending without a question");
      a.closeWithoutAsking();
      return 0;
    case MessageType::Activate:
      if (m.wParam == 1) {
        a.active = 1;
        if (display) display->resumeFullScreen();
      } else {
        // While the game maker edits beside it, a watched game goes on, so a change shows at once.
        if (!a.run.watch) a.active = 0;
        if (display) display->suspendFullScreen();
      }
      return 0;
    case MessageType::KeyDown:
      // F12 is the program's own key, never the game's.
      if (m.wParam == vk::F12) {
        takeScreenshot(a);
        return 0;
      }
      if (input) input->onKeyDown(m.wParam);
      return 0;
    case MessageType::SysKeyDown:
      if (m.wParam == vk::Return) {
        if (display) display->toggleFullScreen();
        return 0;
      }
      platform->defaultWindowProc(m);
      return 0;
    case MessageType::Command:
      if (input) input->onCommand(m.wParam);
      return 0;
    case MessageType::SysCommand:
      if (m.wParam == kSysCommandMaximize || m.wParam == kSysCommandMaximizeCaption) {
        if (display) {
          platform->restoreWindow();
          display->enterFullScreen();
        }
        return 0;
      }
      if (m.wParam == kSysCommandScreenSave) return 1;
      platform->defaultWindowProc(m);
      return 0;
    case MessageType::MouseMove:
      if (input) {
        input->prevMouseX = input->mouseX;
        input->prevMouseY = input->mouseY;
        input->mouseX = static_cast<int16_t>(static_cast<uint16_t>(m.lParam & 0xFFFF));
        input->mouseY = static_cast<int16_t>(static_cast<uint16_t>((m.lParam >> 16) & 0xFFFF));
      }
      return 0;
    case MessageType::RightButtonDown:
      if (input) input->cancel = 1;
      return 0;
    case MessageType::MouseWheel:
      if (input)
        input->onWheel(m.wParam);
      else
        platform->defaultWindowProc(m);
      return 0;
    default:
      platform->defaultWindowProc(m);
      return 0;
  }
}

}  // namespace tavrin
