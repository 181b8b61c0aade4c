// Keys and controller buttons of SDL as the keys of the window seam.
#pragma once

#include <cstdint>

#include "platform/window_seam.h"

namespace tavrin {

// The key of an SDL key code (the layout's meaning of the key), or Key::None for a key the
// system has no use for.
Key keyForKeycode(int32_t sdlKeycode);

// The key a game-controller button stands for, or Key::None when the button means nothing.
Key keyForControllerButton(int sdlControllerButton);

}  // namespace tavrin
