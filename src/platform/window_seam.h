// The main window's seam: its events and paint, the pointer, window modes, the menu bar, the
// key state and the clock the frames are paced by.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavrin {

// The keys the system knows by name. A letter or digit key is its upper-case character ('A' to
// 'Z', '0' to '9'), and every key keeps the number the Parts' key table gives it, so that a key
// the system has no name for still passes through as itself.
enum class Key : uint8_t {
  None = 0,
  Back = 8,
  Tab = 9,
  Return = 13,
  Shift = 16,
  Control = 17,
  Menu = 18,  // Alt
  Pause = 19,
  CapsLock = 20,
  Escape = 27,
  Space = 32,
  Prior = 33,  // Page Up
  Next = 34,   // Page Down
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  C = 'C',
  NumPad0 = 0x60,
  F1 = 112,
  F2 = 113,
  F3 = 114,
  F4 = 115,
  F5 = 116,
  F6 = 117,
  F7 = 118,
  F8 = 119,
  F9 = 120,
  F10 = 121,
  F11 = 122,
  F12 = 123,  // the screenshot key
};

// The key of a letter or digit (upper case), or of the numeric pad's digit, or the nth function
// key (1 to 12).
constexpr Key characterKey(char upper) { return static_cast<Key>(upper); }
constexpr Key numPadKey(int digit) {
  return static_cast<Key>(static_cast<int>(Key::NumPad0) + digit);
}
constexpr Key functionKey(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

// Shift, Ctrl and Alt as they were when a key went down or up.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The events of the main window, in the system's own terms; the window procedure has a row for
// each.
struct CreateEvent {};
struct DestroyEvent {};
// Produced only when the window is invalid and no other event waits.
struct PaintEvent {};
// The close box, Alt+F4, the window manager.
struct CloseEvent {};
struct ActivateEvent {
  bool active = true;  // became active, or lost activation
};
struct KeyEvent {
  enum class Action : uint8_t { Down, Up };
  Action action = Action::Down;  // a key held down comes down again and again
  Key key = Key::None;
  Modifiers modifiers;
  // A key pressed with Alt is the system's, not the game's.
  bool systemKey() const { return action == Action::Down && modifiers.alt; }
};
// A menu command, by the id of its item.
struct CommandEvent {
  int id = 0;
};
// What the window's own controls ask for: to maximise (the box, or a double click on the
// caption) and to start the screen saver.
enum class SystemCommand : uint8_t { Maximize, MaximizeByCaption, ScreenSave };
struct SystemCommandEvent {
  SystemCommand command = SystemCommand::Maximize;
};
enum class MouseButton : uint8_t { None, Left, Right };
struct MouseEvent {
  enum class Action : uint8_t { Move, Press, Release, Wheel };
  Action action = Action::Move;
  MouseButton button = MouseButton::None;  // the one pressed or released
  int x = 0;                               // Move: where the pointer is now, in picture coordinates
  int y = 0;
  int wheel = 0;  // Wheel: the signed turn, 120 a notch, positive away from the player
};
struct QuitEvent {
  int exitCode = 0;
};
// Asked from outside to end, without a question.
struct TerminateEvent {
  int signal = 0;  // 0 when another program destroyed the window
};

using WindowMessage =
    std::variant<PaintEvent, CreateEvent, DestroyEvent, CloseEvent, ActivateEvent, KeyEvent,
                 CommandEvent, SystemCommandEvent, MouseEvent, QuitEvent, TerminateEvent>;

enum class ModifierKey : uint8_t { Shift, Ctrl, Alt, LeftButton };

// Shift, Ctrl, Alt and the left button as of the events handled so far: backends apply each
// event as it leaves their queue.
class KeyState {
 public:
  void apply(const WindowMessage& message);
  bool isDown(ModifierKey key) const { return down_[static_cast<int>(key)]; }
  void set(ModifierKey key, bool down) { down_[static_cast<int>(key)] = down; }
  // Whether a left-button press was handled since the last call: a press and release that both
  // fall between two polls of the button leave the state as it was, but the press happened.
  bool takeLeftButtonPress() {
    bool pressed = leftPressed_;
    leftPressed_ = false;
    return pressed;
  }

 private:
  bool down_[4] = {};
  bool leftPressed_ = false;
};

// The menu bar's model: popups with items; texts are Shift-JIS, a tab separates the key hint and
// "&X" marks the mnemonic.
struct MenuItem {
  int id = 0;  // 0 = separator
  std::string text;
  bool enabled = true;
  bool checked = false;
};

struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
};

struct MenuModel {
  std::vector<MenuPopup> popups;
  MenuItem* find(int id);
  const MenuItem* find(int id) const;
};

class WindowSeam {
 public:
  virtual ~WindowSeam() = default;

  // --- main window ---------------------------------------------------------------------------
  // Opens the framed window with the menu bar above a clientWidth × clientHeight picture,
  // centred as the main window is; queues its CreateEvent. False when no window could be made.
  virtual bool createMainWindow(const std::string& titleSjis, int clientWidth, int clientHeight,
                                const MenuModel& menu) = 0;
  // Destroys the window and queues its DestroyEvent.
  virtual void destroyMainWindow() = 0;
  virtual bool hasMainWindow() const = 0;

  // Removes the next event; a paint comes only when the window is invalid and the queue is empty.
  virtual bool peekMessage(WindowMessage& out) = 0;
  // Blocks until an event is available.
  virtual void waitMessage() = 0;
  virtual void postQuit(int exitCode) = 0;
  // What happens to an event the system's window procedure leaves alone: Alt+F4 closes,
  // Alt+letter opens a menu popup, the minimise command minimises.
  virtual void defaultWindowProc(const WindowMessage& message) { (void)message; }

  // Marks the whole window for repainting (no erase).
  virtual void invalidate() = 0;
  // Ends a paint: the bottom-up 32-bit picture goes to the window (a movie, if one plays, is drawn
  // over it) and the window becomes valid.
  virtual void present(const uint32_t* bottomUpPixels, int width, int height) = 0;
  // Ends a paint with nothing drawn.
  virtual void validate() = 0;

  // --- pointer ---------------------------------------------------------------------------------
  // Puts the pointer on (x, y) of the picture. The move comes back as the mouse event a
  // hand on the mouse would have made, so hover and hit tests see it the same way.
  virtual void warpPointer(int x, int y) = 0;

  // --- window modes ----------------------------------------------------------------------------
  // Full screen: borderless over the desktop's own mode, the picture scaled with its aspect kept.
  virtual void setFullScreen(bool on) = 0;
  virtual bool isFullScreen() const = 0;
  virtual void minimizeWindow() = 0;
  virtual void restoreWindow() = 0;  // from the minimised state, and raises it
  // Puts the framed window back at its centred start position.
  virtual void centreWindow() = 0;

  // --- menu bar --------------------------------------------------------------------------------
  virtual void setMenuAttached(bool attached) = 0;
  virtual bool isMenuAttached() const = 0;
  virtual void enableMenuItem(int id, bool enabled) = 0;
  virtual void checkMenuItem(int id, bool checked) = 0;
  virtual const MenuModel& menu() const = 0;

  // --- key state, time -------------------------------------------------------------------------
  // As of the messages handled so far.
  virtual bool isKeyDown(ModifierKey key) const = 0;
  // True once for every poll after which a left-button press was handled, even one already
  // released again; false until the next press.
  virtual bool takeLeftButtonPress() = 0;
  virtual int64_t counter() = 0;
  virtual int64_t counterFrequency() const = 0;
  virtual void yield() = 0;
  // Sleeps until the counter reads at least `when`, or a little later: how much later depends on
  // the machine's timers, so a wait that must end on time sleeps to short of its deadline and
  // yields the rest. Returns at once when that time has passed.
  virtual void sleepUntil(int64_t when) = 0;
};

}  // namespace tavrin
