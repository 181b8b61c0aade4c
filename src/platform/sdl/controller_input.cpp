// Controller buttons and the left stick turned into key downs, repeats and ups.
#include "platform/sdl/controller_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window_seam.h"
#include "platform/sdl/key_map.h"

namespace tavrin {
namespace {

constexpr uint8_t kDpad = 1;
constexpr uint8_t kStick = 2;

}  // namespace

tavrin::Key ControllerInput::arrowKey(int direction) {
  static constexpr tavrin::Key kKeys[kDirections] = {tavrin::Key::Left, tavrin::Key::Up,
                                                     tavrin::Key::Right, tavrin::Key::Down};
  return kKeys[direction];
}

void ControllerInput::setHeld(int direction, int source, bool held, uint64_t nowMs,
                              std::vector<Key>& out) {
  uint8_t before = held_[direction];
  held_[direction] = static_cast<uint8_t>(held ? (before | source) : (before & ~source));
  if ((before != 0) == (held_[direction] != 0)) return;
  out.push_back({arrowKey(direction), held});
  if (held) {
    repeating_ = direction;
    nextRepeatMs_ = nowMs + kRepeatDelayMs;
  } else if (repeating_ == direction) {
    repeating_ = -1;
  }
}

void ControllerInput::button(int sdlButton, bool down, uint64_t nowMs, std::vector<Key>& out) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return setHeld(Left, kDpad, down, nowMs, out);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return setHeld(Up, kDpad, down, nowMs, out);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return setHeld(Right, kDpad, down, nowMs, out);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return setHeld(Down, kDpad, down, nowMs, out);
    default:
      break;
  }
  tavrin::Key key = keyForControllerButton(sdlButton);
  if (key == tavrin::Key::None) return;
  // Two buttons may stand for one key (Y and the left shoulder): it goes down with the first and
  // up with the last.
  auto holdsKey = [&] {
    return std::any_of(buttonsDown_.begin(), buttonsDown_.end(),
                       [&](int b) { return keyForControllerButton(b) == key; });
  };
  auto it = std::find(buttonsDown_.begin(), buttonsDown_.end(), sdlButton);
  if (down == (it != buttonsDown_.end())) return;
  bool keyWasDown = holdsKey();
  if (down)
    buttonsDown_.push_back(sdlButton);
  else
    buttonsDown_.erase(it);
  if (keyWasDown != holdsKey()) out.push_back({key, down});
}

void ControllerInput::axis(int sdlAxis, int value, uint64_t nowMs, std::vector<Key>& out) {
  int negative, positive;
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTX) {
    negative = Left;
    positive = Right;
  } else if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY) {
    negative = Up;  // the stick's y grows toward the player
    positive = Down;
  } else {
    return;
  }
  auto side = [&](int direction, int amount) {
    bool was = held_[direction] & kStick;
    bool now = was ? amount >= kStickRelease : amount >= kStickPress;
    setHeld(direction, kStick, now, nowMs, out);
  };
  side(negative, -value);
  side(positive, value);
}

void ControllerInput::tick(uint64_t nowMs, std::vector<Key>& out) {
  if (repeating_ < 0 || nowMs < nextRepeatMs_) return;
  out.push_back({arrowKey(repeating_), true});
  // Paced from the last repeat, so that a late tick does not bring a burst of them.
  nextRepeatMs_ = std::max(nextRepeatMs_ + kRepeatPeriodMs, nowMs + 1);
}

void ControllerInput::releaseAll(std::vector<Key>& out) {
  for (int d = 0; d < kDirections; ++d)
    if (held_[d]) {
      held_[d] = 0;
      out.push_back({arrowKey(d), false});
    }
  repeating_ = -1;
  while (!buttonsDown_.empty()) button(buttonsDown_.back(), false, 0, out);
}

}  // namespace tavrin
