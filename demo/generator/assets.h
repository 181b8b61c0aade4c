// The demo game's asset recipes: what each part of the generator makes, and where it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/interface_skin.h"
#include "art/output.h"
#include "art/raster.h"

namespace tavrin::demo {

using namespace tavrin::art;

// The demo's look of the fixed pictures: night blues, amber and snow crystals, the snowy town
// behind the screens.
InterfaceSkin demoSkin();
// The backgrounds of the story and the title picture.
void makeBackgrounds(const Output& out);
// The characters in their expressions.
void makeCharacters(const Output& out);
// Sound effects and voices, and the system sounds; false when a file could not be written.
bool makeSounds(const std::string& game);
// The music; false when a file could not be written.
bool makeMusic(const std::string& game);
// The opening movie through ffmpeg; false when ffmpeg fails.
bool makeMovie(const std::string& game, const std::string& ffmpeg, TextRasteriser& font);

// Pictures that several recipes share.
Picture nightTown(uint32_t seed, bool illuminations);  // the snowy town at night, 640×480
void drawTitleLogo(Picture& p, TextRasteriser& font, float cx, float top, float opacity);

}  // namespace tavrin::demo
