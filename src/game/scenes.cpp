// The scene functions (boot, title, waiting at the title, new game, idle) and the
// return-to-title question.
#include "game/scenes.h"

#include <cstdlib>
#include <ctime>

#include "core/task.h"
#include "game/menus/title_screen.h"
#include "game/presentation/background.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "resources/menu_resource.h"
#include "resources/texts.h"
#include "sound/audio_service.h"

namespace tavrin {
namespace {

constexpr char kFirstScript[] = "Dat/Scr/000.dat";

// Every scene change destroys the tasks of the previous scene at once.
void clearScene() {
  TaskList::killRange(priority::kSceneLow, priority::kSceneHigh);
  TaskList::runUpdates();
}

}  // namespace

void enableGameItems(Application* application, bool enabled) {
  for (int id : kGameOnlyMenuItems) application->platform->enableMenuItem(id, enabled);
}

GameScene* buildGame(const char* firstScript) {
  clearScene();
  GameScene* game =
      TaskList::add(new GameScene, text::kTaskGameScene, priority::kGameScene, nullptr);
  if (firstScript) {
    game->loadScript(firstScript);
    game->enterHistory();
  }
  game->background = TaskList::add(new Background("Dat/Img/Black.bmp"), text::kTaskBackground,
                                   priority::kBackground, game);
  game->textWindow =
      TaskList::add(new TextWindow, text::kTaskTextWindow, priority::kTextWindow, game);
  return game;
}

void bootScene(Application* application) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  application->display =
      TaskList::add(new DisplayService, text::kTaskDisplay, priority::kDisplay, nullptr);
  if (application->system.fullScreen == 1) application->display->enterFullScreen();
  application->input = TaskList::add(new InputService, text::kTaskInput, priority::kInput, nullptr);
  application->audio = TaskList::add(new AudioService, text::kTaskAudio, priority::kAudio, nullptr);
  application->audio->init();
  application->switchScene(titleScene);
}

void titleScene(Application* application) {
  clearScene();
  TitleScreen* title = TaskList::add(new TitleScreen, text::kTaskTitle, priority::kTitle, nullptr);
  application->switchScene(titleWaitScene);
  TaskList::add(new TitleMenu, text::kTaskTitleMenu, priority::kTitleMenu, title);
  enableGameItems(application, false);
}

void titleWaitScene(Application* application) {
  if (application->input->quickLoadRequest != 1) return;
  buildGame(kFirstScript)->loadGame(slotFileName(0).c_str());
  application->switchScene(idleScene);
  enableGameItems(application, true);
}

void newGameScene(Application* application) {
  buildGame(kFirstScript);
  application->switchScene(idleScene);
  enableGameItems(application, true);
}

void idleScene(Application*) {}

void askReturnToTitle(Application* application) {
  DialogAnswer a = application->messageBox(text::kAskReturnToTitle, DialogButtons::YesNoCancel,
                                           DialogIcon::None);
  if (a == DialogAnswer::Cancel) return;
  if (a != DialogAnswer::No) application->saveSystemData();
  if (application->audio) application->audio->stopMusic();
  application->switchScene(titleScene);
}

GameHooks gameHooks() { return GameHooks{bootScene, askReturnToTitle}; }

}  // namespace tavrin
