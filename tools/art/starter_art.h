// The pictures of a new game: a plain skin for the fixed pictures, a title picture with the game's
// name, two backgrounds and a character for the first story.
#pragma once

#include <string>

#include "art/interface_skin.h"
#include "art/output.h"

namespace tavrin::art {

// Calm slate panels with an ivory light and a coral accent, small diamonds as ornaments, a soft
// dusk gradient behind the screens. gameName is UTF-8 whose characters all have a Shift-JIS form.
InterfaceSkin starterSkin(const std::string& gameName);

// Dat/Img/Title.bmp: the skin's gradient with the game's name above the title items.
void makeStarterTitle(const Output& out, const std::string& gameName);

// Dat/Img/bg_morning.bmp and bg_evening.bmp (640×480), Dat/Img/guide.bmp and guide_smile.bmp
// (512×512, keyed): what the first story shows.
void makeStarterStory(const Output& out);

}  // namespace tavrin::art
