// The option screen: text speed, music and sound volume, window or full screen, the save and load
// screens, and leaving, returning to the title or quitting.
#pragma once

#include <cstdint>

#include "app/task.h"

namespace tavrin {

class Surface;
class GameScene;

class OptionScreen : public Task {
 public:
  explicit OptionScreen(int32_t fadeFrames);
  ~OptionScreen() override;
  void update() override;
  void draw() override;

  Surface* background = nullptr;
  Surface* calendar = nullptr;
  Surface* mark = nullptr;
  Surface* saveButton = nullptr;
  Surface* loadButton = nullptr;
  Surface* closeButton = nullptr;
  Surface* titleButton = nullptr;
  Surface* quitButton = nullptr;
  int32_t fadeFrames = 0;
};

}  // namespace tavrin
