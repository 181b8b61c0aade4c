// Keys and controller buttons of SDL as the virtual-key numbers the window procedure expects.
#pragma once

#include <cstdint>

namespace tavrin {

// The virtual-key number of an SDL key code (the layout's meaning of the key), or 0 for a key
// the system has no number for.
int virtualKeyForKeycode(int32_t sdlKeycode);

// The key a game-controller button stands for, or 0 when the button means nothing.
int virtualKeyForControllerButton(int sdlControllerButton);

}  // namespace tavrin
