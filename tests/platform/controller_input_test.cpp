// The controller as keys: the buttons' keys, the arrows of the D-pad and the stick with their
// repeats, and what is let go when a controller goes away.
#include "platform/sdl/controller_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace tavrin {
namespace {

using Key = ControllerInput::Key;
using Keys = std::vector<Key>;

constexpr int kUp = SDL_CONTROLLER_BUTTON_DPAD_UP, kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr int kStickX = SDL_CONTROLLER_AXIS_LEFTX, kStickY = SDL_CONTROLLER_AXIS_LEFTY;

// One input at a time and the keys it gave.
struct Step {
  const char* what;
  // Tells which of the fields below count: Button and Axis use all of them, Tick only the time,
  // and Release none, not even the time.
  enum { Button, Axis, Tick, Release } kind;
  int which = 0;  // button or axis
  int value = 0;  // 1/0 for a button, the position for an axis
  // The time in milliseconds handed to the input, which lets the tests cover long holds without
  // waiting.
  uint64_t at = 0;
  // The exact keys in their order, true for down and false for up. An empty list means the step
  // must give nothing.
  Keys expected;
};

// One ControllerInput lives through all the steps, so what is held carries over from step to step.
// The output list is new for each step, so a key given too early or too late fails at its own
// step.
void play(const std::vector<Step>& steps) {
  ControllerInput input;
  for (const Step& s : steps) {
    Keys out;
    switch (s.kind) {
      case Step::Button: input.button(s.which, s.value != 0, s.at, out); break;
      case Step::Axis: input.axis(s.which, s.value, s.at, out); break;
      case Step::Tick: input.tick(s.at, out); break;
      case Step::Release: input.releaseAll(out); break;
    }
    EXPECT_EQ(out, s.expected) << s.what;
  }
}

TEST(ControllerInputTest, ButtonsAreTheirKeys) {
  struct Row {
    int button;
    tavrin::Key key;
  } rows[] = {{SDL_CONTROLLER_BUTTON_A, tavrin::Key::Return},
              {SDL_CONTROLLER_BUTTON_B, tavrin::Key::Escape},
              {SDL_CONTROLLER_BUTTON_X, tavrin::Key::Back},
              {SDL_CONTROLLER_BUTTON_Y, tavrin::Key::Prior},
              {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, tavrin::Key::Prior},
              {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, tavrin::Key::Next},
              {SDL_CONTROLLER_BUTTON_START, tavrin::Key::F8},
              {SDL_CONTROLLER_BUTTON_BACK, tavrin::Key::F6}};
  for (const Row& r : rows) {
    ControllerInput input;
    Keys out;
    input.button(r.button, true, 0, out);
    input.tick(5000, out);  // buttons do not repeat
    input.button(r.button, false, 6000, out);
    EXPECT_EQ(out, (Keys{{r.key, true}, {r.key, false}})) << r.button;
  }
  ControllerInput input;
  Keys out;
  input.button(SDL_CONTROLLER_BUTTON_GUIDE, true, 0, out);
  input.button(SDL_CONTROLLER_BUTTON_LEFTSTICK, true, 0, out);
  EXPECT_TRUE(out.empty());
}

TEST(ControllerInputTest, AHeldArrowRepeatsAfterTheDelayEveryPeriod) {
  constexpr int d = ControllerInput::kRepeatDelayMs, p = ControllerInput::kRepeatPeriodMs;
  play({{"D-pad down", Step::Button, kDown, 1, 1000, {{tavrin::Key::Down, true}}},
        {"before the delay", Step::Tick, 0, 0, 1000 + d - 1, {}},
        {"the first repeat", Step::Tick, 0, 0, 1000 + d, {{tavrin::Key::Down, true}}},
        {"within the period", Step::Tick, 0, 0, 1000 + d + p - 1, {}},
        {"the second", Step::Tick, 0, 0, 1000 + d + p, {{tavrin::Key::Down, true}}},
        {"a late tick: one, no burst",
         Step::Tick,
         0,
         0,
         1000 + d + 5 * p,
         {{tavrin::Key::Down, true}}},
        {"and none again at once", Step::Tick, 0, 0, 1000 + d + 5 * p, {}},
        {"right pressed too repeats instead",
         Step::Button,
         kRight,
         1,
         3000,
         {{tavrin::Key::Right, true}}},
        {"its delay first", Step::Tick, 0, 0, 3000 + d - 1, {}},
        {"then right", Step::Tick, 0, 0, 3000 + d, {{tavrin::Key::Right, true}}},
        {"right let go: no more repeats",
         Step::Button,
         kRight,
         0,
         4000,
         {{tavrin::Key::Right, false}}},
        {"down still held, but quiet", Step::Tick, 0, 0, 9000, {}},
        {"down let go", Step::Button, kDown, 0, 9100, {{tavrin::Key::Down, false}}}});
}

TEST(ControllerInputTest, TheStickIsTheArrowsWithAMarginAgainstFlutter) {
  constexpr int press = ControllerInput::kStickPress, release = ControllerInput::kStickRelease;
  play({{"short of the mark", Step::Axis, kStickX, press - 1, 0, {}},
        {"past it", Step::Axis, kStickX, press, 10, {{tavrin::Key::Right, true}}},
        {"back near the mark stays", Step::Axis, kStickX, release, 20, {}},
        {"below the release", Step::Axis, kStickX, release - 1, 30, {{tavrin::Key::Right, false}}},
        {"straight across", Step::Axis, kStickX, -32768, 40, {{tavrin::Key::Left, true}}},
        {"and to the other side at once",
         Step::Axis,
         kStickX,
         32767,
         50,
         {{tavrin::Key::Left, false}, {tavrin::Key::Right, true}}},
        {"centre", Step::Axis, kStickX, 0, 60, {{tavrin::Key::Right, false}}},
        {"pushed away is up", Step::Axis, kStickY, -20000, 70, {{tavrin::Key::Up, true}}},
        {"the D-pad as well: no second down", Step::Button, kUp, 1, 80, {}},
        {"the stick let go: the D-pad holds", Step::Axis, kStickY, 0, 90, {}},
        {"the D-pad let go", Step::Button, kUp, 0, 100, {{tavrin::Key::Up, false}}},
        {"the right stick means nothing", Step::Axis, SDL_CONTROLLER_AXIS_RIGHTY, 32767, 110, {}},
        {"nor the triggers", Step::Axis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 120, {}}});
}

TEST(ControllerInputTest, TwoButtonsOfOneKeyAndAControllerThatGoesAway) {
  play({{"Y", Step::Button, SDL_CONTROLLER_BUTTON_Y, 1, 0, {{tavrin::Key::Prior, true}}},
        {"the left shoulder too: no second down",
         Step::Button,
         SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
         1,
         10,
         {}},
        {"Y let go: the shoulder still holds it", Step::Button, SDL_CONTROLLER_BUTTON_Y, 0, 20, {}},
        {"an up that was never down", Step::Button, SDL_CONTROLLER_BUTTON_A, 0, 30, {}},
        {"down held", Step::Button, kDown, 1, 40, {{tavrin::Key::Down, true}}},
        {"unplugged",
         Step::Release,
         0,
         0,
         50,
         {{tavrin::Key::Down, false}, {tavrin::Key::Prior, false}}},
        {"nothing repeats after", Step::Tick, 0, 0, 5000, {}}});
}

}  // namespace
}  // namespace tavrin
