// The watch over the running scene's files: its script and the pictures it shows. When one of them
// changes on disk the scene is reloaded at its message, once the writes have settled.
#pragma once

#include <string>
#include <vector>

#include "core/task.h"
#include "platform/file_watch.h"

namespace tavrin {

class GameScene;
class GameSession;
class ProgramControl;

class SceneWatcher : public Task {
 public:
  // A build writes several files one after another: the reload waits until no change has come
  // for this many frames.
  static constexpr int kQuietFrames = 15;

  // Watches the session's running game; the reload is a scene the program is asked to switch to.
  SceneWatcher(ProgramControl& program, const GameSession& session);
  void update() override;

 private:
  // The scene's files as they are found on disk, and their folders watched.
  void followScene(const GameScene& game);

  ProgramControl& program_;
  const GameSession& session_;
  FileWatch watch_;
  std::vector<std::string> names_;  // Shift-JIS, as the scene names them: script, pictures
  std::vector<std::string> files_;  // the same, found; files_[0] is the script, [1] its table
  bool scriptChanged_ = false;
  bool tableChanged_ = false;
  bool pictureChanged_ = false;
  int quiet_ = 0;  // frames since the last change
};

}  // namespace tavrin
