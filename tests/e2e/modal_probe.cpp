// Probe: question boxes from the running frames. Shift+F3 and a click in the left half ask one,
// F2 asks several in a row; every frame where a flag is set or the key state changed is printed,
// and every tenth frame's number.
#include <SDL.h>

#include <atomic>
#include <thread>

#include "input/input_service.h"
#include "probe.h"

// After the system's headers: Xlib's macros (None, Status, ...) would clash with their names.
#include <X11/Xlib.h>

using namespace tavrin;

namespace {

int frame = 0;
int lastState = -1;

DialogAnswer ask(Application& application, const char* text) {
  probe::say("asking %s", text);
  DialogAnswer answer = application.messageBox(text, DialogButtons::YesNo, DialogIcon::Warning);
  probe::say("answered %s %d", text, static_cast<int>(answer));
  return answer;
}

// A request about a window that does not exist, on a connection of its own: X answers with an
// error, which must not end the program.
void provokeXError() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 32;
  XSendEvent(display, 0x3FFFFFF, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  probe::say("provoked");
}

void scene(Application* a) {
  if (!a->display) {
    probe::createServices(*a);
    probe::fillPicture(*a, 0x808080);
    probe::say("ready");
  }
  ++frame;
  const InputService& in = *a->input;
  Platform& p = *a->platform;
  int state = (p.isKeyDown(ModifierKey::Shift) ? 1 : 0) | (p.isKeyDown(ModifierKey::Ctrl) ? 2 : 0) |
              (p.isKeyDown(ModifierKey::Alt) ? 4 : 0) |
              (p.isKeyDown(ModifierKey::LeftButton) ? 8 : 0);
  if (in.click || in.repeatClick || in.skipRequest || in.jumpRequest || state != lastState)
    probe::say("frame=%d click=%d repeat=%d skip=%d jump=%d shift=%d ctrl=%d alt=%d button=%d",
               frame, in.click, in.repeatClick, in.skipRequest, in.jumpRequest, state & 1,
               (state >> 1) & 1, (state >> 2) & 1, (state >> 3) & 1);
  lastState = state;
  if (frame % 10 == 0) probe::say("frame=%d", frame);  // the test counts frames by these
  if (in.jumpRequest) ask(*a, "jump");
  if (in.click && in.mouseX < 320) ask(*a, "click");
  if (in.autoRequest) {
    // Another thread wakes the event loop all the while, as a playing movie does.
    std::atomic<bool> asking{true};
    std::thread waker([&] {
      while (asking) {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        SDL_Delay(1);
      }
    });
    for (int i = 0; i < 8; ++i) ask(*a, "loop");
    asking = false;
    waker.join();
    provokeXError();
  }
  if (in.optionRequest) probe::quit(*a);
}

}  // namespace

int main() { return probe::run(scene); }
