// The key and command maps, the left-button poll with its repeat, and the full-screen menu bar.
#include "input/input_service.h"

#include "core/menu_resource.h"
#include "core/program_control.h"
#include "graphics/display_service.h"
#include "platform/window_seam.h"

namespace tavrin {

InputService::InputService(const InputParts& parts)
    : window_(parts.window),
      display_(parts.display),
      fullScreen_(parts.fullScreen),
      program_(parts.program) {}

InputService::~InputService() {
  // In full screen with the bar hidden, the menu belongs to no window; the platform keeps the
  // model, so detaching is all there is to do.
  if (fullScreen_ == 1 && menuShown == 0) window_.setMenuAttached(false);
}

bool InputService::isKeyDown(ModifierKey key) const { return window_.isKeyDown(key); }

void InputService::warpPointer(int x, int y) { window_.warpPointer(x, y); }

void InputService::update() {
  WindowSeam& window = window_;
  bool down = window.isKeyDown(ModifierKey::LeftButton);
  // A press since the last poll starts a hold even where the button is already up again (a tap
  // on a touchpad lasts a few milliseconds) or went up and down again (a quick second click).
  bool pressed = window.takeLeftButtonPress();
  if (down || pressed) {
    int c = pressed ? 0 : holdFrames;
    click = c == 0 ? 1 : 0;
    repeatClick = c > repeatDelay ? (c % repeatPeriod == 0) : (c == 0);
    holdFrames = down ? c + 1 : 0;
  } else {
    click = 0;
    repeatClick = 0;
    holdFrames = 0;
  }

  cancel = wheelDown = wheelUp = keyUp = keyDown = 0;
  loadRequest = saveRequest = quickLoadRequest = quickSaveRequest = 0;
  backlogRequest = pageDown = skipRequest = autoRequest = jumpRequest = optionRequest = 0;
  keyLeft = keyRight = keyTab = keyBackTab = 0;
  rollBackRequest = rollForwardRequest = copyRequest = 0;

  if (fullScreen_ != 1) {
    menuShown = 0;
    return;
  }
  bool alt = window.isKeyDown(ModifierKey::Alt);
  if (mouseY < 16 || alt) {
    if (menuShown == 0) {
      window.setMenuAttached(true);
      menuShown = 1;
    }
  }
  if (mouseY >= 16 && menuShown == 1 && !alt) {
    window.setMenuAttached(false);
    menuShown = 0;
  }
}

bool InputService::hitTest(int left, int top, int right, int bottom) const {
  auto s16 = [](int v) { return static_cast<int16_t>(v); };
  return s16(left) <= mouseX && mouseX <= s16(right) && s16(top) <= mouseY && mouseY <= s16(bottom);
}

void InputService::onKeyDown(Key key) {
  bool shift = window_.isKeyDown(ModifierKey::Shift);
  switch (key) {
    case Key::Back:
    case Key::Escape:
      cancel = 1;
      break;
    case Key::Return:
    case Key::Space:
      click = 1;
      break;
    case Key::Prior:
      backlogRequest = 1;
      break;
    case Key::Next:
      pageDown = 1;
      break;
    case Key::Up:
      keyUp = 1;
      break;
    case Key::Down:
      keyDown = 1;
      break;
    case Key::Left:
      rollBackRequest = 1;
      keyLeft = 1;
      break;
    case Key::Right:
      rollForwardRequest = 1;
      keyRight = 1;
      break;
    case Key::Tab:
      (shift ? keyBackTab : keyTab) = 1;
      break;
    case Key::C:
      copyRequest = 1;
      break;
    case Key::F2:
      autoRequest = 1;
      break;
    case Key::F3:
      (shift ? jumpRequest : skipRequest) = 1;
      break;
    case Key::F5:
      (shift ? saveRequest : quickSaveRequest) = 1;
      break;
    case Key::F6:
      program_.returnToTitle();
      break;
    case Key::F7:
      (shift ? loadRequest : quickLoadRequest) = 1;
      break;
    case Key::F8:
      optionRequest = 1;
      break;
    default:
      break;
  }
}

void InputService::onCommand(int command) {
  using namespace menu_id;
  switch (command) {
    case Title:
      program_.returnToTitle();
      break;
    case Save:
      saveRequest = 1;
      break;
    case Load:
      loadRequest = 1;
      break;
    case QuickSave:
      quickSaveRequest = 1;
      break;
    case QuickLoad:
      quickLoadRequest = 1;
      break;
    case Exit:
      program_.confirmClose();
      break;
    case Window:
      display_.leaveFullScreen();
      break;
    case FullScreen:
      display_.enterFullScreen();
      break;
    case Auto:
      autoRequest = 1;
      break;
    case Skip:
      skipRequest = 1;
      break;
    case Jump:
      jumpRequest = 1;
      break;
    case Backlog:
      backlogRequest = 1;
      break;
    case Option:
      optionRequest = 1;
      break;
    default:
      break;
  }
}

void InputService::onWheel(int delta) {
  if (delta < 0)
    wheelDown = 1;
  else
    wheelUp = 1;
}

}  // namespace tavrin
