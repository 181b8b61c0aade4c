// The background: commands 0 to 4, the clock of the scene-wide effects and movies, the return to
// the title after command 16, and the snow.
#include "game/presentation/background.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// Keeps the scene's backdrop, times the scene-wide effects and makes the snow. A picture command
// loads into image and, when an effect is set, saves effectSurface into backSurface; update then
// steps the effect's frames, and draw paints into effectSurface. The command, effect, frame and
// redraw flag live in the game scene, not here. Snowflakes are separate tasks that borrow the four
// images Background owns.
constexpr const char* kSnowFiles[4] = {"Dat/Img/Snow00.tga", "Dat/Img/Snow01.tga",
                                       "Dat/Img/Snow02.tga", "Dat/Img/Snow03.tga"};
constexpr const char* kSnowNames[4] = {text::kTaskSnowImage0, text::kTaskSnowImage1,
                                       text::kTaskSnowImage2, text::kTaskSnowImage3};

constexpr uint32_t kWhite = 0xFFFFFF;

// Frames of each scene-wide effect, by command and effect 1–4; 0 where the effect has no end.
int effectFrames(int command, int effect) {
  // Rows are indexed by the command number itself, so their order must follow the cmd values from
  // 0. Effect 2 of ReturnToTitle, for example, takes the PlainBackground row and runs 32 frames.
  static const int table[][4] = {
      /* cmd::Background       */ {8, 32, 0, 0},
      /* cmd::BackgroundKeep   */ {8, 24, 24, 32},
      /* cmd::PlainBackground  */ {8, 32, 32, 32},
      /* cmd::BackgroundEffect */ {8, 8, 32, 0},
      /* cmd::Snow             */ {0, 0, 0, 1},
  };
  // Effects count from 1 and columns from 0, so effect 0 would read before its row.
  if (effect < 1 || effect > 4) return 0;
  if (command >= cmd::Background && command <= cmd::Snow) return table[command][effect - 1];
  // The return to the title has the plain background's transitions, the effects on the whole
  // picture those on the background alone.
  if (command == cmd::ReturnToTitle) return table[cmd::PlainBackground][effect - 1];
  if (command == cmd::ScreenEffect) return table[cmd::BackgroundEffect][effect - 1];
  return 0;
}

template <size_t N>
void copyPath(char (&field)[N], const char* path) {
  std::strncpy(field, path, N - 1);
  field[N - 1] = 0;
}

}  // namespace

Background::Background(GameScene& scene, const char* path) : scene_(scene) {
  DisplayService& display = scene.services.display;
  image = TaskList::add(new Surface(display.screenRect.right, display.screenRect.bottom, &display),
                        text::kTaskBackgroundImage, priority::kSurface, nullptr);
  for (int i = 0; i < 4; ++i) {
    snowImages[i] =
        TaskList::add(new Surface(32, 32, &display), kSnowNames[i], priority::kSurface, nullptr);
    snowImages[i]->LoadTga(kSnowFiles[i]);
  }
  image->LoadBmp(path);
  copyPath(imageName, path);
}

Background::~Background() {
  killTask(image);
  for (Surface* s : snowImages) killTask(s);
}

const Rect& Background::screenRect() const { return scene_.services.display.screenRect; }

void Background::keepOrRemoveCharacters(const ScriptCommand& c) {
  if (c.keep == 0) scene().removeCharacters();
}

void Background::keepOldPicture() {
  GameScene& g = scene();
  // The commands load into image alone, so effectSurface still holds the picture last drawn; it is
  // saved here before draw paints over it.
  if (g.effect != effect::None) g.effectSurface->Blit(0, 0, g.backSurface);
}

void Background::changeImage(const ScriptCommand& c) {
  std::memcpy(imageName, c.path, sizeof imageName);
  image->LoadBmp(imageName);
  keepOldPicture();
}

void Background::changeImageKeep(const ScriptCommand& c) {
  std::memcpy(imageName, c.path, sizeof imageName);
  image->LoadBmp(imageName);
  keepOrRemoveCharacters(c);
  keepOldPicture();
}

void Background::changeToColor(const ScriptCommand& c) {
  copyPath(imageName, c.colour == 0 ? kBlackImage : kWhiteImage);
  image->LoadBmp(imageName);
  keepOrRemoveCharacters(c);
  keepOldPicture();
}

void Background::imageEffect() {
  GameScene& g = scene();
  if (g.effect == effect::picture::Negative) image->BlitNegative(0, 0, g.backSurface);
}

void Background::snow(uint8_t mode) { setSnow(mode); }

void Background::setSnow(uint8_t mode) {
  // Old flakes go first, so a repeated kSnowOn starts a fresh set instead of adding to it.
  for (Snowflake*& f : flakes) {
    killTask(f);
    f = nullptr;
  }
  snowMode = mode;
  if (mode != kSnowOn) return;
  for (Snowflake*& f : flakes)
    f = TaskList::add(new Snowflake(*this), text::kTaskSnowflake, priority::kSnowflake, this);
}

void Background::update() {
  GameScene& g = scene();
  uint8_t startCommand = g.command;
  if (g.command == cmd::Movie) {
    DisplayService& display = g.services.display;
    auto end = [&] {
      display.closeMovie();
      g.command = kNoCommand;
      g.state = Step;
      g.services.program.requestRepaint();
      g.redraw = 1;
    };
    if (g.effect == effect::movie::Skippable && g.modes.skipping == 1) {
      end();
    } else if ((g.effect == effect::movie::Skippable || g.effect == effect::movie::Full) &&
               display.movieFinished()) {
      end();
    }
  } else if (g.command != kNoCommand) {
    int frames = effectFrames(g.command, g.effect);
    if (frames > 0) g.stepEffect(frames);
  }
  if (startCommand == cmd::ReturnToTitle && g.command == kNoCommand)
    g.services.program.switchScene(titleScene);

  if (snowMode != kSnowOff) {
    g.services.program.requestRepaint();
    g.redraw = 1;
  }
}

void Background::draw() {
  GameScene& g = scene();
  int f = g.effectFrame;
  if (g.command == cmd::BackgroundEffect) {
    switch (g.effect) {
      case effect::picture::Shake: {
        int dy = std::rand() % 16 - 8;
        int dx = std::rand() % 16 - 8;
        image->Blit(dx, dy, g.effectSurface);
        break;
      }
      case effect::picture::Flash:
        image->BlitFadeColor(0, 0, f * 32, kWhite, g.effectSurface);
        break;
      case effect::picture::Negative:
        // The level falls from 256 at frame 0 to 0 at 8, the negative stands alone for frames 9 to
        // 24, and the level climbs from 32 at 25 back to 256 at 32.
        if (f <= 8)
          image->BlitCrossfade(0, 0, (8 - f) * 32, g.backSurface, g.effectSurface);
        else if (f <= 24)
          g.backSurface->Blit(0, 0, g.effectSurface);
        else
          image->BlitCrossfade(0, 0, (f - 24) * 32, g.backSurface, g.effectSurface);
        break;
      default:
        break;
    }
  } else if (g.redraw == 1) {
    image->Blit(0, 0, g.effectSurface);
  }
}

Snowflake::Snowflake(const Background& background)
    : background_(background), screen_(background.screenRect()) {
  int w = screen_.right, h = screen_.bottom;
  kind = std::rand() % 4;
  x = (std::rand() % (w + 64) - 32) * 16;
  y = (std::rand() % (h + 64) - 32) * 16;
  dx = 8 - std::rand() % 16;
  dy = std::rand() % 32 + 64;
  phase = std::rand() % 64;
}

void Snowflake::update() {
  // A flake that drifts out at one side comes back in at the other; the margins keep it out of
  // view with its sway while it is beyond the screen.
  x += dx;
  int right = (screen_.right + 4) * 16, left = -36 * 16;
  if (x >= right)
    x = left;
  else if (x < left)
    x = right - 1;
  y += dy;
  if (y >= 7680) {
    kind = std::rand() % 4;
    x = (std::rand() % (screen_.right + 64) - 32) * 16;
    y = -512;
  }
  ++phase;
}

int Snowflake::sway() const {
  // π/16 is the single-precision constant; the product and the sine are in double precision,
  // so the sway never reaches 4.
  return static_cast<int>(4.0 * std::sin(phase * static_cast<double>(0.19634955f)));
}

void Snowflake::draw() {
  // The sway shifts the drawing alone, never x. The null target keeps flakes out of effectSurface,
  // so keepOldPicture does not copy them.
  background_.snowImages[kind & 3]->BlitAlpha(x / 16 + sway(), y / 16, nullptr);
}

}  // namespace tavrin
