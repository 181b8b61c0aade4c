// A character sprite: one 512×512 character picture in a slot, its position and the effect with
// which it appears, changes, moves, flashes or leaves.
#pragma once

#include <cstdint>

#include "core/task.h"

namespace tavrin {

class Surface;
class GameScene;

class CharacterSprite : public Task {
 public:
  CharacterSprite();
  ~CharacterSprite() override;
  void update() override;
  void draw() override;

  // Commands 5 to 9, with the game scene's pos right after the slot byte.
  void show();
  void change();
  void remove();
  void move();
  void negativeFlash();
  void stepEffect(int frames);

  Surface* image = nullptr;
  Surface* backImage = nullptr;
  char imageName[256] = {};
  int32_t x = 0;
  uint8_t effect = 0xFF;
  int32_t moveDelta = 0;

 private:
  GameScene& scene() const;
};

}  // namespace tavrin
