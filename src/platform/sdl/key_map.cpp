// The tables from SDL key codes and controller buttons to virtual-key numbers.
#include "platform/sdl/key_map.h"

#include <SDL.h>

#include "platform/window_seam.h"

namespace tavrin {

// Turns SDL key codes and controller buttons into virtual-key numbers by plain lookup, with no
// state kept. Runs of consecutive codes are handled by arithmetic first, and the switch takes the
// single keys. The left and right variants of a modifier, and the three return keys, fold into one
// number, so a caller cannot tell them apart; 0 stands for no match.
int virtualKeyForKeycode(int32_t key) {
  // SDL codes letters as lower-case ASCII while virtual keys use the capitals: 'c' gives 'A' + 2,
  // which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);  // numeric pad
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    // Keypad 0 cannot join the range above, because SDL numbers it after keypad 9 while its
    // virtual key comes just before that of keypad 1.
    case SDLK_KP_0: return 0x60;
    default: return 0;
  }
}

// Y and the left shoulder share one key, so the mapping cannot be reversed.
int virtualKeyForControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return vk::Return;
    case SDL_CONTROLLER_BUTTON_B: return vk::Escape;
    case SDL_CONTROLLER_BUTTON_X: return vk::Back;   // the other cancel key: hides the text window
    case SDL_CONTROLLER_BUTTON_Y: return vk::Prior;  // the backlog
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return vk::Prior;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return vk::Next;
    case SDL_CONTROLLER_BUTTON_START: return vk::F8;
    case SDL_CONTROLLER_BUTTON_BACK: return vk::F6;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return vk::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return vk::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return vk::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return vk::Down;
    default: return 0;
  }
}

}  // namespace tavrin
