// tavrin-demo-assets: draws, synthesises and encodes the demo game's files into a game folder.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "assets.h"
#include "platform/text_rasteriser.h"

// Makes one kind of asset per run, chosen by the first argument, and reports through the exit
// code: 0 when done, 1 when the making failed, 2 for wrong usage.
int main(int argc, char** argv) {
  using namespace tavrin::demo;
  if (argc < 3) {
    std::fputs("usage: tavrin-demo-assets interface|backgrounds|characters|sounds|music <game> [<preview>]\n"
               "       tavrin-demo-assets movie <game> <ffmpeg>\n",
               stderr);
    return 2;
  }
  std::string what = argv[1];
  std::string game = argv[2];
  auto font = makeFont();
  // The third argument is ffmpeg's path for a movie and the preview folder otherwise. Output
  // borrows the font, so the font is declared first and outlives it.
  Output out{game, argc > 3 && what != "movie" ? argv[3] : "", font.get()};
  ::mkdir(game.c_str(), 0755);
  if (!out.preview.empty()) ::mkdir(out.preview.c_str(), 0755);
  bool ok = true;
  if (what == "interface") makeInterface(out, demoSkin());
  else if (what == "backgrounds") makeBackgrounds(out);
  else if (what == "characters") makeCharacters(out);
  else if (what == "sounds") ok = makeSounds(game);
  else if (what == "music") ok = makeMusic(game);
  else if (what == "movie") ok = makeMovie(game, argc > 3 ? argv[3] : "ffmpeg", *font);
  else return 2;
  return ok && !out.failed ? 0 : 1;
}
