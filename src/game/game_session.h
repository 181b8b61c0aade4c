// What the game keeps across its scenes: the title screen while it shows and the running game.
#pragma once

namespace tavrin {

class GameScene;
class TitleScreen;

// Whoever runs the program holds it for the whole run (the program entry, a test's harness) and
// hands it to the application with the game's hooks; the scene functions and the tasks that
// stand for a scene find each other through it. The title screen and the game scene enter
// themselves when they are made and leave when they go.
class GameSession {
 public:
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The game scene of the running game, or null; one marked for destruction is none.
  GameScene* runningGame() const;
  // The title screen, or null; one marked for destruction is none.
  TitleScreen* title() const;

  GameScene* game = nullptr;
  TitleScreen* titleScreen = nullptr;
};

}  // namespace tavrin
