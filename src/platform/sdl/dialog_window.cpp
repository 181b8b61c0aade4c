// The message box's own window and its modal loop; the main window goes on showing its picture.
#include <SDL.h>

#include <algorithm>

#include "platform/platform_log.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/message_dialog.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11_desktop.h"
#include "platform/sjis.h"

namespace tavrin {

namespace {

// The dialog's window, renderer and the texture its contents go to.
struct DialogWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool gone = false;  // destroyed by another program
  ~DialogWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window && gone)
      destroyGoneWindow(window);
    else if (window)
      SDL_DestroyWindow(window);
  }
};

// The next event within about 15 ms. SDL's own wait is not used for a box: while it waits, SDL
// makes the newest window, the box, the target of the wake-up messages other threads send (a
// playing movie does), and one still on its way when the box goes away names a window that no
// longer exists.
bool pollForAWhile(SDL_Event& e) {
  for (int waited = 0;; waited += 5) {
    if (SDL_PollEvent(&e)) return true;
    if (waited >= 15) return false;
    SDL_Delay(5);
  }
}

}  // namespace

DialogAnswer SdlPlatform::messageBox(const std::string& textSjis, const std::string& captionSjis,
                                     DialogButtons buttons, DialogIcon icon,
                                     const std::string& detailSjis) {
  if (!initVideo()) return DialogAnswer::NotShown;
  MessageDialog dialog(detailSjis.empty() ? textSjis : textSjis + "\n" + detailSjis, buttons, icon);
  DialogWindow d;
  std::string caption = sjisToUtf8(captionSjis);
  d.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              dialog.width(), dialog.height(),
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  int scale = window_ ? dialogScale_ : d.window ? chooseScale(d.window) : 1;
  if (d.window) {
    // The renderer first: making one may make the window anew where it was first placed.
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    int w = dialog.width() * scale, h = dialog.height() * scale;
    SDL_SetWindowSize(d.window, w, h);
    // Over the middle of the main window; before it exists, over the middle of the screen.
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (window_) {
      windowOrigin(window_, mx, my);
      SDL_GetWindowSize(window_, &mw, &mh);
    } else {
      SDL_Rect screen{0, 0, w, h};
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(d.window), 0), &screen);
      mx = screen.x;
      my = screen.y;
      mw = screen.w;
      mh = screen.h;
    }
    SDL_SetWindowPosition(d.window, mx + (mw - w) / 2, my + (mh - h) / 2);
  }
  if (d.renderer)
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  dialog.width(), dialog.height());
  if (!d.texture) return DialogAnswer::NotShown;
  if (window_) SDL_SetWindowModalFor(d.window, window_);
  uint32_t id = SDL_GetWindowID(d.window);

  std::vector<uint32_t> pixels(static_cast<size_t>(dialog.width()) * static_cast<size_t>(dialog.height()));
  auto show = [&] {
    Canvas canvas{pixels.data(), dialog.width(), dialog.height(), false};
    dialog.draw(text(), canvas);
    SDL_UpdateTexture(d.texture, nullptr, pixels.data(), dialog.width() * 4);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    SDL_RenderPresent(d.renderer);
  };
  auto toDialog = [&](int wx, int wy, int& dx, int& dy) {
    dx = wx / scale;
    dy = wy / scale;
  };

  dialogWindow_ = d.window;
  SDL_ShowWindow(d.window);
  SDL_RaiseWindow(d.window);
  SDL_SetWindowInputFocus(d.window);
  show();
  // Modal: only this window answers input; the main window just repaints and plays its movie. A
  // close request for the main window is kept for when the box is done.
  bool closeRequested = false;
  while (!dialog.answered()) {
    // Asked to end: the box goes as Esc would, and the main loop ends the program.
    if (endAsked()) {
      dialog.dismiss();
      break;
    }
    SDL_Event e;
    std::vector<ControllerInput::Key> keys;
    controllerRepeats(keys);
    if (!pollForAWhile(e)) e.type = SDL_FIRSTEVENT;
    if (controllerEvent(e, keys)) e.type = SDL_FIRSTEVENT;
    int dx = 0, dy = 0;
    bool redraw = false;
    // The D-pad and the stick move among the buttons, A presses, B is Esc.
    for (const auto& k : keys)
      if (k.down && !dialog.answered()) {
        dialog.key(k.key);
        redraw = true;
      }
    switch (e.type) {
      case SDL_SYSWMEVENT:
        // Nobody can answer a box that is gone: it counts as closed without an answer, as Esc
        // would close it, and the game goes on.
        if (destroyedFromOutside(e, d.window)) {
          PlatformLog::write(PlatformLog::Level::Warning,
                             "a box was destroyed by another program: it counts as closed");
          d.gone = true;
          dialog.dismiss();
        }
        translate(e);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == id) {
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) dialog.dismiss();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          render();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == windowId_) {
          closeRequested = true;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.windowID == id || e.key.windowID == windowId_) {
          dialog.key(keyForKeycode(e.key.keysym.sym));
          redraw = true;
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.windowID == id) {
          toDialog(e.motion.x, e.motion.y, dx, dy);
          redraw = dialog.mouseMove(dx, dy);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
          toDialog(e.button.x, e.button.y, dx, dy);
          if (e.type == SDL_MOUSEBUTTONDOWN)
            dialog.mouseDown(dx, dy);
          else
            dialog.mouseUp(dx, dy);
          redraw = true;
        }
        break;
      default:
        break;
    }
    serviceBackground();
    if (redraw && !dialog.answered()) show();
  }
  dialogWindow_ = nullptr;
  if (!d.gone) SDL_HideWindow(d.window);
  if (window_) {
    // The focus goes back to the main window; the application never stopped being active.
    raise();
    reconcileInput();
    if (closeRequested) push(CloseEvent{});
  }
  return dialog.answer();
}

}  // namespace tavrin
