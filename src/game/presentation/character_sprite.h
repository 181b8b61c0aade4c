// A character sprite: one 512×512 character picture in a slot, its position and the effect with
// which it appears, changes, moves, flashes or leaves.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "game/script/script_format.h"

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
  // The command whose effect runs on this sprite (show to flash), or kNoCommand.
  uint8_t effect = kNoCommand;
  int32_t moveDelta = 0;

 private:
  GameScene& scene() const;
};

}  // namespace tavrin
