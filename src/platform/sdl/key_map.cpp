// The tables from SDL key codes and controller buttons to the window seam's keys.
#include "platform/sdl/key_map.h"

#include <SDL.h>

namespace tavrin {

Key keyForKeycode(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return characterKey(static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return characterKey(static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return functionKey(1 + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return numPadKey(1 + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_BACKSPACE:
      return Key::Back;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::Menu;
    case SDLK_PAUSE:
      return Key::Pause;
    case SDLK_CAPSLOCK:
      return Key::CapsLock;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_PAGEUP:
      return Key::Prior;
    case SDLK_PAGEDOWN:
      return Key::Next;
    case SDLK_END:
      return Key::End;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_UP:
      return Key::Up;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_KP_0:
      return Key::NumPad0;
    default:
      return Key::None;
  }
}

Key keyForControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Return;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::Back;  // the other cancel key: hides the text window
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::Prior;  // the backlog
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::Prior;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::Next;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::F8;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::F6;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

}  // namespace tavrin
