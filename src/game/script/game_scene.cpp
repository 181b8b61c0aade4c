// The game scene: construction, the per-frame state dispatch, the click and date waits, and the
// composed picture with the running transition.
#include "game/script/game_scene.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "game/game_session.h"
#include "game/presentation/background.h"
#include "game/presentation/text_window.h"
#include "game/script/line_table.h"
#include "game/script/rollback_log.h"
#include "game/script/save_file.h"
#include "game/script/scene_replay.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/file_path.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

SoundBuffer* makeSound(AudioService& audio, const char* name, const char* file) {
  SoundBuffer* s = TaskList::add(new SoundBuffer(audio), name, priority::kSoundChannel, nullptr);
  if (file) s->load(file);
  return s;
}

bool overIcon(const InputService& input, int i) { return input.hitTest(TextWindow::iconArea(i)); }

}  // namespace

GameScene::GameScene(const GameServices& services_)
    : services(services_), choice(services.input), rollback(std::make_unique<RollbackLog>()) {
  DisplayService& display = services.display;
  const Rect& screen = display.screenRect;
  effectSurface = TaskList::add(new Surface(screen.right, screen.bottom, &display),
                                text::kTaskEffectSurface, priority::kSurface, nullptr);
  backSurface = TaskList::add(new Surface(screen.right, screen.bottom, &display),
                              text::kTaskBackSurface, priority::kSurface, nullptr);
  AudioService& audio = services.audio;
  seBuffer = makeSound(audio, text::kTaskSeBuffer, nullptr);
  voiceBuffer = makeSound(audio, text::kTaskVoiceBuffer, nullptr);
  saveSound = makeSound(audio, text::kTaskSaveSound, "Dat/Sud/Save.wav");
  loadSound = makeSound(audio, text::kTaskLoadSound, "Dat/Sud/Load.wav");
  hideSound = makeSound(audio, text::kTaskHideSound, "Dat/Sud/WinDel.wav");
  backlogSound = makeSound(audio, text::kTaskBacklogSound, "Dat/Sud/Log.wav");
  // The mark stands while the game runs; a run that ends without taking it away ended inside a
  // game, and the next start offers the autosave.
  SaveStorage& storage = services.storage;
  storage.fileWriter().write({storage.fileToWrite(runningMarkFileName(storage.saveFolder()), {})});
  services.session.game = this;
}

GameScene::~GameScene() {
  killTask(effectSurface);
  killTask(backSurface);
  killTask(seBuffer);
  killTask(voiceBuffer);
  killTask(saveSound);
  killTask(loadSound);
  killTask(hideSound);
  killTask(backlogSound);
  killTask(background);
  removeCharacters();
  killTask(textWindow);
  choice.closePanel();
  // The application outlives every task, its writer with it.
  services.storage.fileWriter().write(
      {{findIgnoringCase(runningMarkFileName(services.storage.saveFolder())), {}, true}});
  if (services.session.game == this) services.session.game = nullptr;
}

void GameScene::update() {
  if (entryPending) noteEntry(captureScene(), true);
  redraw = 0;
  modes.skipping = 0;
  controls();
  navigate();
  switch (state) {
    case Step:
      step();
      break;
    case ClickWait: {
      PlayModes& m = modes;
      if (m.autoDelay > 0) --m.autoDelay;
      InputService& input = services.input;
      bool onIcon = false;
      for (int i = 0; i < TextWindow::kIconCount; ++i) onIcon = onIcon || overIcon(input, i);
      if (input.cancel || (input.click && overIcon(input, TextWindow::HideIcon))) {
        state = Hidden;
        services.program.requestRepaint();
        redraw = 1;
        hideSound->play(services.system.soundVolume);
        break;
      }
      if ((input.click && !onIcon) || (m.autoMode == 1 && m.autoDelay == 0) || m.skipping == 1) {
        markRead();
        m.autoDelay = 0;
        state = Step;
        ++cursor.messageIndex;
      }
      break;
    }
    case EffectWait:
      if (command == cmd::Choice) {
        choiceWait();
      } else if (command == cmd::StoryDate && (services.input.click || services.input.cancel)) {
        command = kNoCommand;
        state = Step;
        services.program.requestRepaint();
        redraw = 1;
      }
      break;
    case Hidden:
      hiddenWindow();
      break;
    default:
      break;
  }
}

void GameScene::draw() {
  namespace keep = effect::backgroundKeep;
  namespace plain = effect::plainBackground;
  Surface* e = effectSurface;
  Surface* b = backSurface;
  int n = effectFrame;
  switch (command) {
    case cmd::Background:
    case cmd::BackgroundKeep:
    case cmd::PlainBackground:
    case cmd::ReturnToTitle: {
      // The cross-fade is effect 1 of all four; the plain background and the return to the title
      // share the rest of their effects.
      const bool plainOrTitle = command == cmd::PlainBackground || command == cmd::ReturnToTitle;
      if (effect == effect::background::Crossfade) {
        e->BlitCrossfade(0, 0, 32 * n, b, nullptr);
        return;
      }
      if (command == cmd::Background && effect == effect::background::ClockWipe) {
        e->BlitWedge(0, 0, n - 1, 32, nullptr);
        return;
      }
      if (command == cmd::BackgroundKeep &&
          (effect == keep::ThroughBlack || effect == keep::ThroughWhite)) {
        uint32_t color = effect == keep::ThroughBlack ? kBlack : kWhite;
        if (n <= 8)
          b->BlitFadeColor(0, 0, 32 * (8 - n), color, nullptr);
        else if (n <= 16)
          e->BlitFadeColor(0, 0, 0, color, nullptr);
        else
          e->BlitFadeColor(0, 0, 32 * (n - 16), color, nullptr);
        return;
      }
      if ((command == cmd::BackgroundKeep && effect == keep::ClockWipe) ||
          (plainOrTitle && effect == plain::ClockWipe)) {
        if (n == 1) b->BlitRectKeyed(0, 240, colorKey, {0, 240, 640, 480}, nullptr);
        e->BlitWedge(0, 0, n - 1, 32, nullptr);
        return;
      }
      if (plainOrTitle && (effect == plain::WaveDown || effect == plain::WaveRight)) {
        const Rect& screen = services.display.screenRect;
        e->Blit(0, 0, nullptr);
        std::srand(0);
        if (effect == plain::WaveDown) {
          for (int x = 0; x < screen.right; ++x) {
            int r = std::rand() % 8;
            int y = 16 * (static_cast<int>(n * std::sin(x * M_PI / 64)) + 2 * (n + r));
            b->BlitRectKeyed(x, y, colorKey, {x, y, x + 1, screen.bottom}, nullptr);
          }
        } else {
          for (int y = 0; y < screen.bottom; ++y) {
            int r = std::rand() % 8;
            int x = 16 * (static_cast<int>(n * std::sin(y * M_PI / 64)) + 2 * (n + r) + 6);
            b->BlitRectKeyed(x, y, colorKey, {x, y, screen.right, y + 1}, nullptr);
          }
        }
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        return;
      }
      return;  // other effect values of these commands draw nothing
    }
    case cmd::ScreenEffect:
      if (effect == effect::picture::Shake) {
        int r1 = std::rand() % 16;
        int r2 = std::rand() % 16;
        e->Blit(r2 - 8, r1 - 8, nullptr);
      } else if (effect == effect::picture::Flash) {
        e->BlitFadeColor(0, 0, 32 * n, kWhite, nullptr);
      } else if (effect == effect::picture::Negative) {
        if (n <= 8)
          e->BlitCrossfade(0, 0, 32 * (8 - n), b, nullptr);
        else if (n >= 25)
          e->BlitCrossfade(0, 0, 32 * (n - 24), b, nullptr);
      }
      return;
    case cmd::Choice:
      drawChoice();
      return;
    default:
      if (redraw == 1) {
        if (state == Overlay)
          e->BlitFadeColor(0, 0, 102, kBlack, nullptr);
        else
          e->Blit(0, 0, nullptr);
      }
      return;
  }
}

}  // namespace tavrin
