// The input service: mouse, keys, wheel and menu commands as positions and one-frame flags.
#pragma once

#include <cstdint>

#include "core/task.h"

namespace tavrin {

class DisplayService;
class ProgramControl;
class WindowSeam;
enum class ModifierKey : uint8_t;
enum class Key : uint8_t;

// An area of the picture the pointer can be over. All four edges belong to it, as in every hit
// test of the system; its centre is where the keyboard puts the pointer.
struct HitArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int centreX() const { return (left + right) / 2; }
  int centreY() const { return (top + bottom) / 2; }
};

// What the input service works with: the main window's key and button state, its pointer and
// its menu bar; the display service, which the menu's mode commands switch; the system data's
// full-screen field, read; and the program, whose close and return-to-title questions keys and
// commands ask.
struct InputParts {
  WindowSeam& window;
  DisplayService& display;
  const uint8_t& fullScreen;
  ProgramControl& program;
};

class InputService : public Task {
 public:
  explicit InputService(const InputParts& parts);
  ~InputService() override;
  void update() override;

  // Inclusive on all four edges, on signed 16-bit values.
  bool hitTest(int left, int top, int right, int bottom) const;
  bool hitTest(const HitArea& area) const {
    return hitTest(area.left, area.top, area.right, area.bottom);
  }
  void onKeyDown(Key key);
  // A menu command by its id.
  void onCommand(int command);
  // A turn of the wheel: below zero toward the player.
  void onWheel(int delta);
  // Shift, Ctrl, Alt and the left button as of the messages handled so far.
  bool isKeyDown(ModifierKey key) const;
  // Puts the pointer on (x, y) of the picture; the move comes back as a mouse-move message, as a
  // hand's would.
  void warpPointer(int x, int y);

  int16_t mouseX = 0;
  int16_t mouseY = 0;
  int16_t prevMouseX = 0;
  int16_t prevMouseY = 0;
  uint8_t click = 0;
  int32_t repeatDelay = 16;
  int32_t repeatPeriod = 4;
  int32_t holdFrames = 0;
  uint8_t repeatClick = 0;
  uint8_t cancel = 0;
  uint8_t wheelDown = 0;
  uint8_t wheelUp = 0;
  uint32_t wheelMessage = 0;  // no registered wheel message on this platform
  uint8_t keyUp = 0;
  uint8_t keyDown = 0;
  uint8_t loadRequest = 0;
  uint8_t saveRequest = 0;
  uint8_t quickLoadRequest = 0;
  uint8_t quickSaveRequest = 0;
  uint8_t backlogRequest = 0;
  uint8_t pageDown = 0;
  uint8_t skipRequest = 0;
  uint8_t autoRequest = 0;
  uint8_t jumpRequest = 0;
  uint8_t optionRequest = 0;
  uint8_t menuShown = 0;
  // For moving among a screen's items from the keyboard: Left, Right, Tab and Shift+Tab, each
  // for one frame.
  uint8_t keyLeft = 0;
  uint8_t keyRight = 0;
  uint8_t keyTab = 0;
  uint8_t keyBackTab = 0;
  // Keys of this runtime's own besides the classic table: Left and Right step back and forth through the messages shown, C
  // copies the message to the clipboard.
  uint8_t rollBackRequest = 0;
  uint8_t rollForwardRequest = 0;
  uint8_t copyRequest = 0;

 private:
  WindowSeam& window_;
  DisplayService& display_;
  const uint8_t& fullScreen_;
  ProgramControl& program_;
};

}  // namespace tavrin
