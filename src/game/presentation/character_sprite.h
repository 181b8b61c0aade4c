// A character sprite: one 512×512 character picture in a slot, its position and the effect with
// which it appears, changes, moves, flashes or leaves.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "game/script/script_format.h"

namespace tavrin {

class Surface;
class GameScene;
struct ScriptCommand;

class CharacterSprite : public Task {
 public:
  // A sprite in the game scene's picture.
  explicit CharacterSprite(GameScene& scene);
  ~CharacterSprite() override;
  void update() override;
  void draw() override;

  // The character commands, with the operands the interpreter read.
  void show(const ScriptCommand& c);
  void change(const ScriptCommand& c);
  void remove();
  void move(const ScriptCommand& c);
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
  GameScene& scene() const { return scene_; }

  GameScene& scene_;
};

}  // namespace tavrin
