// The option screen: its controls and their areas, the slider formulas, the markers, the fade-in
// and the screens and questions it opens.
#include "game/menus/option_screen.h"

#include <algorithm>
#include <vector>

#include "game/menus/save_load_screen.h"
#include "game/script/game_scene.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

constexpr int kHoverLevel = 127;

struct Area : HitArea {
  bool hit(const InputService& input) const { return input.hitTest(*this); }
};

Area speedButton(int i) { return {{592 - 80 * i, 32, 624 - 80 * i, 64}}; }
constexpr Area kMusicSlider{{370, 78, 602, 110}};
constexpr Area kSoundSlider{{370, 128, 602, 160}};
constexpr Area kWindowButton{{392, 176, 424, 206}};
constexpr Area kFullScreenButton{{552, 176, 584, 206}};
constexpr Area kSaveButton{{370, 258, 456, 292}};
constexpr Area kLoadButton{{528, 258, 604, 292}};
constexpr Area kCloseButton{{480, 368, 630, 384}};
constexpr Area kTitleButton{{480, 402, 630, 418}};
constexpr Area kQuitButton{{480, 432, 630, 448}};

// The sliders' travel: the mouse x held to 386…586; the left end is silence.
int sliderX(const InputService& input) { return std::clamp<int>(input.mouseX, 386, 586); }
int32_t musicVolumeAt(int sx) { return sx == 386 ? -10000 : 25 * (sx - 546); }
int32_t soundVolumeAt(int sx) { return sx == 386 ? -10000 : 30 * (sx - 586); }
// Division truncates toward zero, as the marker positions are defined.
int musicMarkerX(int32_t volume) { return std::max(370, static_cast<int>(volume / 25) + 530); }
int soundMarkerX(int32_t volume) { return std::max(370, static_cast<int>(volume / 30) + 570); }

// Where on a slider a click gives the volume, or the nearest volume its travel has: the keyboard
// puts the pointer there, and steps from there.
int musicSliderX(int32_t volume) {
  return std::clamp(static_cast<int>(volume / 25) + 546, 386, 586);
}
int soundSliderX(int32_t volume) {
  return std::clamp(static_cast<int>(volume / 30) + 586, 386, 586);
}
// Left or Right moves a slider by a twentieth of its travel.
constexpr int kSliderStep = 10;

// The controls in reading order, as the keyboard goes through them: the text speeds from the left
// (the slowest first), the sliders at their values, the display modes, the save and load
// buttons, and the three commands.
enum { kMusicItem = 4, kSoundItem = 5 };
std::vector<NavigationItem> navigationItems(const SystemData& system) {
  std::vector<NavigationItem> items;
  for (int i = 3; i >= 0; --i) items.emplace_back(speedButton(i));
  items.emplace_back(kMusicSlider, musicSliderX(system.musicVolume), kMusicSlider.centreY());
  items.emplace_back(kSoundSlider, soundSliderX(system.soundVolume), kSoundSlider.centreY());
  for (const Area& a : {kWindowButton, kFullScreenButton, kSaveButton, kLoadButton, kCloseButton,
                        kTitleButton, kQuitButton})
    items.emplace_back(a);
  return items;
}

// A speed from a damaged system file lands the marker off the picture instead of overflowing.
int speedMarkerX(int32_t speed) {
  return static_cast<int>(std::clamp<int64_t>(592 - 80 * static_cast<int64_t>(speed), -640, 640));
}

Surface* loadedSurface(DisplayService& display, int width, int height, const char* name,
                       const char* file) {
  Surface* s =
      TaskList::add(new Surface(width, height, &display), name, priority::kSurface, nullptr);
  s->LoadBmp(file);
  return s;
}

}  // namespace

OptionScreen::OptionScreen(GameScene& scene, int32_t fadeFrames)
    : fadeFrames(fadeFrames), navigator(scene.services.input), scene_(scene) {
  DisplayService& display = scene.services.display;
  background = loadedSurface(display, 640, 480, text::kTaskOptionImage, "Dat/Img/Option.bmp");
  calendar = loadedSurface(display, 224, 250, text::kTaskCalendar, "Dat/Img/Calander12Month.bmp");
  mark = loadedSurface(display, 32, 32, text::kTaskSelectMark, "Dat/Img/Select.bmp");
  saveButton = loadedSurface(display, 128, 32, text::kTaskSaveButton, "Dat/Img/OptSave.bmp");
  loadButton = loadedSurface(display, 128, 32, text::kTaskSaveButton, "Dat/Img/OptLoad.bmp");
  closeButton = loadedSurface(display, 150, 16, text::kTaskCloseButton, "Dat/Img/OptEndOption.bmp");
  titleButton = loadedSurface(display, 150, 16, text::kTaskTitleButton, "Dat/Img/OptGoTitle.bmp");
  quitButton = loadedSurface(display, 150, 16, text::kTaskQuitButton, "Dat/Img/OptEndGame.bmp");
}

OptionScreen::~OptionScreen() {
  for (Surface* s :
       {background, calendar, mark, saveButton, loadButton, closeButton, titleButton, quitButton})
    killTask(s);
}

void OptionScreen::close() {
  killTask(this);
  scene().state = ClickWait;
}

void OptionScreen::openSaveLoad(uint8_t saveMode) {
  TaskList::add(new SaveLoadScreen(scene().services, saveMode, *this, &scene()),
                saveMode == 1 ? text::kTaskSaveScreen : text::kTaskLoadScreen,
                priority::kSaveLoadScreen, static_cast<Task*>(this));
}

void OptionScreen::update() {
  GameScene& game = scene();
  const GameServices& services = game.services;
  ++game.sleep;
  services.program.requestRepaint();
  game.redraw = 1;
  if (fadeFrames > 0) {
    --fadeFrames;
    return;
  }

  InputService& input = services.input;
  SystemData& system = services.system;
  const std::vector<NavigationItem> items = navigationItems(system);
  const int on = navigator.current(items);
  if ((on == kMusicItem || on == kSoundItem) && (input.keyLeft || input.keyRight)) {
    // Left and Right step the slider the keyboard is on, as a click a step along would.
    const bool music = on == kMusicItem;
    int x = music ? musicSliderX(system.musicVolume) : soundSliderX(system.soundVolume);
    x = std::clamp(x + kSliderStep * (input.keyRight - input.keyLeft), 386, 586);
    input.warpPointer(x, items[static_cast<size_t>(on)].y);
    if (music) {
      system.musicVolume = musicVolumeAt(x);
      services.audio.setMusicVolume(system.musicVolume);
    } else {
      system.soundVolume = soundVolumeAt(x);
      game.hideSound->play(system.soundVolume);
    }
    navigator.update(items, KeyboardNavigator::Keys::UpDownAndTab);
  } else {
    navigator.update(items);
  }
  if (input.click) {
    for (int i = 0; i < 4; ++i)
      if (speedButton(i).hit(input)) system.textSpeed = i;
    if (kMusicSlider.hit(input)) {
      system.musicVolume = musicVolumeAt(sliderX(input));
      services.audio.setMusicVolume(system.musicVolume);
    }
    if (kSoundSlider.hit(input)) {
      system.soundVolume = soundVolumeAt(sliderX(input));
      game.hideSound->play(system.soundVolume);
    }
    if (kWindowButton.hit(input))
      services.display.leaveFullScreen();
    else if (kFullScreenButton.hit(input))
      services.display.enterFullScreen();
    if (kSaveButton.hit(input)) openSaveLoad(1);
    if (kLoadButton.hit(input)) openSaveLoad(0);
    if (kCloseButton.hit(input)) {
      close();
      return;
    }
    if (kTitleButton.hit(input)) services.program.returnToTitle();
    if (kQuitButton.hit(input)) services.program.confirmClose();
  }
  if (input.cancel) close();
}

void OptionScreen::draw() {
  if (fadeFrames > 0) {
    background->BlitBlendKeyed(0, 0, (8 - fadeFrames) * 32, colorKey, nullptr);
    return;
  }
  if (scene().state == ClickWait) return;
  background->Blit(0, 0, nullptr);

  const InputService& input = scene().services.input;
  const SystemData& system = scene().services.system;
  for (int i = 0; i < 4; ++i)
    if (speedButton(i).hit(input))
      mark->BlitBlendKeyed(speedButton(i).left, 32, kHoverLevel, colorKey, nullptr);
  if (kMusicSlider.hit(input))
    mark->BlitBlendKeyed(sliderX(input) - 16, 78, kHoverLevel, colorKey, nullptr);
  if (kSoundSlider.hit(input))
    mark->BlitBlendKeyed(sliderX(input) - 16, 128, kHoverLevel, colorKey, nullptr);
  if (kWindowButton.hit(input))
    mark->BlitBlendKeyed(392, 176, kHoverLevel, colorKey, nullptr);
  else if (kFullScreenButton.hit(input))
    mark->BlitBlendKeyed(552, 176, kHoverLevel, colorKey, nullptr);

  mark->BlitKeyed(speedMarkerX(system.textSpeed), 32, colorKey, nullptr);
  mark->BlitKeyed(musicMarkerX(system.musicVolume), 78, colorKey, nullptr);
  mark->BlitKeyed(soundMarkerX(system.soundVolume), 128, colorKey, nullptr);
  mark->BlitKeyed(system.fullScreen == 0 ? 392 : 552, 176, colorKey, nullptr);

  struct Button {
    Surface* image;
    const Area& area;
  };
  const Button buttons[] = {{saveButton, kSaveButton},
                            {loadButton, kLoadButton},
                            {closeButton, kCloseButton},
                            {titleButton, kTitleButton},
                            {quitButton, kQuitButton}};
  for (const Button& b : buttons)
    b.image->BlitBlendKeyed(b.area.left, b.area.top, kHoverLevel, colorKey, nullptr);
  for (const Button& b : buttons)
    if (b.area.hit(input)) b.image->BlitKeyed(b.area.left, b.area.top, colorKey, nullptr);
}

}  // namespace tavrin
