// Fuzzes the interpreter with whole script files: a game at the input's first message plays a few
// hundred frames with a restless player, through the text window, the effects, the sprites, the
// choice, the backlog and the option screen; then the picture is painted and the sound mixed.
#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::fuzz::FuzzGame& game = tavrin::fuzz::FuzzGame::get();
  tavrin::fuzz::FuzzGame::writeFile("Dat/Scr/000.dat", data, size);
  game.startAtFirstMessage();
  game.play(300);
  game.paint();
  game.listen();
  return 0;
}
