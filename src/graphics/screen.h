// What a surface draws onto when it is given no destination, and what it draws text with.
#pragma once

#include "platform/rect.h"

namespace tavrin {

class Surface;
class TextRasteriser;

// The display service is the screen of every surface the game makes: its back buffer, the client
// area it covers and the platform's rasteriser. A surface made without one stands alone: no
// destination draws nothing, and neither does its text.
struct Screen {
  Surface* backBuffer = nullptr;
  Rect screenRect;
  TextRasteriser* rasteriser = nullptr;
};

}  // namespace tavrin
