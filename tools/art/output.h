// Where the generators write a game's pictures: the game folder, PNG previews, the font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {
class TextRasteriser;
}

namespace tavrin::art {

struct Output {
  std::string game;     // the game folder
  std::string preview;  // a folder for PNG previews, or empty
  TextRasteriser* font = nullptr;
  mutable bool failed = false;  // a file could not be written

  // Writes the picture under the game folder (and its preview), making the folders on its path.
  // Paths are relative, ASCII. Pixels are 0xAARRGGBB, rows top-down.
  void bmp(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) const {
    write(path, pixels, w, h, false);
  }
  void tga(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) const {
    write(path, pixels, w, h, true);
  }
  void write(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h, bool tgaFile) const;
};

}  // namespace tavrin::art
