// The game scene's way back: every message shown is kept as the state a save would hold, and
// stepping to one puts that state back and shows the message whole, without typing or effects.
#include <memory>

#include "core/program_control.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/rollback_log.h"
#include "game/script/save_file.h"
#include "graphics/surface.h"

namespace tavrin {
namespace {

// The text record at the read position with its lines joined.
std::string joinedMessage(const ScriptCursor& c) {
  std::string text;
  for (int32_t p = c.pos; p < c.scriptLength; ++p) {
    uint8_t b = c.script[static_cast<size_t>(p)];
    if (b == 0) break;
    if (b != 0x0A) text.push_back(static_cast<char>(b));
  }
  return text;
}

}  // namespace

void GameScene::recordMessage() {
  shownMessage = joinedMessage(cursor);
  sendMessageOut();
  rollback->record(captureScene());
}

bool GameScene::rollBack() { return rollback->current() > 0 && rollTo(rollback->current() - 1); }

bool GameScene::rollForward() { return rollTo(rollback->current() + 1); }

bool GameScene::rollTo(int64_t index) {
  auto saved = std::make_unique<SavedScene>();
  if (!rollback->moveTo(index, *saved)) return false;
  modes.stop();
  choice.closePanel();
  restoreScene(*saved, Restore::Rollback);
  showWholeMessage();
  return true;
}

void GameScene::showWholeMessage() {
  services.program.requestRepaint();
  redraw = 1;
  // A script changed on the disk since may hold no message there: the interpreter goes on.
  if (cursor.atEnd() || cursor.byte() == 0) return;
  shownMessage = joinedMessage(cursor);
  sendMessageOut();
  textWindow->clearText();
  state = Reveal;
  modes.autoDelay = 0;
  while (state != ClickWait) textWindow->revealNext();
  textWindow->column = textWindow->line = textWindow->revealTimer = textWindow->markFrame = 0;
}

}  // namespace tavrin
