// A running game on the headless backend for the fuzz targets that play: one game folder, one
// application and its services for the whole run, and a game at the start of Dat/Scr/000.dat for
// each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/harness.h"

namespace tavrin::fuzz {

class FuzzGame {
 public:
  // Made at the first call; its game folder is then the working directory.
  static FuzzGame& get();

  // Puts the game at the first message of Dat/Scr/000.dat with the default settings and no key
  // held. The game of the last input is taken there by a quick load of a save at that message,
  // as a player's F7 would, for a new game makes every surface and sound anew, and that is most
  // of what an input costs under the sanitizers. Where no game runs, or an effect or a screen
  // holds it, the title's new game makes one.
  void startAtFirstMessage();
  // Plays frames as a restless player would, without painting: clicks on the text and the
  // choices, Ctrl held, auto mode, the backlog and the option screen opened and closed. Stops
  // early once the game has ended and the title would come.
  void play(int frames);
  // Presses a key (with Shift when asked) and runs a frame without painting; nothing once the
  // game has ended.
  void press(Key key, bool shift = false);
  // The game has ended and asked for the title: the input has played out.
  bool ended() const;
  // Paints the picture as it stands.
  void paint();
  // Mixes a little of what sounds: the voices and the music as they stand.
  void listen();

  static void writeFile(const std::string& path, const uint8_t* data, size_t size);
  static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

  testing::Harness harness;

 private:
  FuzzGame();
  void reset();
  bool quickLoadToStart();

  // A save at the first message of Dat/Scr/000.dat, written by the game itself.
  std::vector<uint8_t> startSave_;
};

}  // namespace tavrin::fuzz
