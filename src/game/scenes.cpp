// The scene functions (boot, title, waiting at the title, new game, idle) and the
// return-to-title question.
#include "game/scenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "game/game_session.h"
#include "game/menus/title_screen.h"
#include "game/presentation/background.h"
#include "game/presentation/text_window.h"
#include "game/scene_watcher.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "game/script/scene_replay.h"
#include "game/script/script_format.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "platform/file_path.h"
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

GameSession& sessionOf(Application* application) { return *application->hooks.session; }

// After a run that ended inside a game, or when the command line asks: the autosave, when there
// is one that loads. True when its game runs now; otherwise the title comes, or stays, as it would.
bool offerResume(Application* application) {
  bool ask = application->resume == ResumeOffer::Ask;
  application->resume = ResumeOffer::None;
  // The last run is dealt with once the offer is: the mark goes, unless a game starts, which
  // keeps it standing.
  auto dealtWith = [application] {
    application->writer.write(
        {{findIgnoringCase(runningMarkFileName(application->saves)), {}, true}});
  };
  const std::string path = autoSaveFileName(application->saves);
  auto saved = std::make_unique<SavedScene>();
  std::string detail;
  if (checkSavedGame(*application, path.c_str(), *saved, detail) != SaveProblem::None) {
    logWarning("the autosave %s is not taken up: %s", path.c_str(), detail.c_str());
    dealtWith();
    return false;
  }
  if (ask) {
    DialogAnswer a =
        application->messageBox(text::kAskResume, DialogButtons::YesNo, DialogIcon::None);
    // A box closed without an answer has not turned the offer down: the mark and the autosave
    // stay for the next start.
    if (a == DialogAnswer::Closed) return false;
    if (a != DialogAnswer::Yes && a != DialogAnswer::NotShown) {
      dealtWith();
      return false;
    }
  }
  playGame(gameServices(*application), kFirstScript, saved.get());
  return true;
}

}  // namespace

void enableGameItems(DisplayService& display, bool enabled) {
  for (int id : kGameOnlyMenuItems) display.enableMenuItem(id, enabled);
}

GameScene* buildGame(GameServices services, const char* firstScript) {
  clearScene();
  GameScene* game =
      TaskList::add(new GameScene(services), text::kTaskGameScene, priority::kGameScene, nullptr);
  if (firstScript) {
    game->loadScript(firstScript);
    game->enterHistory();
  }
  game->background = TaskList::add(new Background(*game, kBlackImage), text::kTaskBackground,
                                   priority::kBackground, game);
  game->textWindow =
      TaskList::add(new TextWindow(*game), text::kTaskTextWindow, priority::kTextWindow, game);
  return game;
}

namespace {

// The whole body of a script file as it is on disk, or false.
bool readScriptBody(const char* path, std::vector<uint8_t>& body) {
  std::vector<uint8_t> file;
  ScriptFile parsed;
  if (!readWholeFile(path, file) || !readScriptFile(file, parsed) || parsed.truncated())
    return false;
  body = std::move(parsed.body);
  return true;
}

// Where the message's text is written, for a log line.
std::string placeOfMessage(const GameScene& game) {
  std::string place = game.sourcePlace(game.cursor.pos);
  return place.empty() ? place : " (" + place + ")";
}

}  // namespace

GameScene* buildGameAt(GameServices services, const char* script, int32_t message) {
  GameScene* game = buildGame(services, nullptr);
  auto start = std::make_unique<SceneEntry>();
  start->scene = game->captureScene();
  start->atStart = true;
  SavedScene& s = start->scene;
  std::strncpy(s.scriptName, script, sizeof s.scriptName - 1);
  size_t n = std::strlen(s.scriptName) + 1;
  s.history.assign(s.scriptName, s.scriptName + n);
  s.historyLength = static_cast<int32_t>(n);
  s.historyCount = 1;

  std::vector<uint8_t> body;
  readScriptBody(script, body);  // the command line saw it whole; loading it tells otherwise
  auto at = std::make_unique<SavedScene>();
  SceneOrigins origins;
  replayToMessage(body, *start, message, *at, &origins);
  game->restoreScene(*at, Restore::Load, &origins);
  game->noteEntry(s, true);
  logInfo("a new game at %s, message %d%s", forLog(script).c_str(), message,
          placeOfMessage(*game).c_str());
  return game;
}

GameScene* reloadGame(GameScene& old) {
  // The old game goes in the building of the new one: what the new one is handed is a copy.
  const GameServices services = old.services;
  const std::string name = forLog(old.scriptName);
  std::vector<uint8_t> body;
  if (!readScriptBody(old.scriptName, body)) {
    logWarning("%s is not a whole script now; the scene is not reloaded", name.c_str());
    return &old;
  }
  int32_t count = countMessages(body);
  if (count == 0) {
    logWarning("%s has no message now; the scene is not reloaded", name.c_str());
    return &old;
  }
  int32_t message = old.cursor.messageIndex;
  if (message >= count) {
    logWarning("%s has no message %d now; the scene is reloaded at message %d, its last",
               name.c_str(), message, count - 1);
    message = count - 1;
  }
  // From where the game entered the script; a scene loaded from elsewhere (a step back into
  // another script) starts from itself, as a save made now would hold it.
  auto base = std::make_unique<SceneEntry>();
  if (old.entry && std::strcmp(old.entry->scene.scriptName, old.scriptName) == 0 &&
      old.entry->scene.messageIndex <= message) {
    *base = *old.entry;
  } else {
    base->scene = old.captureScene();
  }
  auto at = std::make_unique<SavedScene>();
  SceneOrigins origins;
  replayToMessage(body, *base, message, *at, &origins);
  // The old game is destroyed by the build; the music it left playing goes on if it is the same.
  uint8_t musicOn = old.musicOn;
  char musicName[sizeof old.musicName];
  std::memcpy(musicName, old.musicName, sizeof musicName);

  GameScene* game = buildGame(services, nullptr);
  game->musicOn = musicOn;
  std::memcpy(game->musicName, musicName, sizeof musicName);
  game->restoreScene(*at, Restore::Reload, &origins);
  game->noteEntry(base->scene, base->atStart);
  logInfo("%s reloaded at message %d%s", name.c_str(), message, placeOfMessage(*game).c_str());
  return game;
}

void bootScene(Application* application) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // A game started at a message is the one this run asked for; the autosave waits for another.
  if (application->run.continueGame)
    application->resume = ResumeOffer::Load;
  else if (application->run.startScript.empty() &&
           fileThere(runningMarkFileName(application->saves)))
    application->resume = ResumeOffer::Ask;
  startDisplayService(*application);
  if (application->system.fullScreen == 1) application->display->enterFullScreen();
  startInputService(*application);
  startAudioService(*application);
  if (application->run.watch)
    TaskList::add(new SceneWatcher(*application, sessionOf(application)), text::kTaskSceneWatcher,
                  priority::kWatcher, nullptr);
  // The question comes before the title fades in: once its items show, a click meant for one of
  // them would land on the box's buttons.
  if (application->resume == ResumeOffer::Ask && offerResume(application)) return;
  application->switchScene(application->run.startScript.empty() ? titleScene : startAtMessageScene);
}

void titleScene(Application* application) {
  if (GameScene* game = sessionOf(application).runningGame()) game->autoSave();
  clearScene();
  TitleScreen* title = TaskList::add(new TitleScreen(gameServices(*application)), text::kTaskTitle,
                                     priority::kTitle, nullptr);
  application->switchScene(titleWaitScene);
  TaskList::add(new TitleMenu(*title), text::kTaskTitleMenu, priority::kTitleMenu, title);
  enableGameItems(*application->display, false);
}

void titleWaitScene(Application* application) {
  // --continue: the autosave once the title has appeared.
  if (application->resume == ResumeOffer::Load) {
    TitleScreen* title = sessionOf(application).title();
    if (title && title->fade == 0 && title->choice == 0) {
      offerResume(application);
      return;
    }
  }
  if (application->input->quickLoadRequest != 1) return;
  // Without a quick save this is a new game; a quick save that would not load keeps the title.
  auto saved = std::make_unique<SavedScene>();
  const GameServices services = gameServices(*application);
  SaveProblem problem =
      checkSaveToLoad(services, slotFileName(application->saves, 0).c_str(), *saved);
  if (problem == SaveProblem::None || problem == SaveProblem::Missing)
    playGame(services, kFirstScript, problem == SaveProblem::None ? saved.get() : nullptr);
}

void playGame(GameServices services, const char* firstScript, const SavedScene* saved) {
  GameScene* game = buildGame(services, firstScript);
  if (saved) game->loadSaved(*saved);
  services.program.switchScene(idleScene);
  enableGameItems(services.display, true);
}

void newGameScene(Application* application) {
  playGame(gameServices(*application), kFirstScript, nullptr);
}

void idleScene(Application*) {}

void startAtMessageScene(Application* application) {
  buildGameAt(gameServices(*application), application->run.startScript.c_str(),
              application->run.startMessage);
  application->switchScene(idleScene);
  enableGameItems(*application->display, true);
}

void reloadScene(Application* application) {
  application->switchScene(idleScene);
  if (GameScene* game = sessionOf(application).runningGame()) reloadGame(*game);
}

void askReturnToTitle(Application* application) {
  DialogAnswer a = application->messageBox(text::kAskReturnToTitle, DialogButtons::YesNoCancel,
                                           DialogIcon::None);
  if (a == DialogAnswer::Cancel) return;
  if (a != DialogAnswer::No) application->saveSystemData();
  if (application->audio) application->audio->stopMusic();
  application->switchScene(titleScene);
}

void autoSaveBeforeQuit(Application* application) {
  GameScene* game = sessionOf(application).runningGame();
  if (!game) return;
  game->autoSave();
  // The game's end takes its mark away too; here it goes with the autosave, so that nothing is
  // left unwritten once this returns, whatever holds up the rest of the program's end.
  application->writer.write(
      {{findIgnoringCase(runningMarkFileName(application->saves)), {}, true}});
  // The program ends next: the autosave is on the disk, and a failure in the log, before.
  application->writer.flush();
  application->writer.deliverFinished();
}

GameHooks gameHooks(GameSession& session) {
  return GameHooks{bootScene, askReturnToTitle, autoSaveBeforeQuit, &session};
}

}  // namespace tavrin
