// The choice: parsing the record, the translucent panel, picking an option with the mouse.
#include <cstring>
#include <string>

#include "core/log.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

constexpr uint32_t kPanel = 0x7F0033CC;
constexpr uint32_t kHoverColor = 0x33FFCC;  // COLORREF: a light yellow-green
constexpr uint32_t kWhite = 0xFFFFFF;

bool optionHit(const InputService& input, int i) {
  return input.hitTest(GameScene::choiceOptionArea(i));
}

}  // namespace

HitArea GameScene::choiceOptionArea(int i) { return {20, 81 + 28 * i, 620, 108 + 28 * i}; }

void ChoiceState::closePanel() {
  killTask(surface);
  surface = nullptr;
}

void GameScene::openChoice(const ScriptCommand& c) {
  ChoiceState& ch = choice;
  ch.recordPos = c.offset;
  ch.count = c.optionCount;
  for (int i = 0; i < ch.count; ++i) {
    std::memcpy(ch.texts[i], c.labels[i], sizeof ch.texts[i]);
    std::memcpy(ch.targets[i], c.targets[i], sizeof ch.targets[i]);
  }
  ch.closePanel();
  if (ch.count > 0) {
    ch.surface = TaskList::add(new Surface(600, 28 * ch.count, &services.display),
                               text::kTaskChoiceSurface, priority::kSurface, nullptr);
    ch.surface->Fill(kPanel);
  }
  --cursor.messageIndex;
  modes.stop();
  ch.navigator.reset();  // the first key goes to the first option of every choice
  // Before the panel shows: a crash or a power cut never costs more than the way since here.
  if (ch.count > 0) autoSave();
  if (ch.count == 0) {
    // No option to wait for: the interpreter goes on after the record.
    ++cursor.messageIndex;
    effect = effect::None;
  }
}

void GameScene::choiceWait() {
  InputService& input = services.input;
  ChoiceState& ch = choice;
  // Back past the choice, or on to the message the choice taken before led to.
  if ((input.rollBackRequest && rollBack()) || (input.rollForwardRequest && rollForward())) return;
  if (input.quickSaveRequest ||
      (input.click && input.hitTest(TextWindow::iconArea(TextWindow::QuickSaveIcon))))
    quickSave();
  if (commands(true)) {
    if (command != cmd::Choice) {
      // A quick load replaced the game, and the choice with it.
      ch.closePanel();
    } else if (state != EffectWait) {
      // A screen or the backlog opened over the choice: its record runs again afterwards.
      command = kNoCommand;
      cursor.pos = ch.recordPos;
      ch.closePanel();
    }
    // A quick load that found no save leaves the choice waiting with its panel.
  } else if (input.cancel) {
    cursor.pos = ch.recordPos;
    command = kNoCommand;
    ch.closePanel();
    state = Hidden;
    hideSound->play(services.system.soundVolume);
  }
  for (int i = 0; i < ch.count; ++i) {
    if (optionHit(services.input, i) && input.click) {
      command = kNoCommand;
      state = Step;
      ch.closePanel();
      char target[256];
      std::memcpy(target, ch.targets[i], sizeof target);
      LogPlace place(sourcePlace(ch.recordPos, i));
      loadScript(target);
      cursor.messageIndex = 0;
      enterHistory();
      break;
    }
  }
  services.program.requestRepaint();
  redraw = 1;
}

void GameScene::drawChoice() {
  const ChoiceState& ch = choice;
  effectSurface->Blit(0, 0, nullptr);
  if (!ch.surface) return;
  textWindow->drawWindow();
  ch.surface->BlitAlpha(20, 80, nullptr);
  Surface* back = services.display.backBuffer;
  back->setTextColor(0);
  for (int i = 0; i < ch.count; ++i)
    back->drawText(ch.texts[i], 25, 83 + 28 * i, 12, 24, text::kFaceGothic);
  for (int i = 0; i < ch.count; ++i) {
    back->setTextColor(optionHit(services.input, i) ? kHoverColor : kWhite);
    back->drawText(ch.texts[i], 23, 82 + 28 * i, 12, 24, text::kFaceGothic);
  }
}

}  // namespace tavrin
