// Character sprites: commands 5 to 9, the effect clock of each, and their drawing into the scene.
#include "game/presentation/character_sprite.h"

#include <cmath>
#include <cstring>

#include "core/application.h"
#include "game/script/game_scene.h"
#include "graphics/surface.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// π/32 as the single-precision constant, used in double precision.
constexpr double kPiBy32 = static_cast<double>(0.09817477f);

// Frames of each sprite effect by command (5–9) and the scene's effect byte 1–5; 0 = no end.
int spriteFrames(int command, int effect) {
  static const int table[5][5] = {
      /* 5 show   */ {8, 16, 16, 16, 16},
      /* 6 change */ {8, 0, 0, 0, 0},
      /* 7 remove */ {8, 16, 16, 16, 16},
      /* 8 move   */ {16, 16, 16, 0, 0},
      /* 9 flash  */ {32, 0, 0, 0, 0},
  };
  if (command < 5 || command > 9 || effect < 1 || effect > 5) return 0;
  return table[command - 5][effect - 1];
}

}  // namespace

GameScene& CharacterSprite::scene() const { return *static_cast<GameScene*>(owner); }

CharacterSprite::CharacterSprite() {
  image =
      TaskList::add(new Surface(512, 512), text::kTaskCharacterImage, priority::kSurface, nullptr);
  backImage =
      TaskList::add(new Surface(512, 512), text::kTaskCharacterBack, priority::kSurface, nullptr);
}

CharacterSprite::~CharacterSprite() {
  killTask(image);
  killTask(backImage);
}

static int16_t takeX(GameScene& g) {
  auto v = static_cast<int16_t>(g.scriptByte() | (g.scriptByte(1) << 8));
  g.pos += 2;
  return v;
}

void CharacterSprite::show() {
  GameScene& g = scene();
  g.takeString(imageName);
  image->LoadBmp(imageName);
  x = takeX(g) - 256;
  if (g.effect == 1) g.effectSurface->BlitRect(0, 0, {x, -32, x + 512, 480}, backImage);
  if (g.effect == 5) g.effectSurface->BlitRect(0, 0, {64, -32, 576, 480}, backImage);
  if (g.effect != 0) effect = 5;
}

void CharacterSprite::change() {
  GameScene& g = scene();
  g.takeString(imageName);
  image->LoadBmp(imageName);
  if (g.effect != 0) {
    g.effectSurface->BlitRect(0, 0, {x, -32, x + 512, 480}, backImage);
    effect = 6;
  }
}

void CharacterSprite::remove() {
  if (scene().effect == 0)
    killTask(this);
  else
    effect = 7;
}

void CharacterSprite::move() {
  GameScene& g = scene();
  int centre = takeX(g);
  moveDelta = x - (centre - 256);
  x = centre - 256;
  if (g.effect != 0) effect = 8;
}

void CharacterSprite::negativeFlash() {
  GameScene& g = scene();
  if (g.effect == 1) image->BlitNegative(0, 0, backImage);
  if (g.effect != 0) effect = 9;
}

void CharacterSprite::stepEffect(int frames) {
  GameScene& g = scene();
  ++g.effectFrame;
  if (g.effectFrame >= frames) {
    effect = 0xFF;
    g.command = kNoCommand;
    g.state = Step;
  }
  app->requestRepaint();
  g.redraw = 1;
}

void CharacterSprite::update() {
  if (effect == 0xFF) return;
  GameScene& g = scene();
  int frames = spriteFrames(effect, g.effect);
  if (frames == 0) return;
  bool removing = effect == 7;
  stepEffect(frames);
  if (removing && effect == 0xFF) {
    killTask(this);
    g.redraw = 0;
  }
}

void CharacterSprite::draw() {
  GameScene& g = scene();
  Surface* e = g.effectSurface;
  const int f = g.effectFrame;
  const int y = -32;
  switch (effect) {
    case 5:
      switch (g.effect) {
        case 1:
          image->BlitCrossfadeKeyed(x, y, f * 32, colorKey, backImage, e);
          break;
        case 2:
          image->BlitKeyed((x + 512) * f / 16 - 512, y, colorKey, e);
          break;
        case 3:
          image->BlitKeyed((x - 640) * f / 16 + 640, y, colorKey, e);
          break;
        case 4:
          image->BlitKeyed(x, 480 - 32 * f, colorKey, e);
          break;
        case 5:
          if (f < 8)
            image->BlitCrossfadeKeyed(64, y, f * 32, colorKey, backImage, e);
          else
            image->BlitKeyed((x - 64) * (f - 8) / 8 + 64, y, colorKey, e);
          break;
        default:
          break;
      }
      break;
    case 6:
      if (g.effect == 1) image->BlitCrossfadeKeyed(x, y, f * 32, colorKey, backImage, e);
      break;
    case 7:
      switch (g.effect) {
        case 1:
          image->BlitBlendKeyed(x, y, (8 - f) * 32, colorKey, e);
          break;
        case 2:
          image->BlitKeyed(x - (x + 512) * f / 16, y, colorKey, e);
          break;
        case 3:
          image->BlitKeyed(x + (640 - x) * f / 16, y, colorKey, e);
          break;
        case 4:
          image->BlitKeyed(x, 32 * f - 32, colorKey, e);
          break;
        case 5:
          if (f < 8)
            image->BlitKeyed(x + (64 - x) * f / 8, y, colorKey, e);
          else
            image->BlitBlendKeyed(64, y, (16 - f) * 32, colorKey, e);
          break;
        default:
          break;
      }
      break;
    case 8:
      switch (g.effect) {
        case 1:
          image->BlitKeyed(x + (16 - f) * moveDelta / 16, y, colorKey, e);
          break;
        case 2:
          image->BlitKeyed(
              x + moveDelta - static_cast<int>(std::sin(f * kPiBy32) * moveDelta),
              y, colorKey, e);
          break;
        case 3:
          image->BlitKeyed(
              x + static_cast<int>(std::cos(f * kPiBy32) * moveDelta), y,
              colorKey, e);
          break;
        default:
          break;
      }
      break;
    case 9:
      if (g.effect == 1) {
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
