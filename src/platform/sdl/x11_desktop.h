// What the desktop around a window says: whether a window manager runs, and its scale factor.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace tavrin {

// True also on displays that are not X (the compositor always manages windows there).
bool hasWindowManager(SDL_Window* window);

// From now on an error X reports about a request is written to the platform log and the program
// goes on; without this, Xlib ends the program at the first one (a request about a window that
// has just gone away is enough).
void keepRunningOnX11Errors();

// From now on the X server's events come along with SDL's own, so that a window another program
// destroys is noticed: SDL does not tell of it, and goes on drawing into a window that is gone.
void hearOfDestroyedWindows();
// Whether the event tells that the window was destroyed by someone else than SDL.
bool destroyedFromOutside(const SDL_Event& event, SDL_Window* window);
// SDL_DestroyWindow for a window that is gone already. SDL hides a window first and, where it
// takes it for mapped (a question the server cannot answer about a window it no longer has),
// waits for the server to tell that it was unmapped, which it never will again: the message is
// put in the queue beforehand, where that wait finds it, and a queue SDL reads without waiting
// drops it as being for no window of its own. The server's errors about the requests SDL makes
// on the window are then taken in at once, while this program's handler is the one installed:
// SDL puts Xlib's own back as it ends, which would end the program at one still on its way.
void destroyGoneWindow(SDL_Window* window);

// Where the window's contents start on the screen, asked of the X server where there is one: SDL
// misses a move to the screen's corner, which then stays where it was for SDL.
void windowOrigin(SDL_Window* window, int& x, int& y);

// The desktop's whole scale factor for the window's screen (2 on a doubled desktop), at least 1.
int desktopScale(SDL_Window* window);

}  // namespace tavrin
