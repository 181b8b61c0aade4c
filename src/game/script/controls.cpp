// The player's controls over the running game: skip and auto modes, skipping with Ctrl, quick
// save and load, the hidden window, the screens over the game, and the jump to the next choice.
#include "game/menus/option_screen.h"
#include "game/menus/save_load_screen.h"
#include "game/presentation/backlog.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "game/script/script_format.h"
#include "input/input_service.h"
#include "platform/window_seam.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

using enum TextWindow::Icon;

bool iconClicked(const InputService& input, int i) {
  return input.click && input.hitTest(TextWindow::iconArea(i));
}

}  // namespace

void GameScene::controls() {
  InputService& input = services.input;
  PlayModes& m = modes;
  if (input.copyRequest) copyMessage();
  bool read = isRead();
  bool readOnly = services.system.skipReadOnly == 1;
  uint8_t s = 1, a = 1;
  if (m.skipMode == 1 && (input.click || input.cancel || (!read && readOnly))) {
    m.skipMode = 0;
    s = 0;
  }
  if (m.autoMode == 1 && (input.click || input.cancel)) {
    m.autoMode = 0;
    a = 0;
  }
  if (input.isKeyDown(ModifierKey::Ctrl) || m.skipMode == 1)
    m.skipping = readOnly ? (read ? 1 : 0) : 1;
  if (state == EffectWait || state == Hidden) return;

  commands(true);
  if (input.quickSaveRequest || iconClicked(input, QuickSaveIcon)) quickSave();
  if (input.skipRequest || iconClicked(input, SkipIcon)) m.skipMode = s;
  if (input.autoRequest || iconClicked(input, AutoIcon)) m.autoMode = a;
  if (input.jumpRequest) {
    DialogAnswer answer =
        services.program.messageBox(text::kAskJumpToChoice, DialogButtons::YesNo, DialogIcon::None);
    if (answer == DialogAnswer::Yes || answer == DialogAnswer::NotShown) jumpToChoice();
  }
  if (state == Reveal || state == ClickWait) {
    if (input.rollBackRequest)
      rollBack();
    else if (input.rollForwardRequest)
      rollForward();
  }
}

void GameScene::quickSave() {
  saveSound->play(services.system.soundVolume);
  saveGameInBackground(slotFileName(services.storage.saveFolder(), 0).c_str());
  modes.stop();
}

OptionScreen* GameScene::openOptionScreen(int32_t fadeFrames) {
  services.program.requestRepaint();
  redraw = 1;
  return TaskList::add(new OptionScreen(*this, fadeFrames), text::kTaskOption,
                       priority::kOptionScreen, this);
}

bool GameScene::commands(bool iconsActive) {
  InputService& input = services.input;
  bool acted = false;
  if (input.quickLoadRequest || (iconsActive && iconClicked(input, QuickLoadIcon))) {
    loadSound->play(services.system.soundVolume);
    loadCheckedGame(slotFileName(services.storage.saveFolder(), 0).c_str());
    modes.stop();
    acted = true;
  }
  if ((input.backlogRequest || input.pageDown || input.wheelUp ||
       (iconsActive && iconClicked(input, BacklogIcon))) &&
      state != Step && state != Overlay) {
    backlogSound->play(services.system.soundVolume);
    state = BacklogOpening;
    services.program.requestRepaint();
    redraw = 1;
    Backlog* backlog = TaskList::add(new Backlog(cursor.messageIndex, *this), text::kTaskBacklog,
                                     priority::kBacklog, this);
    backlog->sleep += 1;
    for (int i = 0; i < 3; ++i) backlog->scrollOlder();
    modes.stop();
    acted = true;
  }
  if ((iconsActive && iconClicked(input, OptionIcon)) || input.optionRequest) {
    state = MenuOpening;
    openOptionScreen(8);
    acted = true;
  }
  if (input.saveRequest || input.loadRequest) {
    // The save and load screens stand on an option screen of their own.
    for (bool save : {true, false}) {
      if (!(save ? input.saveRequest : input.loadRequest)) continue;
      state = MenuOpening;
      OptionScreen* base = openOptionScreen(0);
      TaskList::add(new SaveLoadScreen(services, save ? 1 : 0, *base, this),
                    save ? text::kTaskSaveScreen : text::kTaskLoadScreen, priority::kSaveLoadScreen,
                    base);
      acted = true;
    }
  }
  return acted;
}

void GameScene::hiddenWindow() {
  InputService& input = services.input;
  if (input.click) {
    state = ClickWait;
    services.program.requestRepaint();
    redraw = 1;
  }
  if (input.cancel) {
    state = MenuFromHidden;
    openOptionScreen(8);
  }
  commands(false);
  if (input.quickSaveRequest) quickSave();
}

// Passes over read messages until a choice comes next, the script ends, a message is unread or a
// command waits. Does nothing at an unread message.
void GameScene::jumpToChoice() {
  if (!isRead()) return;
  TextWindow& window = *textWindow;
  if (state == Reveal)
    while (state != ClickWait) window.revealNext();
  ScriptCursor& c = cursor;
  PlayModes& m = modes;
  bool lastWasReveal = false;
  int32_t revealed = c.pos;
  for (;;) {
    // Looks ahead without moving the cursor, so the choice is left for the next step() to open.
    if (c.byte() == 0 && c.byte(1) == cmd::Choice) break;
    // Past the last record nothing more can be read; the next step ends the game.
    if (c.atEnd()) break;
    m.skipping = 1;
    lastWasReveal = false;
    if (state == Step) {
      step();
    } else if (state == Reveal) {
      // The text is passed over unshown, but its position is kept in case it turns out to be the
      // last one before the stop.
      revealed = c.pos;
      c.skipString();
      state = Step;
      // From message 5 waiting for a click, the first pass makes the index 6, and passing over the
      // text of 6 makes it 7. openChoice() takes one off, so the choice stands at message 6.
      ++c.messageIndex;
      lastWasReveal = true;
    } else if (state == ClickWait) {
      state = Step;
      ++c.messageIndex;
    } else {
      break;  // a command that waits even while skipping
    }
    if (!isRead()) break;
  }
  // The stop came right after a text, with a command next: that text is revealed whole after all,
  // so the window shows the message leading to the choice. The index stays one ahead, as after a
  // click.
  if (lastWasReveal && c.byte() == 0) {
    c.pos = revealed;
    window.column = window.line = window.revealTimer = 0;
    while (state != ClickWait) window.revealNext();
  }
  window.column = window.line = window.revealTimer = 0;
  // update() goes on to step() in this same frame, which must not run as a skip.
  m.skipping = 0;
  state = Step;
  m.autoDelay = 0;
}

void GameScene::navigate() {
  using Navigating = ChoiceState::Navigating;
  ChoiceState& ch = choice;
  Navigating now = Navigating::Nothing;
  if (state == EffectWait && command == cmd::Choice && ch.surface)
    now = Navigating::Choice;
  else if (state == Reveal || state == ClickWait)
    now = Navigating::Message;
  else
    return;
  if (now != ch.navigating) {
    ch.navigator.reset();
    ch.navigating = now;
  }
  const InputService& input = services.input;
  if (!input.keyTab && !input.keyBackTab && !input.keyUp && !input.keyDown) return;

  std::vector<NavigationItem> items;
  if (now == Navigating::Choice)
    for (int i = 0; i < ch.count; ++i) items.emplace_back(choiceOptionArea(i));
  for (int i = 0; i < TextWindow::kIconCount; ++i) items.emplace_back(TextWindow::iconArea(i));
  // Left and Right roll back and forth, over a message and a choice alike; while a message
  // shows the arrows are not the icons' at all, and Tab comes back round to the message, where
  // Return advances again.
  if (now == Navigating::Message) items.emplace_back(TextWindow::messageArea());
  ch.navigator.update(items, now == Navigating::Message ? KeyboardNavigator::Keys::TabOnly
                                                        : KeyboardNavigator::Keys::UpDownAndTab);
}

}  // namespace tavrin
