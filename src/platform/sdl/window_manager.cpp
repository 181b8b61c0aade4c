// The X window manager check: the root window names a supporting window when one runs.
#include "platform/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace tavrin {

bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
               items == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace tavrin
