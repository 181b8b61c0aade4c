// The menu bar the backend draws itself: layout, hover, popups, keyboard and mouse tracking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/window_seam.h"
#include "platform/sdl/paint.h"

namespace tavrin {

// A menu text taken apart: "ロード(&L)\tShift+F7" shows "ロード(L)" with L underlined and the
// hint "Shift+F7" right-aligned.
struct MenuLabel {
  std::string text;         // Shift-JIS, without the '&' marks
  std::string hint;         // what follows the tab
  int mnemonicOffset = -1;  // byte offset in text of the underlined character
  int mnemonic = 0;         // the character of its key (upper-case letter or digit), 0 when none
};
MenuLabel parseMenuLabel(std::string_view sjis);

class MenuBar {
 public:
  static constexpr int kHeight = 20;

  // Where tracking stands after an input: done ends it; command is the chosen item's id.
  struct Outcome {
    bool done = false;
    int command = 0;
  };

  void setModel(const MenuModel& model);
  MenuModel& model() { return model_; }
  const MenuModel& model() const { return model_; }
  // Places the titles and the open popup on a canvas of that width (popups stay inside it).
  void layout(int canvasWidth);

  int titleAt(int x, int y) const;  // -1 when not over a title
  int itemAt(int x, int y) const;   // item of the open popup, -1 when none
  Rect titleRect(int popup) const;
  Rect popupRect() const;  // the open popup's rectangle, empty when closed
  Rect itemRect(int item) const;
  // The popup whose title has that mnemonic, -1 when none.
  int popupForMnemonic(Key key) const;

  bool isOpen() const { return open_ >= 0; }
  int openPopup() const { return open_; }
  int hotItem() const { return hot_; }
  int hoverTitle() const { return hoverTitle_; }

  // Opening from the keyboard puts the highlight on the first item that can be chosen.
  void open(int popup, bool fromKeyboard);
  void close();

  // While a popup is open. Coordinates are the canvas's, the bar at its top.
  Outcome key(Key key);
  Outcome mouseMove(int x, int y);
  Outcome mouseDown(int x, int y, bool leftButton);
  Outcome mouseUp(int x, int y);
  // While none is open: the hover highlight of the titles; true when it changed.
  bool hover(int x, int y);

  // The bar along the top of the canvas, and the open popup below it with its shadow.
  void draw(TextRasteriser& text, const Canvas& canvas) const;
  // The same in parts, for a canvas that holds only the bar's own pixels: the shadow darkens
  // whatever the popup lies over, by alpha/255 over each rectangle.
  struct Shade {
    Rect rect;
    int alpha = 0;
  };
  void drawBar(TextRasteriser& text, const Canvas& canvas) const;
  void drawPopup(TextRasteriser& text, const Canvas& canvas) const;
  std::vector<Shade> popupShadow() const;

 private:
  struct Title {
    MenuLabel label;
    int left = 0;
    int width = 0;
  };
  bool choosable(int item) const;
  int step(int from, int direction) const;
  void drawLabel(TextRasteriser& text, const Canvas& canvas, const MenuLabel& label, int x, int y,
                 uint32_t rgb) const;

  MenuModel model_;
  std::vector<Title> titles_;
  int canvasWidth_ = 640;
  int open_ = -1;
  int hot_ = -1;
  int hoverTitle_ = -1;
  // The open popup's geometry.
  Rect popup_;
  std::vector<Rect> items_;
  std::vector<MenuLabel> labels_;
  int hintColumn_ = 0;  // right edge of the hints, from the popup's left
};

}  // namespace tavrin
