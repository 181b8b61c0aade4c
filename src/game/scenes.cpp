// The scene functions (boot, title, waiting at the title, new game, idle) and the
// return-to-title question.
#include "game/scenes.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "core/log.h"
#include "core/task.h"
#include "game/menus/title_screen.h"
#include "game/presentation/background.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "platform/file_path.h"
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

bool fileThere(const std::string& hostPath) {
  std::FILE* f = openHostFileForReading(hostPath);
  if (f) std::fclose(f);
  return f != nullptr;
}

// The live task of that class, or null.
template <typename T>
T* liveTask() {
  for (Task* t = TaskList::head(); t; t = t->next)
    if (auto* found = dynamic_cast<T*>(t); found && !t->killed()) return found;
  return nullptr;
}

// Once the title has appeared after a run that ended inside a game (or when the command line
// asks): the autosave, when there is one that loads; otherwise the title stays, as it would.
void offerResume(Application* application) {
  bool ask = application->resume == ResumeOffer::Ask;
  application->resume = ResumeOffer::None;
  // The last run is dealt with once the offer is: the mark goes, unless a game starts, which
  // keeps it standing.
  auto dealtWith = [application] {
    application->writer.write({{findIgnoringCase(runningMarkFileName()), {}, true}});
  };
  const std::string path = autoSaveFileName();
  auto saved = std::make_unique<SavedScene>();
  std::string detail;
  if (checkSavedGame(path.c_str(), *saved, detail) != SaveProblem::None) {
    logWarning("the autosave %s is not taken up: %s", path.c_str(), detail.c_str());
    dealtWith();
    return;
  }
  if (ask) {
    DialogAnswer a =
        application->messageBox(text::kAskResume, DialogButtons::YesNo, DialogIcon::None);
    if (a != DialogAnswer::Yes && a != DialogAnswer::NotShown) {
      dealtWith();
      return;
    }
  }
  playGame(kFirstScript, saved.get());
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
  if (application->run.continueGame)
    application->resume = ResumeOffer::Load;
  else if (fileThere(runningMarkFileName()))
    application->resume = ResumeOffer::Ask;
  application->display =
      TaskList::add(new DisplayService, text::kTaskDisplay, priority::kDisplay, nullptr);
  if (application->system.fullScreen == 1) application->display->enterFullScreen();
  application->input = TaskList::add(new InputService, text::kTaskInput, priority::kInput, nullptr);
  application->audio = TaskList::add(new AudioService, text::kTaskAudio, priority::kAudio, nullptr);
  application->audio->init();
  application->switchScene(titleScene);
}

void titleScene(Application* application) {
  if (GameScene* game = liveTask<GameScene>()) game->autoSave();
  clearScene();
  TitleScreen* title = TaskList::add(new TitleScreen, text::kTaskTitle, priority::kTitle, nullptr);
  application->switchScene(titleWaitScene);
  TaskList::add(new TitleMenu, text::kTaskTitleMenu, priority::kTitleMenu, title);
  enableGameItems(application, false);
}

void titleWaitScene(Application* application) {
  if (application->resume != ResumeOffer::None) {
    TitleScreen* title = liveTask<TitleScreen>();
    if (title && title->fade == 0 && title->choice == 0) {
      offerResume(application);
      return;
    }
  }
  if (application->input->quickLoadRequest != 1) return;
  // Without a quick save this is a new game; a quick save that would not load keeps the title.
  auto saved = std::make_unique<SavedScene>();
  SaveProblem problem = checkSaveToLoad(slotFileName(0).c_str(), *saved);
  if (problem == SaveProblem::None || problem == SaveProblem::Missing)
    playGame(kFirstScript, problem == SaveProblem::None ? saved.get() : nullptr);
}

void playGame(const char* firstScript, const SavedScene* saved) {
  GameScene* game = buildGame(firstScript);
  if (saved) game->loadSaved(*saved);
  app->switchScene(idleScene);
  enableGameItems(app, true);
}

void newGameScene(Application*) { playGame(kFirstScript, nullptr); }

void idleScene(Application*) {}

void askReturnToTitle(Application* application) {
  DialogAnswer a = application->messageBox(text::kAskReturnToTitle, DialogButtons::YesNoCancel,
                                           DialogIcon::None);
  if (a == DialogAnswer::Cancel) return;
  if (a != DialogAnswer::No) application->saveSystemData();
  if (application->audio) application->audio->stopMusic();
  application->switchScene(titleScene);
}

void autoSaveBeforeQuit(Application* application) {
  GameScene* game = liveTask<GameScene>();
  if (!game) return;
  game->autoSave();
  // The program ends next: the autosave is on the disk, and a failure in the log, before.
  application->writer.flush();
  application->writer.deliverFinished();
}

GameHooks gameHooks() { return GameHooks{bootScene, askReturnToTitle, autoSaveBeforeQuit}; }

}  // namespace tavrin
