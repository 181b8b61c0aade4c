// Whether a window manager runs on the window's X display (full screen is its work there).
#pragma once

struct SDL_Window;

namespace tavrin {

// True also on displays that are not X (the compositor always manages windows there).
bool hasWindowManager(SDL_Window* window);

}  // namespace tavrin
