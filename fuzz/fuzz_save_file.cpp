// Fuzzes save files: the file quick-loaded into a running game, which then plays a little with
// its history in the backlog; then the load screen shows the file's header in its slot, painted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_game.h"
#include "fuzz_scripts.h"
#include "platform/platform.h"
#include "script_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::fuzz::FuzzGame& game = tavrin::fuzz::FuzzGame::get();
  static const std::vector<uint8_t> script =
      tavrin::compileScript(tavrin::fuzz::kSaveScript).bytes();
  tavrin::fuzz::FuzzGame::writeFile("Dat/Scr/000.dat", script);
  game.startAtFirstMessage();

  tavrin::fuzz::FuzzGame::writeFile("Sav/00.sav", data, size);
  tavrin::fuzz::FuzzGame::writeFile("Sav/01.sav", data, size);
  game.press(tavrin::Key::F7);
  game.play(200);                    // the backlog opens and closes from frame 180
  game.press(tavrin::Key::F7, true);  // the load screen, its first slot this file
  game.press(tavrin::Key::Down);
  game.paint();
  return 0;
}
