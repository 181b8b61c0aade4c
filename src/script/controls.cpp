// The player's controls over the running game: the modes and whether skipping is in force.
#include "app/application.h"
#include "input/input_service.h"
#include "script/game_scene.h"

namespace tavrin {

void GameScene::controls() {
  InputService& input = *app->input;
  bool read = isRead();
  bool readOnly = app->system.skipReadOnly == 1;
  if (skipMode == 1 && (input.click || input.cancel || (!read && readOnly))) skipMode = 0;
  if (autoMode == 1 && (input.click || input.cancel)) autoMode = 0;
  if (app->isCtrlDown() || skipMode == 1) skipping = readOnly ? (read ? 1 : 0) : 1;
}

}  // namespace tavrin
