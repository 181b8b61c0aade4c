// Menu bar layout, tracking and drawing, in the colours of a light desktop theme.
#include "platform/sdl/menu_bar.h"

#include <algorithm>

#include "platform/sdl/paint.h"
#include "platform/sjis.h"

namespace tavrin {
namespace {

// Lays out a row of titles and at most one open popup, follows keys and mouse through them, and
// paints the result. open_ is the popup shown and hot_ its highlighted item, each -1 for none;
// layout turns the model and open_ into the rectangles that hit tests and drawing share. Input
// handlers change open_ and hot_ through open and close, and report the chosen item's id, or 0
// when the menu ends without a choice. A change of model or open popup must therefore go through
// layout before anything is hit-tested or drawn.
constexpr int kTitlePadding = 7;
constexpr int kTextTop = (MenuBar::kHeight - paint::kCharHeight) / 2;
constexpr int kPopupInset = 3;  // border and padding
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 9;
constexpr int kTextColumn = 28;
constexpr int kHintGap = 30;
constexpr int kRightMargin = 20;

constexpr uint32_t kBarColor = 0xF0F0F0;
constexpr uint32_t kBarLine = 0xD9D9D9;
constexpr uint32_t kTextColor = 0x000000;
constexpr uint32_t kGreyText = 0x8A8A8A;
constexpr uint32_t kHoverFill = 0xE5F3FF;
constexpr uint32_t kHoverEdge = 0xCCE8FF;
constexpr uint32_t kOpenFill = 0xCCE8FF;
constexpr uint32_t kOpenEdge = 0x99D1FF;
constexpr uint32_t kPopupFill = 0xF2F2F2;
constexpr uint32_t kPopupEdge = 0xA0A0A0;
constexpr uint32_t kHotFill = 0x91C9F7;
constexpr uint32_t kSeparatorLine = 0xD7D7D7;

// Right and bottom edges are excluded, so a point on the border between two stacked items belongs
// to the lower one only.
bool inside(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Letters map to their capitals because virtual-key numbers of letters and digits equal those
// ASCII codes; other characters get 0, no key.
int mnemonicKey(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 0;
}

}  // namespace

// Splits a label at its first tab into text and shortcut hint and takes out the mnemonic mark.
// "&File\tF1" gives text "File", mnemonic 'F' at offset 0 and hint "F1". The first mark wins, and
// after the tab an '&' is an ordinary character.
MenuLabel parseMenuLabel(std::string_view sjis) {
  MenuLabel label;
  std::string* out = &label.text;
  for (size_t i = 0; i < sjis.size() && sjis[i] != 0;) {
    uint8_t b = static_cast<uint8_t>(sjis[i]);
    if (b == '\t' && out == &label.text) {
      out = &label.hint;
      ++i;
      continue;
    }
    if (b == '&' && out == &label.text && i + 1 < sjis.size() && sjis[i + 1] != 0) {
      ++i;  // "&&" is one '&'; "&X" underlines X
      if (sjis[i] != '&' && label.mnemonicOffset < 0) {
        label.mnemonicOffset = static_cast<int>(label.text.size());
        label.mnemonic = mnemonicKey(sjis[i]);
      }
    }
    // A double-byte character is copied whole, so its second byte is never examined as a character
    // of its own; a lead byte ending the string goes alone.
    size_t length = isSjisLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    out->append(sjis.substr(i, length));
    i += length;
  }
  return label;
}

// The menu is closed because open_ and hot_ index the old model. The titles are then measured anew
// for the width last laid out.
void MenuBar::setModel(const MenuModel& model) {
  model_ = model;
  close();
  hoverTitle_ = -1;
  layout(canvasWidth_);
}

void MenuBar::layout(int canvasWidth) {
  canvasWidth_ = canvasWidth;
  titles_.clear();
  int x = 0;
  for (const MenuPopup& popup : model_.popups) {
    Title t;
    t.label = parseMenuLabel(popup.text);
    t.left = x;
    t.width = paint::textWidth(t.label.text) + 2 * kTitlePadding;
    x += t.width;
    titles_.push_back(std::move(t));
  }

  // items_ and labels_ stay parallel to the open popup's items, separators included, so one index
  // serves all three. With no popup open they stay empty.
  popup_ = {};
  items_.clear();
  labels_.clear();
  if (open_ < 0 || open_ >= static_cast<int>(model_.popups.size())) return;
  const MenuPopup& popup = model_.popups[static_cast<size_t>(open_)];
  int textWidth = 0, hintWidth = 0;
  for (const MenuItem& item : popup.items) {
    labels_.push_back(parseMenuLabel(item.text));
    textWidth = std::max(textWidth, paint::textWidth(labels_.back().text));
    hintWidth = std::max(hintWidth, paint::textWidth(labels_.back().hint));
  }
  // With a widest text of 80 and a widest hint of 40 the popup is 28 + 80 + 30 + 40 + 20 = 198
  // wide, and hintColumn_ is 178, the right edge of the hints counted from the popup's left.
  int width = kTextColumn + textWidth + (hintWidth > 0 ? kHintGap + hintWidth : 0) + kRightMargin;
  hintColumn_ = width - kRightMargin;
  // The popup starts under its title but is pushed left to fit: width 198 under a title at 500 on
  // a 640 canvas starts at 442. On a canvas narrower than the popup it starts at 0.
  int left = std::max(0, std::min(titles_[static_cast<size_t>(open_)].left, canvasWidth - width));
  int y = kHeight + kPopupInset;
  for (const MenuItem& item : popup.items) {
    int h = item.id == 0 ? kSeparatorHeight : kItemHeight;
    items_.push_back({left + kPopupInset, y, left + width - kPopupInset, y + h});
    y += h;
  }
  popup_ = {left, kHeight, left + width, y + kPopupInset};
}

int MenuBar::titleAt(int x, int y) const {
  if (y < 0 || y >= kHeight) return -1;
  for (size_t i = 0; i < titles_.size(); ++i)
    if (x >= titles_[i].left && x < titles_[i].left + titles_[i].width) return static_cast<int>(i);
  return -1;
}

int MenuBar::itemAt(int x, int y) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (inside(items_[i], x, y)) return static_cast<int>(i);
  return -1;
}

Rect MenuBar::titleRect(int popup) const {
  if (popup < 0 || popup >= static_cast<int>(titles_.size())) return {};
  const Title& t = titles_[static_cast<size_t>(popup)];
  return {t.left, 0, t.left + t.width, kHeight};
}

Rect MenuBar::popupRect() const { return popup_; }

Rect MenuBar::itemRect(int item) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<size_t>(item)];
}

int MenuBar::popupForMnemonic(Key key) const {
  for (size_t i = 0; i < titles_.size(); ++i)
    if (titles_[i].label.mnemonic != 0 && titles_[i].label.mnemonic == static_cast<int>(key))
      return static_cast<int>(i);
  return -1;
}

// An id of 0 marks a separator. This check also takes -1 from itemAt or hot_, so callers need not
// test for it first.
bool MenuBar::choosable(int item) const {
  if (open_ < 0 || item < 0) return false;
  const auto& items = model_.popups[static_cast<size_t>(open_)].items;
  if (item >= static_cast<int>(items.size())) return false;
  const MenuItem& m = items[static_cast<size_t>(item)];
  return m.id != 0 && m.enabled;
}

// Finds the next choosable item, wrapping at the ends. From -1, down enters at the first item and
// up at the last. A full round of n tries comes back to the start, so a sole choosable item yields
// itself, and -1 means there is none.
int MenuBar::step(int from, int direction) const {
  int n = static_cast<int>(items_.size());
  if (n == 0) return -1;
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (choosable(i)) return i;
  }
  return -1;
}

// layout must run after open_ is set and before step, which counts items_. A popup opened by
// keyboard starts with its first choosable item highlighted; one opened by mouse has none.
void MenuBar::open(int popup, bool fromKeyboard) {
  if (popup < 0 || popup >= static_cast<int>(model_.popups.size())) return;
  open_ = popup;
  hoverTitle_ = -1;
  layout(canvasWidth_);
  hot_ = fromKeyboard ? step(-1, 1) : -1;
}

void MenuBar::close() {
  open_ = -1;
  hot_ = -1;
  popup_ = {};
  items_.clear();
  labels_.clear();
}

MenuBar::Outcome MenuBar::key(Key key) {
  if (!isOpen()) return {true, 0};
  int count = static_cast<int>(model_.popups.size());
  switch (key) {
    case Key::Escape:
    case Key::Menu:
    case Key::F10:  // F10 leaves the menu as it enters it
      close();
      return {true, 0};
    case Key::Left:
    case Key::Right:
      open((open_ + (key == Key::Right ? 1 : count - 1)) % count, true);
      return {};
    case Key::Up:
    case Key::Down:
      if (int next = step(hot_, key == Key::Down ? 1 : -1); next >= 0) hot_ = next;
      return {};
    case Key::Return:
    case Key::Space:
      if (choosable(hot_)) {
        int id = model_.popups[static_cast<size_t>(open_)].items[static_cast<size_t>(hot_)].id;
        close();
        return {true, id};
      }
      return {};
    default:
      for (size_t i = 0; i < labels_.size(); ++i) {
        if (labels_[i].mnemonic == static_cast<int>(key) && choosable(static_cast<int>(i))) {
          int id = model_.popups[static_cast<size_t>(open_)].items[i].id;
          close();
          return {true, id};
        }
      }
      return {};
  }
}

MenuBar::Outcome MenuBar::mouseMove(int x, int y) {
  if (!isOpen()) return {true, 0};
  int title = titleAt(x, y);
  // Once a menu is open, merely passing over another title switches to its popup.
  if (title >= 0 && title != open_) {
    open(title, false);
    return {};
  }
  int item = itemAt(x, y);
  hot_ = choosable(item) ? item : -1;
  return {};
}

MenuBar::Outcome MenuBar::mouseDown(int x, int y, bool leftButton) {
  if (!isOpen()) return {true, 0};
  int title = titleAt(x, y);
  if (title >= 0) {
    // A left press on the open title closes the menu; any other press on a title opens that
    // title's popup afresh, without a highlight.
    if (title == open_ && leftButton) {
      close();
      return {true, 0};
    }
    open(title, false);
    return {};
  }
  // A press inside the popup does nothing yet, since the choice is made on release.
  if (inside(popup_, x, y)) return {};
  close();  // a press outside the bar and the popup only ends the menu
  return {true, 0};
}

// A release anywhere but on a choosable item leaves the menu open, so both a click on a title
// followed by a click on an item and a single press, drag and release work.
MenuBar::Outcome MenuBar::mouseUp(int x, int y) {
  if (!isOpen()) return {true, 0};
  int item = itemAt(x, y);
  if (choosable(item)) {
    int id = model_.popups[static_cast<size_t>(open_)].items[static_cast<size_t>(item)].id;
    close();
    return {true, id};
  }
  return {};
}

// Returns true only when the highlighted title changes, so a caller can redraw just then. An open
// menu suppresses the hover highlight.
bool MenuBar::hover(int x, int y) {
  int title = isOpen() ? -1 : titleAt(x, y);
  if (title == hoverTitle_) return false;
  hoverTitle_ = title;
  return true;
}

void MenuBar::drawLabel(TextRasteriser& text, const Canvas& canvas, const MenuLabel& label, int x,
                        int y, uint32_t rgb) const {
  paint::text(text, canvas, x, y, label.text, rgb);
  if (label.mnemonicOffset >= 0) {
    std::string_view all(label.text);
    int from = x + paint::textWidth(all.substr(0, static_cast<size_t>(label.mnemonicOffset)));
    // The underline spans the whole character, which takes two bytes when the offset points at a
    // lead byte.
    size_t length = isSjisLeadByte(static_cast<uint8_t>(all[static_cast<size_t>(label.mnemonicOffset)])) ? 2 : 1;
    int to = from + paint::textWidth(all.substr(static_cast<size_t>(label.mnemonicOffset), length));
    paint::fill(canvas, {from, y + paint::kCharHeight - 1, to, y + paint::kCharHeight}, rgb);
  }
}

void MenuBar::draw(TextRasteriser& text, const Canvas& canvas) const {
  drawBar(text, canvas);
  for (const Shade& s : popupShadow()) paint::darken(canvas, s.rect, s.alpha);
  drawPopup(text, canvas);
}

std::vector<MenuBar::Shade> MenuBar::popupShadow() const {
  std::vector<Shade> shadow;
  if (!isOpen()) return shadow;
  // Soft, to the right and below: three lines on each side, lighter outwards.
  for (int d = 1; d <= 3; ++d) {
    int alpha = 50 - 12 * d;
    const Rect& p = popup_;
    shadow.push_back({{p.right + d - 1, p.top + 2 + d, p.right + d, p.bottom + d}, alpha});
    shadow.push_back({{p.left + 2 + d, p.bottom + d - 1, p.right + d - 1, p.bottom + d}, alpha});
  }
  return shadow;
}

void MenuBar::drawBar(TextRasteriser& text, const Canvas& canvas) const {
  paint::fill(canvas, {0, 0, canvas.width, kHeight - 1}, kBarColor);
  paint::fill(canvas, {0, kHeight - 1, canvas.width, kHeight}, kBarLine);
  for (size_t i = 0; i < titles_.size(); ++i) {
    const Title& t = titles_[i];
    Rect r{t.left, 0, t.left + t.width, kHeight - 1};
    if (static_cast<int>(i) == open_) {
      paint::fill(canvas, r, kOpenFill);
      paint::frame(canvas, r, kOpenEdge);
    } else if (static_cast<int>(i) == hoverTitle_) {
      paint::fill(canvas, r, kHoverFill);
      paint::frame(canvas, r, kHoverEdge);
    }
    drawLabel(text, canvas, t.label, t.left + kTitlePadding, kTextTop, kTextColor);
  }
}

void MenuBar::drawPopup(TextRasteriser& text, const Canvas& canvas) const {
  if (!isOpen()) return;
  paint::fill(canvas, popup_, kPopupFill);
  paint::frame(canvas, popup_, kPopupEdge);
  const auto& items = model_.popups[static_cast<size_t>(open_)].items;
  for (size_t i = 0; i < items.size() && i < items_.size(); ++i) {
    const Rect& r = items_[i];
    if (items[i].id == 0) {
      int mid = (r.top + r.bottom) / 2;
      paint::fill(canvas, {popup_.left + kTextColumn, mid, r.right - 1, mid + 1}, kSeparatorLine);
      continue;
    }
    bool hot = static_cast<int>(i) == hot_;
    if (hot) paint::fill(canvas, r, kHotFill);
    uint32_t ink = items[i].enabled ? kTextColor : kGreyText;
    int textY = r.top + (kItemHeight - paint::kCharHeight) / 2;
    drawLabel(text, canvas, labels_[i], popup_.left + kTextColumn, textY, ink);
    if (!labels_[i].hint.empty()) {
      int hx = popup_.left + hintColumn_ - paint::textWidth(labels_[i].hint);
      paint::text(text, canvas, hx, textY, labels_[i].hint, ink);
    }
    if (items[i].checked) {
      // A tick of two-pixel strokes in the check column.
      int cx = popup_.left + 9, cy = r.top + 7;
      for (int k = 0; k < 4; ++k) {
        paint::fill(canvas, {cx + k, cy + 3 + k, cx + k + 1, cy + 5 + k}, ink);
      }
      for (int k = 0; k < 6; ++k) {
        paint::fill(canvas, {cx + 4 + k, cy + 5 - k, cx + 5 + k, cy + 7 - k}, ink);
      }
    }
  }
}

}  // namespace tavrin
