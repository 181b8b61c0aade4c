// The demo game's asset recipes: what each part of the generator makes, and where it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace tavrin::demo {

struct Output {
  std::string game;     // the game folder
  std::string preview;  // a folder for PNG previews, or empty
  TextRasteriser* font = nullptr;
  mutable bool failed = false;  // a file could not be written

  // Writes the picture under the game folder (and its preview). Paths are relative, ASCII.
  void bmp(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) const {
    write(path, pixels, w, h, false);
  }
  void tga(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) const {
    write(path, pixels, w, h, true);
  }
  void write(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h, bool tgaFile) const;
};

// The fixed pictures of the system: title items, text window, marks, icons, snow, plain and
// error pictures, the save, load and option screens, the calendar.
void makeInterface(const Output& out);
// The backgrounds of the story and the title picture.
void makeBackgrounds(const Output& out);
// The characters in their expressions.
void makeCharacters(const Output& out);
// System sounds, sound effects and voices; false when a file could not be written.
bool makeSounds(const std::string& game);
// The music; false when a file could not be written.
bool makeMusic(const std::string& game);
// The opening movie through ffmpeg; false when ffmpeg fails.
bool makeMovie(const std::string& game, const std::string& ffmpeg, TextRasteriser& font);

// Pictures that several recipes share.
Picture nightTown(uint32_t seed, bool illuminations);  // the snowy town at night, 640×480
void drawTitleLogo(Picture& p, TextRasteriser& font, float cx, float top, float opacity);

}  // namespace tavrin::demo
