// Probe: a controller plugged in after the start (SDL's virtual joystick, worked by a thread of
// its own) plays the keys; Start asks a box the controller answers. Flags are printed per frame.
#include <SDL.h>

#include <atomic>
#include <thread>

#include "input/input_service.h"
#include "probe.h"

using namespace tavrin;

namespace {

std::atomic<bool> finished{false};
std::atomic<bool> asking{false};
std::atomic<bool> answered{false};
std::atomic<int> frame{0};

// Until the program has run that many more frames (a loaded machine runs them late), so that
// presses in a row never fall into one frame and become one flag.
void waitFrames(int count) {
  int until = frame + count;
  for (int waited = 0; frame < until && waited < 3000; waited += 5) SDL_Delay(5);
}

// A press of that many milliseconds; in the game paced by its frames as well, while in a box,
// where no frames run, by the clock alone.
void hold(SDL_Joystick* joystick, int button, int ms, bool inGame = true) {
  SDL_JoystickSetVirtualButton(joystick, button, 1);
  SDL_Delay(static_cast<Uint32>(ms));
  if (inGame) waitFrames(2);
  SDL_JoystickSetVirtualButton(joystick, button, 0);
  SDL_Delay(100);
  if (inGame) waitFrames(3);
}

void play() {
  waitFrames(30);  // plugged in while the program runs, not before its first frames
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  SDL_Window* mainWindow = SDL_GetKeyboardFocus();
  probe::say("attached %d", joystick ? 1 : 0);
  if (joystick) {
    waitFrames(10);  // the program has taken the device's arrival and opened it
    for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                       SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                       SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP})
      hold(joystick, button, 80);
    probe::say("holding down");
    Uint64 from = SDL_GetTicks64();
    hold(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1050);
    probe::say("held %d ms", static_cast<int>(SDL_GetTicks64() - from));
    probe::say("stick up");
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    SDL_Delay(100);
    waitFrames(2);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_Delay(100);
    waitFrames(3);
    hold(joystick, SDL_CONTROLLER_BUTTON_START, 80);
    // Once the box has the keyboard, the controller is the box's: to いいえ and press it. (While
    // no window has it, SDL passes no controller events on.)
    for (int waited = 0; waited < 10000; waited += 5) {
      SDL_Window* focus = SDL_GetKeyboardFocus();
      if (asking && focus && focus != mainWindow) break;
      SDL_Delay(5);
    }
    SDL_Delay(100);
    hold(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 80, false);
    hold(joystick, SDL_CONTROLLER_BUTTON_A, 80, false);
    // Unplugged only once the box has taken the press.
    for (int waited = 0; !answered && waited < 10000; waited += 5) SDL_Delay(5);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
  }
  finished = true;
}

void scene(Application* a) {
  static std::thread player;
  if (!a->display) {
    probe::createServices(*a);
    probe::fillPicture(*a, 0x808080);
    probe::say("ready");
    player = std::thread(play);
  }
  ++frame;
  const InputService& in = *a->input;
  if (in.click || in.cancel || in.keyUp || in.keyDown || in.backlogRequest || in.pageDown ||
      in.optionRequest)
    probe::say("frame=%d click=%d cancel=%d keyUp=%d keyDown=%d backlog=%d pageDown=%d option=%d",
               frame.load(), in.click, in.cancel, in.keyUp, in.keyDown, in.backlogRequest,
               in.pageDown, in.optionRequest);
  if (in.optionRequest) {
    asking = true;
    DialogAnswer answer =
        a->messageBox("controller", DialogButtons::YesNo, DialogIcon::Information);
    probe::say("answered %d", static_cast<int>(answer));
    answered = true;
  }
  if (finished) {
    player.join();
    probe::quit(*a);
  }
}

}  // namespace

int main() { return probe::run(scene); }
