// The desktop backend's message queue, key state, menu tracking, modes, sound, movies and shell.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/platform_log.h"
#include "platform/sdl/key_map.h"
#include "platform/termination.h"
#include "platform/sdl/x11_desktop.h"

extern char** environ;

namespace tavrin {
namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

}  // namespace

SdlPlatform::SdlPlatform(const DisplayOptions& options) : options_(options) {
  options_.scale = std::clamp(options_.scale, 0, 8);
  // The program's own handlers ask the main loop to end; SDL's would make quit events of them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  installTerminationSignals();
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // SDL's own renderer straight into the window's image: for a 640×480 picture it costs a
  // fraction of a GL renderer, which on a desktop without a graphics card is a software
  // rasteriser with a thread per core behind every window. A driver the user names in
  // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION is still taken.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlPlatform::~SdlPlatform() {
  movie_.close();
  audio_.close();
  if (window_) destroyMainWindow();
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  controllers_.clear();
  if (videoReady_) SDL_Quit();
}

namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool SdlPlatform::initVideo() {
  if (videoTried_) return videoReady_;
  videoTried_ = true;
  // Only a desktop's display will do: SDL would fall back to a driver without a screen, where the
  // first box waits forever for an answer nobody can give. A driver named by the user is taken.
  std::string tried;
  if (environmentValue("SDL_VIDEODRIVER").empty()) {
    std::string x11 = environmentValue("DISPLAY"), wayland = environmentValue("WAYLAND_DISPLAY");
    std::string drivers;
    if (!x11.empty()) {
      drivers = "x11";
      tried = "X display " + x11;
    }
    if (!wayland.empty()) {
      drivers += drivers.empty() ? "wayland" : ",wayland";
      tried += (tried.empty() ? "Wayland display " : " or the Wayland display ") + wayland;
    }
    if (drivers.empty()) {
      PlatformLog::write(
          PlatformLog::Level::Error,
          "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  } else {
    tried = "video driver " + environmentValue("SDL_VIDEODRIVER");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    PlatformLog::write(PlatformLog::Level::Error,
                       "cannot open the " + tried + " (" + SDL_GetError() + ")");
    return false;
  }
  videoReady_ = true;
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    keepRunningOnX11Errors();
    hearOfDestroyedWindows();
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: without it there are no controllers
  SDL_StopTextInput();
  SDL_DisableScreenSaver();
  wakeEvent_ = SDL_RegisterEvents(1);
  return true;
}

void SdlPlatform::push(WindowMessage message) { queue_.push_back(message); }

// --- messages ------------------------------------------------------------------------------

bool SdlPlatform::peekMessage(WindowMessage& out) {
  pumpEvents();
  if (!queue_.empty()) {
    out = queue_.front();
    queue_.pop_front();
    applyState(out);
    return true;
  }
  if (window_ && invalid_) {
    out = PaintEvent{};
    return true;
  }
  return false;
}

void SdlPlatform::waitMessage() {
  for (;;) {
    pumpEvents();
    if (!queue_.empty() || (window_ && invalid_)) return;
    // Wakes for events; the timeout keeps the lock and a playing movie served.
    if (videoReady_)
      SDL_WaitEventTimeout(nullptr, 20);
    else
      SDL_Delay(20);
  }
}

void SdlPlatform::postQuit(int exitCode) { push(QuitEvent{exitCode}); }

void SdlPlatform::applyState(const WindowMessage& m) {
  keys_.apply(m);
  if (const auto* a = std::get_if<ActivateEvent>(&m)) audio_.setActive(a->active);
}

void SdlPlatform::reconcileInput() {
  if (!videoReady_ || !window_) return;
  SDL_PumpEvents();
  // The state the queue will leave behind is compared, so that corrections follow what waits.
  KeyState after = keys_;
  for (const WindowMessage& m : queue_) after.apply(m);
  const Uint8* keyboard = SDL_GetKeyboardState(nullptr);
  struct Modifier {
    ModifierKey modifier;
    Key key;
    SDL_Scancode left, right;
  };
  static constexpr Modifier kModifiers[] = {
      {ModifierKey::Shift, Key::Shift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
      {ModifierKey::Ctrl, Key::Control, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
      {ModifierKey::Alt, Key::Menu, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}};
  for (const Modifier& m : kModifiers) {
    bool down = keyboard[m.left] || keyboard[m.right];
    if (down == after.isDown(m.modifier)) continue;
    // Alt itself going down is a system key, as it is from the keyboard.
    push(KeyEvent{down ? KeyEvent::Action::Down : KeyEvent::Action::Up,
                  m.key,
                  {.alt = down && m.modifier == ModifierKey::Alt}});
  }
  // Only a lost release is made up: a press that began inside a box or the menu was theirs, and
  // a press made up here would be a click nobody made in the picture.
  bool buttonDown = (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  if (after.isDown(ModifierKey::LeftButton) && !buttonDown)
    push(MouseEvent{.action = MouseEvent::Action::Release, .button = MouseButton::Left});
}

bool SdlPlatform::endAsked() const { return terminationSignal() != 0 || windowGone_; }

void SdlPlatform::pumpEvents() {
  if (videoReady_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event);
    std::vector<ControllerInput::Key> repeats;
    controllerRepeats(repeats);
    if (window_)
      for (const auto& k : repeats) push(KeyEvent{KeyEvent::Action::Down, k.key, {}});
  }
  // Every wait of the loop, the frame's and waitMessage's, lasts a few milliseconds at most, so
  // the request is seen here soon after the signal, whichever thread it landed on.
  if (!terminationPushed_ && endAsked() && window_) {
    terminationPushed_ = true;
    terminationAt_ = counter();
    push(TerminateEvent{terminationSignal()});
  }
  serviceBackground();
}

void SdlPlatform::serviceBackground() {
  if (lock_.pollShowRequest()) {
    restoreWindow();
    if (dialogWindow_) SDL_RaiseWindow(dialogWindow_);  // an open box stays above its window
  }
  if (movie_.isOpen() && movie_.renderFrame()) render();
}

void SdlPlatform::translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_SYSWMEVENT:
      // Nobody is left to answer a question, and nothing shows the game any more: the program
      // ends as a signal asks it to.
      if (!windowGone_ && destroyedFromOutside(e, window_)) {
        windowGone_ = true;
        PlatformLog::write(PlatformLog::Level::Warning,
                           "the main window was destroyed by another program; the game ends");
      }
      break;
    case SDL_WINDOWEVENT:
      if (!window_ || e.window.windowID != windowId_) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          // The frame's size is known once the window manager has framed the window: place it
          // again then, so that the caption counts as at start.
          if (!framePlaced_) {
            int top = 0;
            if (SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0 && top > 0) {
              framePlaced_ = true;
              centreWindow();
            }
          }
          invalid_ = true;
          render();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          render();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!dialogWindow_ && !reportedActive_) {
            reportedActive_ = true;
            push(ActivateEvent{true});
          }
          if (!dialogWindow_) reconcileInput();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!dialogWindow_ && reportedActive_) {
            reportedActive_ = false;
            push(ActivateEvent{false});
          }
          break;
        case SDL_WINDOWEVENT_CLOSE:
          push(CloseEvent{});
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          // The maximise box means full screen; the window itself keeps its size. Dragging its
          // edges is how a player makes the window larger.
          SDL_RestoreWindow(window_);
          push(SystemCommandEvent{SystemCommand::Maximize});
          break;
        case SDL_WINDOWEVENT_LEAVE:
          if (menuBar_.hover(-1, -1)) render();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!window_ || e.key.windowID != windowId_) return;
      Key key = keyForKeycode(e.key.keysym.sym);
      if (key == Key::None) return;
      const Uint16 mod = e.key.keysym.mod;
      Modifiers modifiers{.shift = (mod & KMOD_SHIFT) != 0, .ctrl = (mod & KMOD_CTRL) != 0};
      if (e.type == SDL_KEYUP) {
        push(KeyEvent{KeyEvent::Action::Up, key, modifiers});
        break;
      }
      // Alt going down is itself a system key.
      modifiers.alt = (mod & KMOD_ALT) != 0 || key == Key::Menu;
      push(KeyEvent{KeyEvent::Action::Down, key, modifiers});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (!window_ || e.motion.windowID != windowId_) return;
      Pointer at;
      if (!locate(e.motion.x, e.motion.y, at)) return;
      if (menuBar_.hover(at.overBar ? at.barX : -1, at.overBar ? at.barY : -1)) render();
      // In window mode the bar is not the picture; in full screen it lies over the picture.
      if (at.overBar && !fullScreen_) return;
      push(MouseEvent{.action = MouseEvent::Action::Move, .x = at.pictureX, .y = at.pictureY});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!window_ || e.button.windowID != windowId_) return;
      Pointer at;
      bool inside = locate(e.button.x, e.button.y, at);
      if (e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.button == SDL_BUTTON_LEFT)
          push(MouseEvent{.action = MouseEvent::Action::Release, .button = MouseButton::Left});
        break;
      }
      if (!inside) break;
      if (at.overBar) {
        int title = menuBar_.titleAt(at.barX, at.barY);
        if (title >= 0 && e.button.button == SDL_BUTTON_LEFT) trackMenu(title, false);
        break;
      }
      if (e.button.button == SDL_BUTTON_LEFT)
        push(MouseEvent{.action = MouseEvent::Action::Press, .button = MouseButton::Left});
      if (e.button.button == SDL_BUTTON_RIGHT)
        push(MouseEvent{.action = MouseEvent::Action::Press, .button = MouseButton::Right});
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!window_ || e.wheel.windowID != windowId_) return;
      float notches = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      int delta = static_cast<int>(std::lround(notches * 120.0f));
      if (delta == 0) break;
      delta = std::clamp(delta, -32768, 32767);
      push(MouseEvent{.action = MouseEvent::Action::Wheel, .wheel = delta});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: {
      std::vector<ControllerInput::Key> keys;
      controllerEvent(e, keys);
      if (window_)
        for (const auto& k : keys)
          push(KeyEvent{k.down ? KeyEvent::Action::Down : KeyEvent::Action::Up, k.key, {}});
      break;
    }
    default:
      break;
  }
}

bool SdlPlatform::controllerEvent(const SDL_Event& e, std::vector<ControllerInput::Key>& keys) {
  uint64_t now = SDL_GetTicks64();
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
      for (void* c : controllers_)
        if (SDL_JoystickInstanceID(
                SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == id)
          return true;  // announced again: it is open already
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_.push_back(c);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        auto* c = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
          SDL_GameControllerClose(c);
          controllers_.erase(it);
          controllerInput_.releaseAll(keys);
          break;
        }
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerInput_.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, now, keys);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      controllerInput_.axis(e.caxis.axis, e.caxis.value, now, keys);
      return true;
    default:
      return false;
  }
}

void SdlPlatform::controllerRepeats(std::vector<ControllerInput::Key>& keys) {
  controllerInput_.tick(SDL_GetTicks64(), keys);
}

void SdlPlatform::defaultWindowProc(const WindowMessage& m) {
  const auto* k = std::get_if<KeyEvent>(&m);
  if (!k || !k->systemKey() || !window_) return;
  if (k->key == Key::F4) {
    push(CloseEvent{});
    return;
  }
  if (!menuAttached_) return;
  int popup = menuBar_.popupForMnemonic(k->key);
  if (popup >= 0) trackMenu(popup, true);
}

// --- the menu bar ----------------------------------------------------------------------------

void SdlPlatform::trackMenu(int popup, bool fromKeyboard) {
  if (!window_ || !menuAttached_) return;
  menuBar_.open(popup, fromKeyboard);
  render();
  int command = 0;
  // Modal, as a popup menu is: the system's frames wait until the menu is done.
  while (menuBar_.isOpen()) {
    if (endAsked()) break;  // the main loop ends the program
    SDL_Event e;
    std::vector<ControllerInput::Key> keys;
    MenuBar::Outcome outcome;
    controllerRepeats(keys);
    if (!SDL_WaitEventTimeout(&e, 15)) e.type = SDL_FIRSTEVENT;
    Pointer at;
    if (controllerEvent(e, keys)) e.type = SDL_FIRSTEVENT;
    if (e.type == SDL_FIRSTEVENT && keys.empty()) {
      serviceBackground();
      continue;
    }
    // The controller's buttons work the menu as the keys they stand for.
    for (const auto& k : keys)
      if (k.down && !outcome.done) outcome = menuBar_.key(k.key);
    switch (e.type) {
      case SDL_MOUSEMOTION:
        if (e.motion.windowID == windowId_ && locate(e.motion.x, e.motion.y, at))
          outcome = menuBar_.mouseMove(at.barX, at.barY);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID != windowId_ || !locate(e.button.x, e.button.y, at))
          at.barX = at.barY = -1;
        outcome = menuBar_.mouseDown(at.barX, at.barY, e.button.button == SDL_BUTTON_LEFT);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.windowID == windowId_ &&
            locate(e.button.x, e.button.y, at))
          outcome = menuBar_.mouseUp(at.barX, at.barY);
        break;
      case SDL_KEYDOWN:
        if (Key key = keyForKeycode(e.key.keysym.sym); key != Key::None)
          outcome = menuBar_.key(key);
        break;
      case SDL_KEYUP:
        // The modifier state must not stick when Alt is let go while the menu is open.
        if (Key key = keyForKeycode(e.key.keysym.sym); key != Key::None)
          push(KeyEvent{KeyEvent::Action::Up, key, {}});
        break;
      case SDL_WINDOWEVENT:
        // Losing the focus or the close box ends the menu; the window hears of them as ever.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_CLOSE)
          outcome.done = true;
        translate(e);
        break;
      case SDL_SYSWMEVENT:
        translate(e);
        break;
      default:
        break;
    }
    if (outcome.done) {
      command = outcome.command;
      menuBar_.close();
    }
    serviceBackground();
    render();
  }
  menuBar_.close();
  render();
  reconcileInput();
  if (command != 0) push(CommandEvent{command});
}

void SdlPlatform::enableMenuItem(int id, bool enabled) {
  if (MenuItem* item = menuBar_.model().find(id)) item->enabled = enabled;
  render();
}

void SdlPlatform::checkMenuItem(int id, bool checked) {
  if (MenuItem* item = menuBar_.model().find(id)) item->checked = checked;
  render();
}

// --- time ------------------------------------------------------------------------------------

// The monotonic clock in nanoseconds: the counter and the frame's sleep read the same clock.
int64_t SdlPlatform::counter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

int64_t SdlPlatform::counterFrequency() const { return kNanosPerSecond; }

void SdlPlatform::yield() { sched_yield(); }

void SdlPlatform::sleepUntil(int64_t when) {
  timespec until{static_cast<time_t>(when / kNanosPerSecond),
                 static_cast<long>(when % kNanosPerSecond)};
  // A signal that interrupts the sleep is seen by the loop after this frame.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// --- instance, sound, movies, shell ----------------------------------------------------------

bool SdlPlatform::activateOtherInstance() {
  return lock_.signalOrAcquire(InstanceLock::defaultName());
}

bool SdlPlatform::openAudio(AudioSource* source, int& sampleRate) {
  bool opened = audio_.open(source, sampleRate);
  audio_.setActive(reportedActive_);
  return opened;
}

bool SdlPlatform::openMovie(const std::string& utf8Path) {
  uint32_t wake = wakeEvent_;
  bool opened = movie_.open(utf8Path, [wake] {
    if (wake == 0 || wake == static_cast<uint32_t>(-1)) return;
    SDL_Event e{};
    e.type = wake;
    SDL_PushEvent(&e);  // safe from any thread
  });
  render();
  return opened;
}

bool SdlPlatform::moviePositions(int64_t& position, int64_t& end) {
  return movie_.positions(position, end);
}

void SdlPlatform::closeMovie() {
  movie_.close();
  render();
}

void SdlPlatform::openUrl(const std::string& url) {
  if (url.empty()) return;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The browser gets the signals as they were: the program ignores SIGPIPE and SIGXFSZ for its
  // own writes only.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  int spawned = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return;
  // Nobody waits for the browser; a thread of its own reaps the opener when it ends.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

void SdlPlatform::setClipboardText(const std::string& utf8) {
  // The window owns the selection from now on; the event loop answers the programs that paste.
  SDL_SetClipboardText(utf8.c_str());
}

}  // namespace tavrin
