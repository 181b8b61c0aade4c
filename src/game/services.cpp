// The services made from the application's parts.
#include "game/services.h"

#include "core/task.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "sound/audio_service.h"

namespace tavrin {

DisplayService* startDisplayService(Application& a) {
  Platform& p = *a.platform;
  a.display = TaskList::add(new DisplayService({.window = p,
                                                .movies = p,
                                                .text = p.text(),
                                                .fullScreen = a.system.fullScreen,
                                                .fullScreenOnFile = &a.fullScreenOnFile,
                                                .width = a.clientWidth,
                                                .height = a.clientHeight,
                                                .registeredAs = &a.display}),
                            text::kTaskDisplay, priority::kDisplay, nullptr);
  return a.display;
}

InputService* startInputService(Application& a) {
  a.input = TaskList::add(new InputService({.window = *a.platform,
                                            .display = *a.display,
                                            .fullScreen = a.system.fullScreen,
                                            .program = a}),
                          text::kTaskInput, priority::kInput, nullptr);
  return a.input;
}

GameServices gameServices(Application& a) {
  return {.program = a,
          .storage = a,
          .system = a.system,
          .display = *a.display,
          .input = *a.input,
          .audio = *a.audio,
          .shell = *a.platform,
          .run = a.run,
          .textOut = a.textOut,
          .session = *a.hooks.session};
}

AudioService* startAudioService(Application& a) {
  a.audio = TaskList::add(
      new AudioService(
          {.device = *a.platform, .musicVolume = a.system.musicVolume, .registeredAs = &a.audio}),
      text::kTaskAudio, priority::kAudio, nullptr);
  a.audio->init();
  return a.audio;
}

}  // namespace tavrin
