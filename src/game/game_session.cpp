// The session's look-ups: what is there and not marked for destruction.
#include "game/game_session.h"

#include "game/menus/title_screen.h"
#include "game/script/game_scene.h"

namespace tavrin {

GameScene* GameSession::runningGame() const { return game && !game->killed() ? game : nullptr; }

TitleScreen* GameSession::title() const {
  return titleScreen && !titleScreen->killed() ? titleScreen : nullptr;
}

}  // namespace tavrin
