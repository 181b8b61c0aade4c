// The X desktop's conventions: the window manager's check window, GDK_SCALE, Xft.dpi and the
// screen's physical size, SDL's display DPI elsewhere; and windows destroyed by other programs.
#include "platform/sdl/x11_desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform_log.h"

namespace tavrin {
namespace {

// Null stands for a missing window, a failed query and a display that is not X alike, so callers
// need one test before any Xlib call.
Display* x11Display(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it has to be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int scaleForDpi(double dpi) {
  // Written as a negation so that NaN ends here too, not only zero and negative values.
  if (!(dpi > 0)) return 1;
  // The 0.05 lets a density just short of a whole step count as that step: 188 dpi gives 1.96 +
  // 0.05 and so 2, while 144 dpi gives 1.55 and stays at 1.
  int scale = static_cast<int>(std::floor(dpi / 96.0 + 0.05));
  return scale < 1 ? 1 : scale > 4 ? 4 : scale;
}

int reportX11Error(Display* display, XErrorEvent* error) {
  char what[160] = "", request[80] = "", number[16];
  XGetErrorText(display, error->error_code, what, sizeof what);
  std::snprintf(number, sizeof number, "%d", error->request_code);
  // The request's number is both the key and the fallback text, so a request without an entry is
  // logged by its number.
  XGetErrorDatabaseText(display, "XRequest", number, number, request, sizeof request);
  char line[320];
  std::snprintf(line, sizeof line, "X error ignored: %s in %s (resource 0x%lx)", what, request,
                error->resourceid);
  PlatformLog::write(PlatformLog::Level::Warning, line);
  return 0;
}

}  // namespace

void keepRunningOnX11Errors() { XSetErrorHandler(reportX11Error); }

void hearOfDestroyedWindows() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool destroyedFromOutside(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || !window ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      x.xdestroywindow.window != info.info.x11.window)
    return false;
  return true;
}

void destroyGoneWindow(SDL_Window* window) {
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_DestroyWindow(window);
    return;
  }
  Display* display = info.info.x11.display;
  XEvent unmapped{};
  unmapped.type = UnmapNotify;
  unmapped.xunmap.display = display;
  unmapped.xunmap.event = info.info.x11.window;
  unmapped.xunmap.window = info.info.x11.window;
  XPutBackEvent(display, &unmapped);
  SDL_DestroyWindow(window);
  XSync(display, False);
}

bool hasWindowManager(SDL_Window* window) {
  Display* display = x11Display(window);
  if (!display) return true;
  // True asks only for an atom that exists already; None means that nobody on this server has ever
  // named the property.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A property of another type also returns Success, but with no items, hence the count.
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
               items == 1;
  if (data) XFree(data);
  return found;
}

void windowOrigin(SDL_Window* window, int& x, int& y) {
  // SDL's answer stands wherever the X query below cannot be made or fails.
  SDL_GetWindowPosition(window, &x, &y);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Window child;
  int rootX = 0, rootY = 0;
  Display* display = info.info.x11.display;
  if (XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &rootX,
                            &rootY, &child)) {
    x = rootX;
    y = rootY;
  }
}

int desktopScale(SDL_Window* window) {
  Display* display = x11Display(window);
  if (!display) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return SDL_GetDisplayDPI(index < 0 ? 0 : index, &ddpi, &hdpi, &vdpi) == 0 ? scaleForDpi(hdpi) : 1;
  }
  // The desktop's own word first, as the toolkits take it.
  if (const char* gdk = std::getenv("GDK_SCALE")) {
    int scale = std::atoi(gdk);
    // Text that is no number reads as 0 and falls through to the resources.
    if (scale >= 1) return scale > 4 ? 4 : scale;
  }
  if (const char* resources = XResourceManagerString(display)) {
    for (const char* line = resources; line && *line;) {
      // Matches only at the start of a line; atof skips the blanks before the value, so 192 gives
      // 2.
      if (std::strncmp(line, "Xft.dpi:", 8) == 0) return scaleForDpi(std::atof(line + 8));
      line = std::strchr(line, '\n');
      if (line) ++line;
    }
  }
  int screen = DefaultScreen(display);
  int millimetres = DisplayWidthMM(display, screen);
  // 25.4 millimetres to the inch: 3840 pixels over 340 mm are about 287 dpi, which gives 3.
  return millimetres > 0 ? scaleForDpi(DisplayWidth(display, screen) * 25.4 / millimetres) : 1;
}

}  // namespace tavrin
