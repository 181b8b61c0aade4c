// The main window's seam: its messages and paint, the pointer, window modes, the menu bar, the
// key state and the clock the frames are paced by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

// The messages of the main window's procedure, in platform-neutral form.
enum class MessageType : uint8_t {
  Create,
  Destroy,
  Paint,           // produced only when the window is invalid and no other message waits
  Close,           // close box, Alt+F4, the window manager
  Activate,        // wParam 1 = became active, 0 = lost activation
  KeyDown,         // wParam = virtual-key number; repeats while held
  SysKeyDown,      // a key pressed with Alt; wParam = virtual-key number
  KeyUp,           // wParam = virtual-key number (only updates the key state)
  Command,         // wParam = menu command id
  SysCommand,      // wParam = system command (0xF030 maximise, 0xF032, 0xF140 screen saver, ...)
  MouseMove,       // lParam = x in the low 16 bits, y in the next 16 bits (picture coordinates)
  LeftButtonDown,  // only updates the button state; the input service polls it
  LeftButtonUp,
  RightButtonDown,
  MouseWheel,  // wParam high 16 bits = signed wheel delta (120 per notch)
  Quit,        // wParam = exit code
  Terminate,   // asked from outside to end, without a question; wParam = the signal, or 0
               // when another program destroyed the window
};

struct PlatformMessage {
  MessageType type = MessageType::Paint;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

// Virtual-key numbers the system uses.
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;  // Alt
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Prior = 33;  // Page Up
inline constexpr int Next = 34;   // Page Down
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int C = 'C';
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F6 = 117;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F12 = 123;  // the screenshot key
}  // namespace vk

inline constexpr uint64_t kSysCommandMaximize = 0xF030;
inline constexpr uint64_t kSysCommandMaximizeCaption = 0xF032;
inline constexpr uint64_t kSysCommandScreenSave = 0xF140;

inline int64_t packMousePosition(int x, int y) {
  return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                              static_cast<uint16_t>(x));
}

enum class ModifierKey : uint8_t { Shift, Ctrl, Alt, LeftButton };

// Shift, Ctrl, Alt and the left button as of the messages handled so far: backends apply each
// message as it leaves their queue.
class KeyState {
 public:
  void apply(const PlatformMessage& message);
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
  // centred as the main window is; queues Create. False when no window could be made.
  virtual bool createMainWindow(const std::string& titleSjis, int clientWidth, int clientHeight,
                                const MenuModel& menu) = 0;
  // Destroys the window and queues Destroy.
  virtual void destroyMainWindow() = 0;
  virtual bool hasMainWindow() const = 0;

  // Removes the next message; Paint comes only when the window is invalid and the queue is empty.
  virtual bool peekMessage(PlatformMessage& out) = 0;
  // Blocks until a message is available.
  virtual void waitMessage() = 0;
  virtual void postQuit(int exitCode) = 0;
  // What happens to a message the system's window procedure leaves alone: Alt+F4 closes,
  // Alt+letter opens a menu popup, the minimise command minimises.
  virtual void defaultWindowProc(const PlatformMessage& message) { (void)message; }

  // Marks the whole window for repainting (no erase).
  virtual void invalidate() = 0;
  // Ends a paint: the bottom-up 32-bit picture goes to the window (a movie, if one plays, is drawn
  // over it) and the window becomes valid.
  virtual void present(const uint32_t* bottomUpPixels, int width, int height) = 0;
  // Ends a paint with nothing drawn.
  virtual void validate() = 0;

  // --- pointer ---------------------------------------------------------------------------------
  // Puts the pointer on (x, y) of the picture. The move comes back as the MouseMove message a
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
