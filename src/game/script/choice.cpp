// The choice: parsing the record, the translucent panel, picking an option with the mouse.
#include <cstring>
#include <string>

#include "core/application.h"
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

bool optionHit(int i) { return app->input->hitTest(GameScene::choiceOptionArea(i)); }

}  // namespace

HitArea GameScene::choiceOptionArea(int i) { return {20, 81 + 28 * i, 620, 108 + 28 * i}; }

void GameScene::openChoice(const ScriptCommand& c) {
  choiceRecordPos = c.offset;
  choiceCount = c.optionCount;
  for (int i = 0; i < choiceCount; ++i) {
    std::memcpy(choiceTexts[i], c.labels[i], sizeof choiceTexts[i]);
    std::memcpy(choiceTargets[i], c.targets[i], sizeof choiceTargets[i]);
  }
  killTask(choiceSurface);
  choiceSurface = nullptr;
  if (choiceCount > 0) {
    choiceSurface = TaskList::add(new Surface(600, 28 * choiceCount), text::kTaskChoiceSurface,
                                  priority::kSurface, nullptr);
    choiceSurface->Fill(kPanel);
  }
  --cursor.messageIndex;
  skipMode = 0;
  autoMode = 0;
  navigator.reset();  // the first key goes to the first option of every choice
  // Before the panel shows: a crash or a power cut never costs more than the way since here.
  if (choiceCount > 0) autoSave();
  if (choiceCount == 0) {
    // No option to wait for: the interpreter goes on after the record.
    ++cursor.messageIndex;
    effect = effect::None;
  }
}

void GameScene::choiceWait() {
  InputService& input = *app->input;
  // Back past the choice, or on to the message the choice taken before led to.
  if ((input.rollBackRequest && rollBack()) || (input.rollForwardRequest && rollForward())) return;
  if (input.quickSaveRequest ||
      (input.click && input.hitTest(TextWindow::iconArea(TextWindow::QuickSaveIcon))))
    quickSave();
  if (commands(true)) {
    if (command != cmd::Choice) {
      // A quick load replaced the game, and the choice with it.
      killTask(choiceSurface);
      choiceSurface = nullptr;
    } else if (state != EffectWait) {
      // A screen or the backlog opened over the choice: its record runs again afterwards.
      command = kNoCommand;
      cursor.pos = choiceRecordPos;
      killTask(choiceSurface);
      choiceSurface = nullptr;
    }
    // A quick load that found no save leaves the choice waiting with its panel.
  } else if (input.cancel) {
    cursor.pos = choiceRecordPos;
    command = kNoCommand;
    killTask(choiceSurface);
    choiceSurface = nullptr;
    state = Hidden;
    hideSound->play(app->system.soundVolume);
  }
  for (int i = 0; i < choiceCount; ++i) {
    if (optionHit(i) && input.click) {
      command = kNoCommand;
      state = Step;
      killTask(choiceSurface);
      choiceSurface = nullptr;
      char target[256];
      std::memcpy(target, choiceTargets[i], sizeof target);
      LogPlace place(sourcePlace(choiceRecordPos, i));
      loadScript(target);
      cursor.messageIndex = 0;
      enterHistory();
      break;
    }
  }
  app->requestRepaint();
  redraw = 1;
}

void GameScene::drawChoice() {
  effectSurface->Blit(0, 0, nullptr);
  if (!choiceSurface) return;
  textWindow->drawWindow();
  choiceSurface->BlitAlpha(20, 80, nullptr);
  Surface* back = app->display->backBuffer;
  back->setTextColor(0);
  for (int i = 0; i < choiceCount; ++i)
    back->drawText(choiceTexts[i], 25, 83 + 28 * i, 12, 24, text::kFaceGothic);
  for (int i = 0; i < choiceCount; ++i) {
    back->setTextColor(optionHit(i) ? kHoverColor : kWhite);
    back->drawText(choiceTexts[i], 23, 82 + 28 * i, 12, 24, text::kFaceGothic);
  }
}

}  // namespace tavrin
