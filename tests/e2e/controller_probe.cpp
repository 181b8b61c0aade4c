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
int frame = 0;

void hold(SDL_Joystick* joystick, int button, int ms) {
  SDL_JoystickSetVirtualButton(joystick, button, 1);
  SDL_Delay(static_cast<Uint32>(ms));
  SDL_JoystickSetVirtualButton(joystick, button, 0);
  SDL_Delay(150);
}

void play() {
  SDL_Delay(700);
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  probe::say("attached %d", joystick ? 1 : 0);
  if (joystick) {
    SDL_Delay(300);
    for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                       SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                       SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP})
      hold(joystick, button, 80);
    probe::say("holding down");
    hold(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1050);
    probe::say("stick up");
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    SDL_Delay(100);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_Delay(150);
    hold(joystick, SDL_CONTROLLER_BUTTON_START, 80);
    // The box is up now: to いいえ and press it.
    SDL_Delay(400);
    hold(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 80);
    hold(joystick, SDL_CONTROLLER_BUTTON_A, 80);
    SDL_Delay(300);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
  }
  SDL_Delay(200);
  finished = true;
}

void scene(Application* a) {
  static std::thread player;
  if (!a->display) {
    probe::createServices();
    probe::fillPicture(0x808080);
    probe::say("ready");
    player = std::thread(play);
  }
  ++frame;
  const InputService& in = *a->input;
  if (in.click || in.cancel || in.keyUp || in.keyDown || in.backlogRequest || in.pageDown ||
      in.optionRequest)
    probe::say("frame=%d click=%d cancel=%d keyUp=%d keyDown=%d backlog=%d pageDown=%d option=%d",
               frame, in.click, in.cancel, in.keyUp, in.keyDown, in.backlogRequest, in.pageDown,
               in.optionRequest);
  if (in.optionRequest) {
    DialogAnswer answer = a->messageBox("controller", DialogButtons::YesNo, DialogIcon::Information);
    probe::say("answered %d", static_cast<int>(answer));
  }
  if (finished) {
    player.join();
    probe::quit();
  }
}

}  // namespace

int main() { return probe::run(scene); }
