// The backlog: four earlier messages at a time, scrolled back through the current script and the
// ones entered before it, with their voices replayed on a click.
#pragma once

#include <cstdint>
#include <vector>

#include "app/task.h"

namespace tavrin {

class GameScene;

class Backlog : public Task {
 public:
  // The message being shown and the history of the game scene (its owner, set when added).
  Backlog(int32_t messageIndex, GameScene& scene);
  ~Backlog() override;
  void update() override;
  void draw() override;

  void loadHistoryScript();
  int32_t findText(int32_t n) const;
  int32_t findVoice(int32_t n) const;
  void splitLines(int32_t position, char (&entry)[4][64]) const;
  void fillEntry(int entry, int32_t n);
  void scrollOlder();
  void scrollNewer();

  int32_t historyIndex = 0;
  std::vector<uint8_t> script;
  int32_t scriptLength = 0;
  int32_t scriptMessages = 0;
  int32_t topMessage = 0;
  char lines[4][4][64] = {};
  char voices[4][256] = {};

 private:
  GameScene& scene_;
};

}  // namespace tavrin
