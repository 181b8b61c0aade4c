// The font and the soundfont the program draws and plays with: the build's own, unless the
// environment names others (a game that brings its own sets them in its launcher).
#pragma once

#include <string>

namespace tavrin {

// TAVRIN_FONT_FILE from the environment when it is set, else empty: every face is then drawn
// with that font, and nothing is looked up.
std::string fontFileFromEnvironment();

// TAVRIN_SOUNDFONT from the environment when it is set, else the build's soundfont.
std::string soundFontFile();

}  // namespace tavrin
