// The text window: types out the message, counts the auto delay, shows the click-wait mark and
// carries the icon bar with its hover label.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "input/input_service.h"

namespace tavrin {

class Surface;
class GameScene;

class TextWindow : public Task {
 public:
  // The window of the game scene it shows the messages of.
  explicit TextWindow(GameScene& scene);
  ~TextWindow() override;
  void update() override;
  void draw() override;

  // The icons of the bar, left to right.
  enum Icon { QuickSaveIcon, QuickLoadIcon, BacklogIcon, AutoIcon, SkipIcon, HideIcon, OptionIcon };
  static constexpr int kIconCount = 7;
  // Icon i's hit area, 17 × 17 pixels with its edges.
  static HitArea iconArea(int i);
  // The window below the icon bar, where the message shows: a click there is no icon's.
  static HitArea messageArea();

  void clearText();
  void revealNext();
  void drawWindow();

  int32_t markFrame = 0;
  Surface* windowImage = nullptr;
  Surface* markImage = nullptr;
  Surface* markBackground = nullptr;
  Surface* icons[7] = {};
  Surface* iconBarBackground = nullptr;
  char lines[4][64] = {};
  int32_t column = 0;
  int32_t line = 0;
  int32_t revealTimer = 0;

 private:
  GameScene& scene() const { return scene_; }

  GameScene& scene_;
};

}  // namespace tavrin
