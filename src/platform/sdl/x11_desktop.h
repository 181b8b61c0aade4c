// What the desktop around a window says: whether a window manager runs, and its scale factor.
#pragma once

struct SDL_Window;

namespace tavrin {

// True also on displays that are not X (the compositor always manages windows there).
bool hasWindowManager(SDL_Window* window);

// From now on an error X reports about a request is written to the platform log and the program
// goes on; without this, Xlib ends the program at the first one (a request about a window that
// has just gone away is enough).
void keepRunningOnX11Errors();

// Where the window's contents start on the screen, asked of the X server where there is one: SDL
// misses a move to the screen's corner, which then stays where it was for SDL.
void windowOrigin(SDL_Window* window, int& x, int& y);

// The desktop's whole scale factor for the window's screen (2 on a doubled desktop), at least 1.
int desktopScale(SDL_Window* window);

}  // namespace tavrin
