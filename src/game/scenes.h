// The game's scene functions, the building of a running game and the hooks the game installs in
// the application.
#pragma once

#include <cstdint>

#include "core/application.h"
#include "game/game_services.h"

namespace tavrin {

class DisplayService;
class GameScene;
class GameSession;
struct SavedScene;

// Scene functions.
void bootScene(Application* application);
void titleScene(Application* application);
void titleWaitScene(Application* application);
void newGameScene(Application* application);
void idleScene(Application* application);
// For the game maker: a new game at the script and message the command line names, in place of
// the title; and the running scene built again from its changed files.
void startAtMessageScene(Application* application);
void reloadScene(Application* application);

// The return-to-title question and what its answers do.
void askReturnToTitle(Application* application);
// The running game into the autosave before the program ends.
void autoSaveBeforeQuit(Application* application);

// The boot scene first, the return-to-title question and the autosave on quitting, with the
// session the scenes meet in (held by the caller for the whole run).
GameHooks gameHooks(GameSession& session);

// Builds a running game in place of whatever runs: every task of the scene is destroyed at once,
// then the game scene, its background and its text window are made. With a script the game starts
// at its beginning; with null the game scene holds no script yet, for a saved game to fill in.
// The services are taken by value: the tasks that call it go in the building.
GameScene* buildGame(GameServices services, const char* firstScript);
// A game built as buildGame builds it, with the scene of a save checked before put in (none: the
// game stays at its first script), and the idle scene from the next frame on.
void playGame(GameServices services, const char* firstScript, const SavedScene* saved);
// A new game that starts at a message of a script: the scene there is the one the script's
// commands before it make from a black background with no characters and no music, shown as a
// load shows a saved game.
GameScene* buildGameAt(GameServices services, const char* script, int32_t message);
// The running game built again from its script and pictures as they are now, at the same message
// (the last one, if the script has fewer now): the scene it stood in when it entered the script,
// with the script's commands up to the message, as a load shows a saved game. The game goes on
// as it was when its script cannot be read or has no message. Returns the game that runs.
GameScene* reloadGame(GameScene& game);
// Greys or enables the menu items that only work while a game runs.
void enableGameItems(DisplayService& display, bool enabled);

}  // namespace tavrin
