// Character sprites: commands 5 to 9, the effect clock of each, and their drawing into the scene.
#include "game/presentation/character_sprite.h"

#include <cmath>
#include <cstring>

#include "core/program_control.h"
#include "game/script/game_scene.h"
#include "game/script/script_cursor.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// π/32 as the single-precision constant, used in double precision.
constexpr double kPiBy32 = static_cast<double>(0.09817477f);

// Frames of each sprite effect by command (show to flash) and the scene's effect byte 1–5; 0 = no
// end.
int spriteFrames(int command, int effect) {
  // Rows follow the command numbers from cmd::ShowCharacter upwards and columns follow the effect
  // byte less one, so reordering either needs the same change here. Moving with effect 2 reads row
  // 3, column 1: 16 frames.
  static const int table[5][5] = {
      /* cmd::ShowCharacter   */ {8, 16, 16, 16, 16},
      /* cmd::ChangeCharacter */ {8, 0, 0, 0, 0},
      /* cmd::RemoveCharacter */ {8, 16, 16, 16, 16},
      /* cmd::MoveCharacter   */ {16, 16, 16, 0, 0},
      /* cmd::CharacterEffect */ {32, 0, 0, 0, 0},
  };
  // Keeps the index inside the table. The 0 returned here makes update leave the effect unstepped.
  if (!isCharacterCommand(command) || effect < 1 || effect > 5) return 0;
  return table[command - cmd::ShowCharacter][effect - 1];
}

}  // namespace

CharacterSprite::CharacterSprite(GameScene& scene) : scene_(scene) {
  image = TaskList::add(new Surface(512, 512, &scene.services.display), text::kTaskCharacterImage,
                        priority::kSurface, nullptr);
  backImage = TaskList::add(new Surface(512, 512, &scene.services.display),
                            text::kTaskCharacterBack, priority::kSurface, nullptr);
}

CharacterSprite::~CharacterSprite() {
  killTask(image);
  killTask(backImage);
}

// The operand is the picture's centre, so a centre of 320 gives x = 64. The copied rectangle
// covers the area the sprite will fill, which lines backImage up with image pixel by pixel.
// FromCentre copies at 64 instead of x because its fade happens there, before the slide.
void CharacterSprite::show(const ScriptCommand& c) {
  GameScene& g = scene();
  std::memcpy(imageName, c.path, sizeof imageName);
  image->LoadBmp(imageName);
  x = c.x - 256;
  if (g.effect == effect::showCharacter::Fade)
    g.effectSurface->BlitRect(0, 0, {x, -32, x + 512, 480}, backImage);
  if (g.effect == effect::showCharacter::FromCentre)
    g.effectSurface->BlitRect(0, 0, {64, -32, 576, 480}, backImage);
  if (g.effect != effect::None) effect = cmd::ShowCharacter;
}

// The position stays as it was; only the picture is replaced, and the crossfade starts from the
// scene area at the old x.
void CharacterSprite::change(const ScriptCommand& c) {
  GameScene& g = scene();
  std::memcpy(imageName, c.path, sizeof imageName);
  image->LoadBmp(imageName);
  if (g.effect != effect::None) {
    g.effectSurface->BlitRect(0, 0, {x, -32, x + 512, 480}, backImage);
    effect = cmd::ChangeCharacter;
  }
}

// With an effect the sprite must live on to draw its exit; update kills it after the last frame.
void CharacterSprite::remove() {
  if (scene().effect == effect::None)
    killTask(this);
  else
    effect = cmd::RemoveCharacter;
}

// x takes the destination at once, and moveDelta keeps the way back to the start for draw to
// shrink. From x = 64 to centre 480: x = 224, moveDelta = −160.
void CharacterSprite::move(const ScriptCommand& c) {
  GameScene& g = scene();
  int centre = c.x;
  moveDelta = x - (centre - 256);
  x = centre - 256;
  if (g.effect != effect::None) effect = cmd::MoveCharacter;
}

void CharacterSprite::negativeFlash() {
  GameScene& g = scene();
  if (g.effect == effect::characterEffect::Negative) image->BlitNegative(0, 0, backImage);
  if (g.effect != effect::None) effect = cmd::CharacterEffect;
}

void CharacterSprite::stepEffect(int frames) {
  GameScene& g = scene();
  ++g.effectFrame;
  if (g.effectFrame >= frames) {
    effect = kNoCommand;
    g.command = kNoCommand;
    g.state = Step;
  }
  scene().services.program.requestRepaint();
  g.redraw = 1;
}

void CharacterSprite::update() {
  if (effect == kNoCommand) return;
  GameScene& g = scene();
  int frames = spriteFrames(effect, g.effect);
  if (frames == 0) return;
  // Read before stepping, because stepEffect clears effect on the last frame.
  bool removing = effect == cmd::RemoveCharacter;
  stepEffect(frames);
  if (removing && effect == kNoCommand) {
    killTask(this);
    // Undoes the redraw set by stepEffect: with effect cleared, draw's default case would
    // otherwise paint the removed character at x again.
    g.redraw = 0;
  }
}

void CharacterSprite::draw() {
  GameScene& g = scene();
  Surface* e = g.effectSurface;
  const int f = g.effectFrame;
  const int y = -32;
  switch (effect) {
    case cmd::ShowCharacter:
      switch (g.effect) {
        case effect::showCharacter::Fade:
          image->BlitCrossfadeKeyed(x, y, f * 32, colorKey, backImage, e);
          break;
        case effect::showCharacter::FromLeft:
          // Starts at −512, just off the left edge, and reaches x at frame 16. For x = 64, frame 8
          // gives 576 · 8 / 16 − 512 = −224.
          image->BlitKeyed((x + 512) * f / 16 - 512, y, colorKey, e);
          break;
        case effect::showCharacter::FromRight:
          image->BlitKeyed((x - 640) * f / 16 + 640, y, colorKey, e);
          break;
        case effect::showCharacter::FromBelow:
          image->BlitKeyed(x, 480 - 32 * f, colorKey, e);
          break;
        case effect::showCharacter::FromCentre:
          // Eight frames of fading in at 64, the middle of a 640-pixel picture, then eight of
          // sliding to x. For x = 224, frame 12 draws at 160 · 4 / 8 + 64 = 144.
          if (f < 8)
            image->BlitCrossfadeKeyed(64, y, f * 32, colorKey, backImage, e);
          else
            image->BlitKeyed((x - 64) * (f - 8) / 8 + 64, y, colorKey, e);
          break;
        default:
          break;
      }
      break;
    case cmd::ChangeCharacter:
      if (g.effect == effect::changeCharacter::Crossfade)
        image->BlitCrossfadeKeyed(x, y, f * 32, colorKey, backImage, e);
      break;
    case cmd::RemoveCharacter:
      switch (g.effect) {
        case effect::removeCharacter::Fade:
          image->BlitBlendKeyed(x, y, (8 - f) * 32, colorKey, e);
          break;
        case effect::removeCharacter::ToLeft:
          image->BlitKeyed(x - (x + 512) * f / 16, y, colorKey, e);
          break;
        case effect::removeCharacter::ToRight:
          image->BlitKeyed(x + (640 - x) * f / 16, y, colorKey, e);
          break;
        case effect::removeCharacter::ToBelow:
          image->BlitKeyed(x, 32 * f - 32, colorKey, e);
          break;
        case effect::removeCharacter::ToCentre:
          // The reverse order of FromCentre: slide to the middle first, then fade out there.
          if (f < 8)
            image->BlitKeyed(x + (64 - x) * f / 8, y, colorKey, e);
          else
            image->BlitBlendKeyed(64, y, (16 - f) * 32, colorKey, e);
          break;
        default:
          break;
      }
      break;
    case cmd::MoveCharacter:
      switch (g.effect) {
        case effect::moveCharacter::Linear:
          // The remaining share of the way is added to the destination. With x = 224 and moveDelta
          // = −160, frame 0 gives 64 and frame 8 gives 144.
          image->BlitKeyed(x + (16 - f) * moveDelta / 16, y, colorKey, e);
          break;
        case effect::moveCharacter::EaseOut:
          // The sine rises quickly at first, so the sprite slows towards its goal: the same move
          // stands at 177 by frame 8, past the midpoint of 144.
          image->BlitKeyed(x + moveDelta - static_cast<int>(std::sin(f * kPiBy32) * moveDelta), y,
                           colorKey, e);
          break;
        case effect::moveCharacter::EaseIn:
          // The cosine falls slowly at first, so the sprite gathers speed: the same move has only
          // reached 111 by frame 8.
          image->BlitKeyed(x + static_cast<int>(std::cos(f * kPiBy32) * moveDelta), y, colorKey, e);
          break;
        default:
          break;
      }
      break;
    case cmd::CharacterEffect:
      if (g.effect == effect::characterEffect::Negative) {
        // 256 shows the normal picture and 0 the negative in backImage. The level falls over 8
        // frames, holds at 0 through frame 24 and climbs back by frame 32; frames 4 and 28 both
        // give 128.
        int level = f <= 8 ? (8 - f) * 32 : f <= 24 ? 0 : (f - 24) * 32;
        image->BlitCrossfadeKeyed(x, y, level, colorKey, backImage, e);
      }
      break;
    default:
      if (g.redraw == 1) image->BlitKeyed(x, y, colorKey, e);
      break;
  }
}

}  // namespace tavrin
