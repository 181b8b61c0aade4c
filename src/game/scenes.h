// The game's scene functions, the building of a running game and the hooks the game installs in
// the application.
#pragma once

#include "core/application.h"

namespace tavrin {

class GameScene;
struct SavedScene;

// Scene functions.
void bootScene(Application* application);
void titleScene(Application* application);
void titleWaitScene(Application* application);
void newGameScene(Application* application);
void idleScene(Application* application);

// The return-to-title question and what its answers do.
void askReturnToTitle(Application* application);
// The running game into the autosave before the program ends.
void autoSaveBeforeQuit(Application* application);

// The boot scene first, the return-to-title question and the autosave on quitting.
GameHooks gameHooks();

// Builds a running game in place of whatever runs: every task of the scene is destroyed at once,
// then the game scene, its background and its text window are made. With a script the game starts
// at its beginning; with null the game scene holds no script yet, for a saved game to fill in.
GameScene* buildGame(const char* firstScript);
// A game built as buildGame builds it, with the scene of a save checked before put in (none: the
// game stays at its first script), and the idle scene from the next frame on.
void playGame(const char* firstScript, const SavedScene* saved);
// Greys or enables the menu items that only work while a game runs.
void enableGameItems(Application* application, bool enabled);

}  // namespace tavrin
