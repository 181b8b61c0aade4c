// The game controller as keys: buttons as the keys they stand for, the D-pad and the left stick
// as the arrows, repeated while held as a keyboard repeats a held key.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_seam.h"

namespace tavrin {

class ControllerInput {
 public:
  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatPeriodMs = 100;
  // The stick counts as pushed past half way and as let go below a third of the way; between
  // the two it stays as it was, so a stick held near the mark does not flutter.
  static constexpr int kStickPress = 16384;
  static constexpr int kStickRelease = 11000;

  struct Key {
    tavrin::Key key;
    bool down;  // a down of a key already down is a repeat
    bool operator==(const Key&) const = default;
  };

  // An SDL controller button went down or up.
  void button(int sdlButton, bool down, uint64_t nowMs, std::vector<Key>& out);
  // An SDL controller axis moved; only the left stick means anything.
  void axis(int sdlAxis, int value, uint64_t nowMs, std::vector<Key>& out);
  // The repeat of the held arrow, if one is due by now.
  void tick(uint64_t nowMs, std::vector<Key>& out);
  // A controller went away: everything it held is let go.
  void releaseAll(std::vector<Key>& out);

 private:
  enum Direction { Left, Up, Right, Down, kDirections };
  void setHeld(int direction, int source, bool held, uint64_t nowMs, std::vector<Key>& out);
  static tavrin::Key arrowKey(int direction);

  // Per direction, what holds it: bit 0 the D-pad, bit 1 the stick.
  uint8_t held_[kDirections] = {};
  int repeating_ = -1;  // the direction that repeats: the last one pressed
  uint64_t nextRepeatMs_ = 0;
  std::vector<int> buttonsDown_;  // the SDL buttons other than the D-pad that are down
};

}  // namespace tavrin
