// The option screen over a running game, frame by frame: the controls and the slider formulas,
// what the sliders do to the sound, the markers and buttons, the fade-in, closing, the display
// mode, the questions and the save and load screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/task.h"
#include "game/menus/option_screen.h"
#include "game/menus/save_load_screen.h"
#include "game/menus/screen_fixture.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

class OptionScreenTest : public ScreenFixture {
 protected:
  // Each test starts with the option screen fully faded in over a game that waits at its first
  // message. The script has a second message so that a click or key leaking through to the game
  // would have somewhere to advance to. The pointer is parked away from the controls, so no hover
  // marker or lit button is in the picture.
  OptionScreenTest() {
    play("first message\n\nsecond message\n");
    openOption();
    h.platform.queueMouseMove(5, 470);  // over nothing
    h.frame(8);                         // the fade-in
  }
  // Runs a frame after the click, so callers can check the outcome straight away. Tests that need
  // to look at the frames themselves use h.clickAt instead.
  void click(int x, int y) {
    h.clickAt(x, y);
    h.frame();
  }
  bool optionOpen() { return countLiveTasks(text::kTaskOption) == 1; }
};

TEST_F(OptionScreenTest, ClicksSetTextSpeedAndVolumesAtTheEdgesOfTheirAreas) {
  // Values no click can give, so that every case shows what it changed.
  constexpr int32_t kSpeed = 9, kMusic = -1234, kSound = -4321;
  struct Case {
    int x, y;
    int32_t textSpeed, musicVolume, soundVolume;
  };
  const Case cases[] = {
      {592, 32, 0, kMusic, kSound},       {624, 64, 0, kMusic, kSound},
      {625, 40, kSpeed, kMusic, kSound},  {591, 40, kSpeed, kMusic, kSound},
      {544, 64, 1, kMusic, kSound},       {432, 32, 2, kMusic, kSound},
      {352, 50, 3, kMusic, kSound},       {384, 50, 3, kMusic, kSound},
      {400, 31, kSpeed, kMusic, kSound},  {370, 78, kSpeed, -10000, kSound},
      {386, 110, kSpeed, -10000, kSound}, {387, 90, kSpeed, -3975, kSound},
      {546, 90, kSpeed, 0, kSound},       {586, 90, kSpeed, 1000, kSound},
      {602, 90, kSpeed, 1000, kSound},    {603, 90, kSpeed, kMusic, kSound},
      {369, 90, kSpeed, kMusic, kSound},  {500, 77, kSpeed, kMusic, kSound},
      {500, 111, kSpeed, kMusic, kSound}, {370, 128, kSpeed, kMusic, -10000},
      {386, 160, kSpeed, kMusic, -10000}, {387, 140, kSpeed, kMusic, -5970},
      {500, 140, kSpeed, kMusic, -2580},  {586, 140, kSpeed, kMusic, 0},
      {602, 140, kSpeed, kMusic, 0},      {603, 140, kSpeed, kMusic, kSound},
      {500, 161, kSpeed, kMusic, kSound},
  };
  for (const Case& c : cases) {
    h.application->system.textSpeed = kSpeed;
    h.application->system.musicVolume = kMusic;
    h.application->system.soundVolume = kSound;
    click(c.x, c.y);
    EXPECT_EQ(h.application->system.textSpeed, c.textSpeed) << c.x << "," << c.y;
    EXPECT_EQ(h.application->system.musicVolume, c.musicVolume) << c.x << "," << c.y;
    EXPECT_EQ(h.application->system.soundVolume, c.soundVolume) << c.x << "," << c.y;
  }
  EXPECT_TRUE(optionOpen());
}

TEST_F(OptionScreenTest, ASliderTakesTheClickAloneNotTheDrag) {
  h.platform.queueMouseMove(500, 90);
  h.platform.queueLeftButton(true);
  h.frame(2);
  EXPECT_EQ(h.application->system.musicVolume, 25 * (500 - 546));
  h.platform.queueMouseMove(580, 90);
  h.frame(3);
  h.platform.queueLeftButton(false);
  h.frame();
  EXPECT_EQ(h.application->system.musicVolume, 25 * (500 - 546));
}

TEST_F(OptionScreenTest, TheMusicSliderSetsTheMusicVolumeAndTheSoundSliderPlaysTheSample) {
  Harness::writeFile("Bgm/tone.wav", pcm16Wave(sineWave(48000, 2, 48000, 440.0, 0.3), 2, 48000));
  ASSERT_TRUE(h.application->audio->loadAndPlayMusic("Bgm/tone.wav"));
  double atDefault = loudness();
  EXPECT_GT(atDefault, 0.01);
  click(386, 90);
  EXPECT_EQ(loudness(), 0.0);
  click(586, 90);
  EXPECT_GT(loudness(), atDefault * 2);
  h.application->audio->stopMusic();
  loudness();

  click(386, 140);  // silence: the sample plays nothing
  EXPECT_EQ(loudness(), 0.0);
  click(586, 140);
  EXPECT_GT(loudness(), 0.01);
}

TEST_F(OptionScreenTest, ArrowsAndTabGoThroughTheControlsInReadingOrderAndReturnActsThere) {
  expectPointerSteps(h, {
                            {Key::Down, false, 368, 48},  // the first key: the slowest speed
                            {Key::Right, false, 448, 48},
                            {Key::Right, false, 528, 48},
                            {Key::Right, false, 608, 48},
                            {Key::Right, false, 608, 48},
                            {Key::Down, false, 506, 94},   // the music slider, at -1000
                            {Key::Down, false, 520, 144},  // the sound slider, at -2000
                            {Key::Down, false, 408, 191},
                            {Key::Right, false, 568, 191},
                            {Key::Down, false, 566, 275},
                            {Key::Left, false, 413, 275},
                            {Key::Down, false, 555, 376},
                            {Key::Down, false, 555, 410},
                            {Key::Down, false, 555, 440},
                            {Key::Tab, false, 368, 48},
                            {Key::Tab, true, 555, 440},
                            {Key::Up, false, 555, 410},
                            {Key::Up, false, 555, 376},
                        });
  EXPECT_EQ(h.application->system.musicVolume, -1000);  // going onto a slider changes nothing
  EXPECT_EQ(h.application->system.soundVolume, -2000);
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_TRUE(option->killed());
  EXPECT_EQ(game->state, ClickWait);
}

TEST_F(OptionScreenTest, LeftAndRightStepASliderAsAClickAStepAlongWould) {
  Harness::writeFile("Bgm/tone.wav", pcm16Wave(sineWave(48000, 2, 48000, 440.0, 0.3), 2, 48000));
  ASSERT_TRUE(h.application->audio->loadAndPlayMusic("Bgm/tone.wav"));
  const double atDefault = loudness();
  expectPointerSteps(h, {{Key::Tab, false, 368, 48},
                         {Key::Tab, false, 448, 48},
                         {Key::Tab, false, 528, 48},
                         {Key::Tab, false, 608, 48},
                         {Key::Tab, false, 506, 94},
                         {Key::Right, false, 516, 94}});
  EXPECT_EQ(h.application->system.musicVolume, -750);
  EXPECT_GT(loudness(), atDefault);
  expectPointerSteps(h, {{Key::Left, false, 506, 94}, {Key::Left, false, 496, 94}});
  EXPECT_EQ(h.application->system.musicVolume, -1250);
  for (int x = 486; x >= 386; x -= 10) expectPointerSteps(h, {{Key::Left, false, x, 94}});
  EXPECT_EQ(h.application->system.musicVolume, -10000);  // the left end is silence
  EXPECT_EQ(loudness(), 0.0);
  expectPointerSteps(h, {{Key::Left, false, 386, 94}, {Key::Right, false, 396, 94}});
  EXPECT_EQ(h.application->system.musicVolume, -3750);
  h.application->audio->stopMusic();
  loudness();

  // The sound slider plays the sample at every step, and stops at its right end.
  expectPointerSteps(h, {{Key::Down, false, 520, 144}, {Key::Left, false, 510, 144}});
  EXPECT_EQ(h.application->system.soundVolume, -2280);
  EXPECT_GT(loudness(), 0.001);
  for (int x = 520; x <= 580; x += 10) expectPointerSteps(h, {{Key::Right, false, x, 144}});
  expectPointerSteps(h, {{Key::Right, false, 586, 144}, {Key::Right, false, 586, 144}});
  EXPECT_EQ(h.application->system.soundVolume, 0);
  // Up and Down still leave a slider; Return on one sets the value it already has.
  expectPointerSteps(h, {{Key::Up, false, 396, 94}});
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(h.application->system.musicVolume, -3750);
}

TEST_F(OptionScreenTest, MarkersShowTheCurrentValues) {
  struct Case {
    int32_t musicVolume, soundVolume;
    int musicX, soundX;
  };
  const Case cases[] = {{-1000, -2000, 490, 504}, {-10000, -10000, 370, 370},
                        {1000, 0, 570, 570},      {-3975, -5970, 371, 371},
                        {-26, -31, 529, 569},     {-4000, -6000, 370, 370}};
  for (const Case& c : cases) {
    h.application->system.musicVolume = c.musicVolume;
    h.application->system.soundVolume = c.soundVolume;
    h.frame();
    EXPECT_EQ(rowSpan(90, kMarkColor), std::make_pair(c.musicX, c.musicX + 31)) << c.musicVolume;
    EXPECT_EQ(rowSpan(140, kMarkColor), std::make_pair(c.soundX, c.soundX + 31)) << c.soundVolume;
  }
  for (int speed = 0; speed < 4; ++speed) {
    h.application->system.textSpeed = speed;
    h.frame();
    EXPECT_EQ(rowSpan(48, kMarkColor), std::make_pair(592 - 80 * speed, 623 - 80 * speed)) << speed;
  }
  // A speed no button gives (a damaged system file) puts its marker off the picture.
  for (int32_t speed : {-1, 8, INT32_MAX, INT32_MIN}) {
    h.application->system.textSpeed = speed;
    h.frame();
    EXPECT_EQ(rowSpan(48, kMarkColor), std::make_pair(-1, -1)) << speed;
  }
}

// The whole picture against one composed by hand from the solid images: the pointed-at control's
// marker at level 127, the opaque markers of the current values over it, the five buttons at level
// 127 and the pointed-at one at full strength.
TEST_F(OptionScreenTest, PointedAtControlsGetAHalfMarkerAndButtonsLightUp) {
  h.application->system.textSpeed = 1;
  h.application->system.musicVolume = -1000;  // marker at x 490
  h.application->system.soundVolume = -2000;  // marker at x 504
  struct Button {
    int left, top, right, bottom;  // the area under the mouse
    int width, height;             // the image, drawn at the area's top left
    uint32_t colour;
  };
  const Button buttons[] = {{370, 258, 456, 292, 128, 32, kSaveButtonColor},
                            {528, 258, 604, 292, 128, 32, kLoadButtonColor},
                            {480, 368, 630, 384, 150, 16, kCloseButtonColor},
                            {480, 402, 630, 418, 150, 16, kTitleButtonColor},
                            {480, 432, 630, 448, 150, 16, kQuitButtonColor}};
  auto within = [](int mx, int my, int l, int t, int r, int b) {
    return l <= mx && mx <= r && t <= my && my <= b;
  };
  struct Case {
    const char* what;
    int mouseX, mouseY;
  };
  const Case cases[] = {
      {"nothing", 5, 470},
      {"text speed 3, top left", 352, 32},
      {"text speed 1, bottom right", 544, 64},
      {"the current text speed", 520, 40},
      {"music slider", 450, 100},
      {"music slider left of its travel", 370, 78},
      {"sound slider right of its travel", 602, 160},
      {"window button", 424, 206},
      {"full-screen button", 552, 176},
      {"save button, below its image", 456, 292},
      {"right of the save button", 457, 270},
      {"load button", 528, 258},
      {"close button", 630, 384},
      {"title button", 480, 402},
      {"quit button", 555, 440},
      {"below the quit button", 555, 449},
  };
  for (const Case& c : cases) {
    h.platform.queueMouseMove(c.mouseX, c.mouseY);
    h.frame();
    std::vector<uint32_t> want(640 * 480, kOptionColor);
    auto paint = [&](int x, int y, int w, int hgt, auto pixel) {
      for (int row = std::max(y, 0); row < std::min(y + hgt, 480); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, 640); ++col)
          want[static_cast<size_t>(row * 640 + col)] = pixel(want[static_cast<size_t>(row * 640 + col)]);
    };
    auto halfMark = [](uint32_t under) { return mixPixel(kMarkColor, under, 127); };
    auto mark = [](uint32_t) { return kMarkColor; };
    const int mx = c.mouseX, my = c.mouseY, sx = std::clamp(mx, 386, 586);
    for (int i = 0; i < 4; ++i)
      if (within(mx, my, 592 - 80 * i, 32, 624 - 80 * i, 64))
        paint(592 - 80 * i, 32, 32, 32, halfMark);
    if (within(mx, my, 370, 78, 602, 110)) paint(sx - 16, 78, 32, 32, halfMark);
    if (within(mx, my, 370, 128, 602, 160)) paint(sx - 16, 128, 32, 32, halfMark);
    if (within(mx, my, 392, 176, 424, 206))
      paint(392, 176, 32, 32, halfMark);
    else if (within(mx, my, 552, 176, 584, 206))
      paint(552, 176, 32, 32, halfMark);
    paint(592 - 80 * 1, 32, 32, 32, mark);
    paint(490, 78, 32, 32, mark);
    paint(504, 128, 32, 32, mark);
    paint(392, 176, 32, 32, mark);
    for (const Button& b : buttons) {
      bool pointed = within(mx, my, b.left, b.top, b.right, b.bottom);
      paint(b.left, b.top, b.width, b.height, [&](uint32_t under) {
        return pointed ? b.colour : mixPixel(b.colour, under, 127);
      });
    }
    h.pump();
    int differing = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        differing += (h.platform.pixel(x, y) & 0xFFFFFF) != want[static_cast<size_t>(y * 640 + x)];
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST_F(OptionScreenTest, TheFadeInBlendsOverTheSceneAndIgnoresClicks) {
  TaskList::killRange(0xC100, 0xEEEE);
  h.frame();
  openOption();
  // The scene behind is black, so each step shows the picture at its level over black, and
  // nothing else of the screen.
  for (int level = 32; level <= 224; level += 32) {
    EXPECT_EQ(look(100, 100), mixPixel(kOptionColor, kBlackColor, level)) << level;
    EXPECT_EQ(look(437, 37), mixPixel(kOptionColor, kBlackColor, level)) << "no marker";
    h.frame();
  }
  EXPECT_EQ(look(100, 100), kOptionColor);
  EXPECT_EQ(look(437, 37), kMarkColor);

  TaskList::killRange(0xC100, 0xEEEE);
  h.frame();
  openOption();
  h.frame(2);
  h.clickAt(600, 40);
  h.platform.queueKey(Key::Escape);
  h.frame();
  EXPECT_EQ(option->fadeFrames, 3);
  EXPECT_EQ(h.application->system.textSpeed, 2);
  EXPECT_FALSE(option->killed());
  h.frame(3);
  click(600, 40);
  EXPECT_EQ(h.application->system.textSpeed, 0);
}

TEST_F(OptionScreenTest, CancelAndTheCloseButtonCloseItAndTheMessageWaitsForAClick) {
  struct Case {
    const char* how;
    int x, y;  // a click there, unless x < 0
    bool closes;
  };
  const Case cases[] = {{"Esc", -1, 0, true},
                        {"right click", -2, 0, true},
                        {"close button top left", 480, 368, true},
                        {"close button bottom right", 630, 384, true},
                        {"left of the close button", 479, 376, false},
                        {"below the close button", 550, 385, false}};
  for (const Case& c : cases) {
    if (c.x == -1)
      h.platform.queueKey(Key::Escape);
    else if (c.x == -2)
      h.platform.queueRightButton();
    else
      h.clickAt(c.x, c.y);
    h.frame();
    EXPECT_EQ(option->killed(), c.closes) << c.how;
    if (!c.closes) continue;
    EXPECT_EQ(game->state, ClickWait) << c.how;
    h.application->requestRepaint();
    EXPECT_NE(look(100, 100), kOptionColor) << c.how << ": nothing drawn before it is gone";
    h.frame(2);
    EXPECT_FALSE(optionOpen()) << c.how;
    EXPECT_EQ(game->sleep, 0) << c.how;
    EXPECT_EQ(game->cursor.messageIndex, 0) << c.how;
    openOption();
    h.frame(8);
  }
}

TEST_F(OptionScreenTest, TheModeButtonsSwitchAndTheMarkerFollowsFullScreen) {
  auto markerAt = [&](int x) { return look(x + 5, 176 + 5) == kMarkColor; };
  h.frame();
  EXPECT_TRUE(markerAt(392));
  EXPECT_FALSE(markerAt(552));
  click(584, 206);
  EXPECT_EQ(h.application->system.fullScreen, 1);
  EXPECT_TRUE(h.platform.isFullScreen());
  h.platform.queueMouseMove(5, 470);
  h.frame();
  EXPECT_TRUE(markerAt(552));
  EXPECT_FALSE(markerAt(392));
  click(392, 176);
  EXPECT_EQ(h.application->system.fullScreen, 0);
  h.platform.queueMouseMove(5, 470);
  h.frame();
  EXPECT_TRUE(markerAt(392));
  // Alt+Enter behind the screen's back: the marker follows the flag.
  h.platform.queueSysKey(Key::Return);
  h.frame();
  ASSERT_EQ(h.application->system.fullScreen, 1);
  EXPECT_TRUE(markerAt(552));
  EXPECT_FALSE(markerAt(392));
}

TEST_F(OptionScreenTest, TheTitleAndQuitButtonsAskTheirQuestions) {
  struct Case {
    int x, y;
    const char* question;
    DialogAnswer answer;
  };
  const Case cases[] = {{480, 402, text::kAskReturnToTitle, DialogAnswer::Cancel},
                        {480, 432, text::kAskClose, DialogAnswer::Cancel},
                        {630, 448, text::kAskClose, DialogAnswer::Cancel},
                        {630, 418, text::kAskReturnToTitle, DialogAnswer::No}};
  for (const Case& c : cases) {
    h.platform.dialogs.clear();
    h.platform.dialogAnswers = {c.answer};
    click(c.x, c.y);
    ASSERT_EQ(h.platform.dialogs.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(h.platform.dialogs[0].text, c.question);
    EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNoCancel);
    EXPECT_FALSE(h.quit);
  }
  EXPECT_EQ(h.application->nextScene, titleScene);  // the last one answered No: back to the title
  h.frame(2);
  EXPECT_FALSE(optionOpen());
  EXPECT_NE(findTask(text::kTaskTitle), nullptr);
}

TEST_F(OptionScreenTest, TheSaveAndLoadButtonsOpenTheirScreensOverIt) {
  struct Case {
    int x, y;
    const char* name;  // null: nothing opens
    uint8_t mode;
  };
  const Case cases[] = {{370, 258, text::kTaskSaveScreen, 1},
                        {456, 292, text::kTaskSaveScreen, 1},
                        {457, 270, nullptr, 0},
                        {528, 258, text::kTaskLoadScreen, 0},
                        {604, 292, text::kTaskLoadScreen, 0},
                        {527, 270, nullptr, 0}};
  for (const Case& c : cases) {
    click(c.x, c.y);
    h.frame();
    int opened = countLiveTasks(text::kTaskSaveScreen) + countLiveTasks(text::kTaskLoadScreen);
    ASSERT_EQ(opened, c.name ? 1 : 0) << c.x << "," << c.y;
    if (!c.name) continue;
    auto* screen = static_cast<SaveLoadScreen*>(findTask(c.name));
    ASSERT_NE(screen, nullptr) << c.x << "," << c.y;
    EXPECT_EQ(screen->mode, c.mode);
    EXPECT_EQ(screen->owner, static_cast<Task*>(option));
    EXPECT_EQ(screen->priority, 0xC300);
    EXPECT_EQ(screen->drawPriority, 0xD300);
    EXPECT_GT(option->sleep, 0);
    h.platform.queueKey(Key::Escape);
    h.frame(3);
    EXPECT_TRUE(optionOpen());
  }
}

}  // namespace
}  // namespace tavrin
