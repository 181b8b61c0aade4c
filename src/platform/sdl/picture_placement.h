// Where the picture and the menu bar go on a drawable of any size, through which filter, and how
// a position on the drawable maps back onto the picture or the bar.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrin {

// How the picture is enlarged. Nearest keeps to whole scales (every pixel a square of pixels);
// sharp takes the largest whole scale that fits and smooths only the last step to the size;
// linear smooths the whole way.
enum class ScaleFilter : uint8_t { Nearest, Sharp, Linear };

// "nearest", "sharp", "linear"; nothing for any other name.
std::optional<ScaleFilter> scaleFilterNamed(std::string_view name);

struct PicturePlacement {
  int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle on the drawable
  // The whole scale the picture is first enlarged to without smoothing; 0 when it is drawn
  // smaller than it is.
  int wholeScale = 1;
  // Whether the drawing ends with a smoothing step (sharp beyond its whole scale, linear).
  bool smoothed = false;

  bool empty() const { return width <= 0 || height <= 0; }
  // A drawable pixel to the picture's pixel; positions on the bars are clamped to the edge.
  void toImage(int64_t drawableX, int64_t drawableY, int imageWidth, int imageHeight, int& x,
               int& y) const;
  // The way there: the middle drawable pixel of the picture's pixel (imageX, imageY), which
  // toImage maps back onto it wherever the picture is drawn at its size or larger.
  void toDrawable(int imageX, int imageY, int imageWidth, int imageHeight, int64_t& drawableX,
                  int64_t& drawableY) const;
};

// The picture (imageWidth × imageHeight) as large as fits the drawable with its aspect kept,
// centred; with nearest, the largest whole scale that fits.
PicturePlacement placePicture(int drawableWidth, int drawableHeight, int imageWidth,
                              int imageHeight, ScaleFilter filter);

// The window's drawable shared by the picture and the menu bar. The bar runs along the top across
// the whole width at a whole scale of its own that the window's size does not change, as a
// desktop's menu bar keeps its size: in window mode the picture fits the room below it, in full
// screen the picture fits the whole drawable and the bar lies over its top.
struct WindowLayout {
  PicturePlacement picture;
  int barScale = 1;  // drawable pixels to a pixel of the bar
  int barRows = 0;   // the drawable's rows the bar covers; 0 without one
  int barWidth = 0;  // the bar's own pixels across the whole drawable (the last one may be cut)
  bool barAbove = false;  // the picture lies below the bar rather than under it

  bool overBar(int64_t drawableY) const { return drawableY >= 0 && drawableY < barRows; }
  // A drawable position in the bar's pixels; beyond the bar's rows too, where its popups open.
  void toBar(int64_t drawableX, int64_t drawableY, int& x, int& y) const;
};

struct WindowShape {
  int drawableWidth = 0, drawableHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;
  ScaleFilter filter = ScaleFilter::Sharp;
  int barHeight = 0;  // in the bar's pixels; 0: no bar shown
  int barScale = 1;
  bool barAbove = true;  // window mode
};
WindowLayout layOutWindow(const WindowShape& shape);

}  // namespace tavrin
