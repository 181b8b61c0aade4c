// The option screen: text speed, music and sound volume, window or full screen, the save and load
// screens, and leaving, returning to the title or quitting.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "game/keyboard_navigator.h"

namespace tavrin {

class Surface;
class GameScene;

class OptionScreen : public Task {
 public:
  // A screen over the game scene, faded in over fadeFrames frames.
  OptionScreen(GameScene& scene, int32_t fadeFrames);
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
  // The keyboard among the controls.
  KeyboardNavigator navigator;

 private:
  GameScene& scene() const { return scene_; }
  // Kills the screen; the message that was shown waits for a click again.
  void close();
  // A save (1) or load (0) screen over this one, which sleeps while it is open.
  void openSaveLoad(uint8_t saveMode);

  GameScene& scene_;
};

}  // namespace tavrin
