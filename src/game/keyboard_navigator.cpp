// The keyboard's way among a screen's items: the nearest item in an arrow's direction, the next
// in order for Tab, and the pointer put on it.
#include "game/keyboard_navigator.h"

#include <cstdlib>

namespace tavrin {
namespace {

// The nearest item wholly beyond the item `from` in the direction (dx, dy), or -1. Items that
// share rows with it (for Left and Right) or columns (for Up and Down) come first, by the
// distance of the centres along the way plus across it; after them, whatever lies that way
// diagonally, where a step across weighs twice a step along. Ties go to the one less aside.
int nearestToward(std::span<const NavigationItem> items, int from, int dx, int dy) {
  const HitArea& a = items[static_cast<size_t>(from)].area;
  int best = -1;
  bool bestInLine = false;
  int64_t bestScore = 0, bestAcross = 0;
  for (int j = 0; j < static_cast<int>(items.size()); ++j) {
    if (j == from) continue;
    const HitArea& b = items[static_cast<size_t>(j)].area;
    bool beyond = dx > 0   ? b.left > a.right
                  : dx < 0 ? b.right < a.left
                  : dy > 0 ? b.top > a.bottom
                           : b.bottom < a.top;
    if (!beyond) continue;
    bool inLine =
        dx != 0 ? b.top <= a.bottom && a.top <= b.bottom : b.left <= a.right && a.left <= b.right;
    int64_t ddx = std::abs(static_cast<int64_t>(b.centreX()) - a.centreX());
    int64_t ddy = std::abs(static_cast<int64_t>(b.centreY()) - a.centreY());
    int64_t along = dx != 0 ? ddx : ddy, across = dx != 0 ? ddy : ddx;
    int64_t score = along + (inLine ? 1 : 2) * across;
    bool better = best < 0 || (inLine && !bestInLine) ||
                  (inLine == bestInLine &&
                   (score < bestScore || (score == bestScore && across < bestAcross)));
    if (better) {
      best = j;
      bestInLine = inLine;
      bestScore = score;
      bestAcross = across;
    }
  }
  return best;
}

}  // namespace

int KeyboardNavigator::current(std::span<const NavigationItem> items) const {
  if (focus_ < 0 || items.empty()) return -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (input_.hitTest(items[static_cast<size_t>(i)].area)) return i;
  return focus_ < static_cast<int>(items.size()) ? focus_ : 0;
}

int KeyboardNavigator::update(std::span<const NavigationItem> items, Keys keys) {
  const InputService& input = input_;
  const int dx = keys == Keys::ArrowsAndTab ? input.keyRight - input.keyLeft : 0;
  const int dy = keys != Keys::TabOnly ? input.keyDown - input.keyUp : 0;
  if (items.empty() || (!input.keyTab && !input.keyBackTab && dx == 0 && dy == 0)) return -1;

  const int n = static_cast<int>(items.size());
  const int from = current(items);
  int to = 0;
  // Before the keyboard has chosen anything, the pointer may rest anywhere, an icon included:
  // the first key goes to the first item, so that Return after it never acts by accident.
  if (from >= 0) {
    if (input.keyTab)
      to = (from + 1) % n;
    else if (input.keyBackTab)
      to = (from + n - 1) % n;
    else if (int next = nearestToward(items, from, dy != 0 ? 0 : dx, dy); next >= 0)
      to = next;
    else
      to = from;  // nothing that way: the pointer goes back onto the item it is on
  }
  focus_ = to;
  input_.warpPointer(items[static_cast<size_t>(to)].x, items[static_cast<size_t>(to)].y);
  return to;
}

}  // namespace tavrin
