// Fuzzes Sav/System.sav: the file read as the program reads it at start, then a game played on
// what it holds, so that the text speed, the auto wait, the volumes, the skip mode and the read
// marks reach the text window, the controls, the mixer and the option screen, painted open.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/application.h"
#include "fuzz_game.h"
#include "fuzz_scripts.h"
#include "graphics/display_service.h"
#include "script_compiler.h"
#include "sound/audio_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::fuzz::FuzzGame& game = tavrin::fuzz::FuzzGame::get();
  static const std::vector<uint8_t> script =
      tavrin::compileScript(tavrin::fuzz::kSettingsScript).bytes();
  tavrin::fuzz::FuzzGame::writeFile("Dat/Scr/000.dat", script);
  game.startAtFirstMessage();

  tavrin::fuzz::FuzzGame::writeFile("Sav/System.sav", data, size);
  game.harness.application->loadSystemData();
  // What the boot scene does with the record.
  if (game.harness.application->system.fullScreen == 1)
    game.harness.application->display->enterFullScreen();
  else
    game.harness.application->display->leaveFullScreen();
  if (game.harness.application->audio)
    game.harness.application->audio->setMusicVolume(game.harness.application->system.musicVolume);

  game.play(220);  // the option screen is open from frame 210
  game.paint();
  game.listen();
  return 0;
}
