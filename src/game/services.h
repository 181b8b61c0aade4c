// The three services as the boot scene makes them: each is handed, from the application, the
// seams, the settings and the hooks it works with, and is named by the application's pointer
// while it lives.
#pragma once

#include "core/application.h"
#include "game/game_services.h"

namespace tavrin {

class DisplayService;
class AudioService;
class InputService;

DisplayService* startDisplayService(Application& application);
// Needs the display service.
InputService* startInputService(Application& application);
// Opens the sound device as well; without one the service stays closed and the game is silent.
AudioService* startAudioService(Application& application);

// What the game's tasks are handed, from the application whose services the boot scene made and
// the session its hooks carry.
GameServices gameServices(Application& application);

}  // namespace tavrin
