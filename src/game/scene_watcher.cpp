// The scene watcher: following the scene's files, collecting their changes, and asking for the
// reload once they have settled and the game stands where a reload can take it.
#include "game/scene_watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/log.h"
#include "core/program_control.h"
#include "game/game_session.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/line_table.h"
#include "game/script/script_format.h"
#include "platform/file_path.h"

namespace tavrin {
namespace {

std::string normal(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

// No screen is open over the game, the backlog is not opening and no movie plays: a reload would
// close the screens, and leave the movie with no one to end it.
bool canReload(const GameScene& game) {
  return game.sleep == 0 && game.state <= Hidden && game.command != cmd::Movie;
}

}  // namespace

SceneWatcher::SceneWatcher(ProgramControl& program, const GameSession& session)
    : program_(program), session_(session) {
  if (watch_.ready())
    logInfo("watching the running scene's script and pictures for changes");
  else
    logWarning("changes to files cannot be watched (%s); the scene is never reloaded",
               std::strerror(errno));
}

void SceneWatcher::followScene(const GameScene& game) {
  std::vector<std::string> names = {game.scriptName, LineTable::pathFor(game.scriptName),
                                    game.background->imageName};
  for (const CharacterSprite* c : game.characters)
    if (c) names.emplace_back(c->imageName);
  if (names == names_) return;
  names_ = std::move(names);
  files_.clear();
  for (const std::string& name : names_) {
    std::string found = normal(resolvePath(name));
    std::string folder = std::filesystem::path(found).parent_path().string();
    watch_.watchFolder(folder.empty() ? "." : folder);
    files_.push_back(std::move(found));
  }
}

void SceneWatcher::update() {
  GameScene* game = session_.runningGame();
  if (!game || !game->background) {
    // Only the running scene is reloaded; what changes meanwhile is read when it is shown.
    watch_.changes();
    scriptChanged_ = tableChanged_ = pictureChanged_ = false;
    names_.clear();
    return;
  }
  followScene(*game);
  for (const std::string& path : watch_.changes()) {
    std::string file = normal(path);
    if (path.empty() || std::find(files_.begin() + 2, files_.end(), file) != files_.end())
      pictureChanged_ = true;  // an empty path: changes were lost, any file may be new
    else if (file == files_[0])
      scriptChanged_ = true;
    else if (file == files_[1])
      tableChanged_ = true;
    else
      continue;
    quiet_ = 0;
  }
  if (!scriptChanged_ && !tableChanged_ && !pictureChanged_) return;
  if (++quiet_ < kQuietFrames || !canReload(*game) || !program_.settledOn(idleScene)) return;

  bool reload = pictureChanged_;
  if (!reload) {
    // A build rewrites every script; one whose bytes are the same needs no reload, though its
    // table may name other lines now.
    std::vector<uint8_t> file;
    ScriptFile parsed;
    reload = !readWholeFile(game->scriptName, file) || !readScriptFile(file, parsed) ||
             parsed.body != game->cursor.script;
    if (!reload) game->readLineTable(file);
  }
  scriptChanged_ = tableChanged_ = pictureChanged_ = false;
  if (reload) program_.switchScene(reloadScene);
}

}  // namespace tavrin
