// The message shown, handed to the player's own tools in UTF-8: the C key puts it on the
// clipboard; the command line can have every new message put there, or written as one line into
// a file or a named pipe, which never holds up the game.
#include <cstring>
#include <memory>

#include "core/log.h"
#include "game/script/game_scene.h"
#include "platform/line_output.h"
#include "platform/shell_seam.h"
#include "platform/sjis.h"

namespace tavrin {

void GameScene::copyMessage() {
  if (!shownMessage.empty()) services.shell.setClipboardText(sjisToUtf8(shownMessage));
}

void GameScene::sendMessageOut() {
  const std::string& target = services.run.textOut;
  if (target.empty() || shownMessage.empty()) return;
  std::string utf8 = sjisToUtf8(shownMessage);
  if (target == kTextOutClipboard) {
    services.shell.setClipboardText(utf8);
    return;
  }
  std::unique_ptr<LineOutput>& textOut = services.textOut;
  if (!textOut) textOut = std::make_unique<LineOutput>(target);
  LineOutput& out = *textOut;
  LineOutput::Outcome outcome = out.write(utf8);
  if (outcome == LineOutput::Outcome::Written) {
    out.told = false;  // a later stretch of lost lines is told again
    return;
  }
  if (out.told) return;
  out.told = true;
  if (outcome == LineOutput::Outcome::Dropped)
    logWarning(
        "--text-out %s: nobody reads it (or it is full); messages are dropped until it is read",
        target.c_str());
  else
    logWarning("--text-out %s cannot be written (%s); messages are dropped", target.c_str(),
               std::strerror(out.error()));
}

}  // namespace tavrin
