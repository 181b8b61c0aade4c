// The background: the scene's picture, commands 0 to 4, the clock of every scene-wide effect,
// and the snow.
#pragma once

#include <cstdint>

#include "core/task.h"
#include "platform/rect.h"

namespace tavrin {

class Surface;
class GameScene;
class Snowflake;
struct ScriptCommand;

// The pictures of command 2, and the background a game starts on.
inline constexpr char kBlackImage[] = "Dat/Img/Black.bmp";
inline constexpr char kWhiteImage[] = "Dat/Img/White.bmp";

class Background : public Task {
 public:
  // The background of the game scene, starting on the picture of path.
  Background(GameScene& scene, const char* path);
  ~Background() override;
  void update() override;
  void draw() override;

  // The background commands, with the operands the interpreter read.
  void changeImage(const ScriptCommand& c);      // cmd::Background
  void changeImageKeep(const ScriptCommand& c);  // cmd::BackgroundKeep
  void changeToColor(const ScriptCommand& c);    // cmd::PlainBackground
  void imageEffect();                            // cmd::BackgroundEffect
  void snow(uint8_t mode);                       // cmd::Snow
  void setSnow(uint8_t mode);
  // The picture's area, where the snow falls.
  const Rect& screenRect() const;

  Surface* image = nullptr;
  Surface* snowImages[4] = {};
  char imageName[256] = {};
  Snowflake* flakes[16] = {};
  uint8_t snowMode = 0;

 private:
  GameScene& scene() const { return scene_; }
  // The keep byte of the keep and plain background commands: 0 removes every character.
  void keepOrRemoveCharacters(const ScriptCommand& c);
  // With an effect, the picture as last composed becomes the transition's old picture.
  void keepOldPicture();

  GameScene& scene_;
};

class Snowflake : public Task {
 public:
  // A flake of the background's snow, drawn with its pictures.
  explicit Snowflake(const Background& background);
  void update() override;
  void draw() override;
  // The sideways sway in pixels at this phase: −3 … 3 over 32 frames.
  int sway() const;

  // Positions and speeds in sixteenths of a pixel.
  int32_t kind = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t phase = 0;

 private:
  const Background& background_;
  const Rect& screen_;
};

}  // namespace tavrin
