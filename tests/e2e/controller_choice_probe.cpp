// Probe: the game's choice played with a controller alone (SDL's virtual joystick, worked by a
// thread of its own). A advances the message; at the choice Down three times on the D-pad puts
// the pointer on the third option and A takes it. What the game does is printed as it happens.
#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/priorities.h"
#include "core/task.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/services.h"
#include "probe.h"
#include "resources/texts.h"
#include "sound/audio_service.h"

using namespace tavrin;

namespace {

// SDL passes a controller's buttons on only while a window of the program has the focus.
std::atomic<bool> focused{false};
std::atomic<bool> messageShown{false};
std::atomic<bool> choiceShown{false};
std::atomic<bool> scriptChanged{false};
std::atomic<int> frame{0};
std::atomic<bool> finished{false};

void press(SDL_Joystick* joystick, int button) {
  SDL_JoystickSetVirtualButton(joystick, button, 1);
  SDL_Delay(80);
  SDL_JoystickSetVirtualButton(joystick, button, 0);
  SDL_Delay(250);
}

// Waits for the main thread to see the flag, for the time given at the most.
bool waitFor(const std::atomic<bool>& flag, int ms = 30000) {
  for (int i = 0; i < ms / 20 && !flag; ++i) SDL_Delay(20);
  return flag;
}

void play() {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  probe::say("attached %d", joystick ? 1 : 0);
  if (joystick && waitFor(focused) && waitFor(messageShown)) {
    // A advances. One that SDL takes while the focus is still settling is lost, so it comes
    // again until the choice shows.
    for (int i = 0; i < 10 && !choiceShown; ++i) {
      press(joystick, SDL_CONTROLLER_BUTTON_A);
      waitFor(choiceShown, 2000);
    }
    if (choiceShown) {
      // A few frames of the choice before its first key.
      for (int until = frame + 10, waited = 0; frame < until && waited < 3000; waited += 5)
        SDL_Delay(5);
      for (int i = 0; i < 3; ++i) press(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      press(joystick, SDL_CONTROLLER_BUTTON_A);
      waitFor(scriptChanged);  // the option taken has loaded its script
    }
  }
  if (joystick) {
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
  }
  finished = true;
}

void scene(Application* a) {
  static std::thread player;
  static GameScene* game = nullptr;
  static std::string script;
  if (!a->display) {
    probe::createServices(*a);
    startAudioService(*a);
    game = buildGame(gameServices(*a), "Dat/Scr/000.dat");
    player = std::thread(play);
  }
  ++frame;
  if (SDL_GetKeyboardFocus()) focused = true;
  if (script != game->scriptName) {
    if (!script.empty()) scriptChanged = true;
    script = game->scriptName;
    probe::say("script %s", script.c_str());
  }
  if (game->state == ClickWait && !messageShown) {
    messageShown = true;
    probe::say("message shown");
  }
  if (game->command == 20 && game->choice.surface && !choiceShown) {
    choiceShown = true;
    probe::say("choice shown");
  }
  if (finished) {
    player.join();
    probe::quit(*a);
  }
}

}  // namespace

int main() { return probe::run(scene); }
