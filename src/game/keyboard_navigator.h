// Moving among a screen's items from the keyboard: the pointer goes onto the next item, so that
// the screen's own hover and hit tests, and Return and Space as a click, do the rest.
#pragma once

#include <cstdint>
#include <span>

#include "input/input_service.h"

namespace tavrin {

// An item of a screen: its hit area, and the point of it the pointer goes to (its centre, or
// where a slider's value stands).
struct NavigationItem {
  NavigationItem(const HitArea& area) : area(area), x(area.centreX()), y(area.centreY()) {}
  NavigationItem(const HitArea& area, int x, int y) : area(area), x(x), y(y) {}
  HitArea area;
  int x;
  int y;
};

class KeyboardNavigator {
 public:
  // Reads the input service's keys and puts its pointer on the items.
  explicit KeyboardNavigator(InputService& input) : input_(input) {}

  // Which keys move: all of them, or not those that mean something else there (Left and Right
  // on a slider, every arrow while a message shows).
  enum class Keys : uint8_t { ArrowsAndTab, UpDownAndTab, TabOnly };

  // Takes this frame's keys over the items, which come in reading order (top to bottom, then
  // left to right, the screen's main items first). An arrow goes to the nearest item that way,
  // Tab and Shift+Tab to the next and previous one, around the end; the first key of all goes
  // to the first item. Returns the item the pointer went onto, or -1 when no key moved it.
  int update(std::span<const NavigationItem> items, Keys keys = Keys::ArrowsAndTab);
  // The item the keys move on from: the one under the pointer, else the one they went to last;
  // -1 until a key has gone to one.
  int current(std::span<const NavigationItem> items) const;
  // The next key starts at the first item again.
  void reset() { focus_ = -1; }

 private:
  InputService& input_;
  int focus_ = -1;
};

}  // namespace tavrin
