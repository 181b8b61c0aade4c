// Message box layout, input and drawing; the icons are drawn with a few sampled shapes.
#include "platform/sdl/message_dialog.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/paint.h"
#include "platform/sjis.h"
#include "resources/catalogue.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// Lays out, drives and paints a message box in its own pixel coordinates, (0, 0) being its
// top-left corner. The constructor wraps the text and fixes the size once; buttonRect then derives
// a button's place from that size on demand, and drawing and hit testing both use it, so what is
// seen and what can be clicked agree. Keys and mouse events change focus_, hover_ and pressed_,
// which draw reads, and a choice ends in finish, which stores the answer. The icons stand apart
// from the class: drawDialogIcon lays sampled shapes over each other through shade.
constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kLineHeight = 18;
constexpr int kFooterHeight = 42;
constexpr int kButtonHeight = 24;
constexpr int kButtonMinWidth = 74;
constexpr int kButtonGap = 8;
constexpr int kButtonRightMargin = 12;
constexpr int kMinWidth = 200;

constexpr uint32_t kBodyColor = 0xFFFFFF;
constexpr uint32_t kFooterColor = 0xF0F0F0;
constexpr uint32_t kFooterLine = 0xDFDFDF;
constexpr uint32_t kButtonFill = 0xE1E1E1;
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kButtonHoverFill = 0xE5F1FB;
constexpr uint32_t kButtonPressedFill = 0xCCE4F7;
constexpr uint32_t kFocusEdge = 0x0078D7;
constexpr uint32_t kPressedEdge = 0x005499;
constexpr uint32_t kWindowEdge = 0x8C8C8C;

// Ok has no case of its own: it takes the default, as would an answer added to the enum without a
// case here.
const char* buttonText(DialogAnswer a) {
  switch (a) {
    case DialogAnswer::Yes:
      return tr(text::kDialogYes);
    case DialogAnswer::No:
      return tr(text::kDialogNo);
    case DialogAnswer::Cancel:
      return tr(text::kDialogCancel);
    default:
      return tr(text::kDialogOk);
  }
}

// The 20 leaves 10 pixels on each side of the centred label, so a label wider than 54 pixels
// outgrows the minimum of 74. The constructor and buttonRect both measure with this, which keeps
// the row of buttons within the box.
int buttonWidth(DialogAnswer a) {
  return std::max(kButtonMinWidth, paint::textWidth(buttonText(a)) + 20);
}

// Characters that close a phrase never start a line.
bool closesPhrase(std::string_view ch) {
  // Each entry is one whole character of one or two bytes, because wrap asks about one character
  // at a time.
  static constexpr std::string_view kClosers[] = {
      "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x48", "\x81\x49", "\x81\x5b",
      "\x81\x6a", "\x81\x76", "\x81\x78", ",", ".", ")", "!", "?", "\xa1", "\xa4", "\xb0"};
  return std::find(std::begin(kClosers), std::end(kClosers), ch) != std::end(kClosers);
}

// A printable single-byte character other than the space: part of a Latin word.
bool isWordByte(std::string_view ch) {
  // Bytes from 0x80 up fail whether char is signed (negative, so below the space) or unsigned (not
  // below 0x7F).
  return ch.size() == 1 && ch[0] > ' ' && ch[0] < 0x7F;
}

}  // namespace

// Characters join the last line until the next one would pass maxWidth. There is at least one
// line, empty for empty text, and a zero byte ends the text early. A closing character is added
// even past maxWidth, so a line can come out wider than asked.
std::vector<std::string> MessageDialog::wrap(std::string_view sjis, int maxWidth) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < sjis.size() && sjis[i] != 0;) {
    if (sjis[i] == '\r' || sjis[i] == '\n') {
      // A carriage return with its line feed counts as one break, not two.
      if (sjis[i] == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n') ++i;
      ++i;
      lines.emplace_back();
      continue;
    }
    // Pairs are stepped over whole, so a break cannot split a character. A lead byte that ends the
    // text counts as a single byte, which keeps i within the text.
    size_t length = isSjisLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    std::string_view ch = sjis.substr(i, length);
    i += length;
    std::string& line = lines.back();
    if (!line.empty() && paint::textWidth(line) + paint::textWidth(ch) > maxWidth &&
        !closesPhrase(ch)) {
      // Japanese breaks between any two characters; a word of Latin letters (the English texts)
      // moves whole to the next line, and the space before it goes.
      std::string carried;
      size_t space = line.find_last_of(' ');
      // The word moves only if nothing but word bytes follows the last space; otherwise the break
      // falls right before ch. When "open file" overflows at the "l", "open" stays, "fi" is
      // carried and the "l" joins it below. If the line ends in the space, nothing is carried and
      // just the space goes.
      if (isWordByte(ch) && space != std::string::npos &&
          std::all_of(line.begin() + static_cast<std::ptrdiff_t>(space) + 1, line.end(),
                      [](char c) { return isWordByte(std::string_view(&c, 1)); })) {
        carried = line.substr(space + 1);
        line.erase(space);
      }
      // The push may move the strings in memory, so line must not be used after it; the append
      // below asks for lines.back() afresh.
      lines.push_back(std::move(carried));
      if (ch == " ") continue;  // no line starts with the space it broke at
    }
    lines.back().append(ch);
  }
  return lines;
}

MessageDialog::MessageDialog(std::string_view textSjis, DialogButtons buttons, DialogIcon icon)
    : icon_(icon) {
  // The answers stand in their order from left to right, and the focus starts on the first, so
  // Enter takes Ok or Yes unless the focus is moved.
  switch (buttons) {
    case DialogButtons::Ok: answers_ = {DialogAnswer::Ok}; break;
    case DialogButtons::YesNo: answers_ = {DialogAnswer::Yes, DialogAnswer::No}; break;
    case DialogButtons::YesNoCancel:
      answers_ = {DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Cancel};
      break;
  }
  lines_ = wrap(textSjis, kMaxTextWidth);
  int textWidth = 0;
  for (const auto& line : lines_) textWidth = std::max(textWidth, paint::textWidth(line));
  // The last line needs only the height of its characters, not the full line pitch: three lines
  // take 2 × 18 + kCharHeight.
  int textHeight = static_cast<int>(lines_.size()) * kLineHeight - (kLineHeight - paint::kCharHeight);
  bool hasIcon = icon != DialogIcon::None;
  textLeft_ = kMargin + (hasIcon ? kIconSize + kIconGap : 0);
  int contentHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
  // Text shorter than the icon is centred beside it; taller text starts at the margin, since
  // contentHeight is then its own height.
  textTop_ = kMargin + (contentHeight - textHeight) / 2;
  int buttonsWidth = kButtonRightMargin;
  for (DialogAnswer a : answers_) buttonsWidth += buttonWidth(a) + kButtonGap;
  // Three buttons of minimum width need 12 + 3 × (74 + 8) + 12 = 270 pixels, so the buttons can
  // decide the width when the text is short.
  width_ = std::max({kMinWidth, textLeft_ + textWidth + kMargin + 4, buttonsWidth + kButtonRightMargin});
  height_ = kMargin + contentHeight + kMargin + kFooterHeight;
}

Rect MessageDialog::buttonRect(int index) const {
  if (index < 0 || index >= static_cast<int>(answers_.size())) return {};
  int right = width_ - kButtonRightMargin;
  // The row is aligned right, so the buttons after this one are subtracted first. In a box 200
  // wide with two buttons of 74, the last spans 114 to 188 and the first 32 to 106.
  for (int i = static_cast<int>(answers_.size()) - 1; i > index; --i)
    right -= buttonWidth(answers_[static_cast<size_t>(i)]) + kButtonGap;
  int top = height_ - kFooterHeight + (kFooterHeight - kButtonHeight) / 2;
  return {right - buttonWidth(answers_[static_cast<size_t>(index)]), top, right, top + kButtonHeight};
}

int MessageDialog::buttonAt(int x, int y) const {
  for (int i = 0; i < static_cast<int>(answers_.size()); ++i) {
    Rect r = buttonRect(i);
    // Right and bottom edges are outside, as in the fills that paint the button.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

bool MessageDialog::finish(DialogAnswer answer) {
  answer_ = answer;
  answered_ = true;
  return true;
}

bool MessageDialog::dismiss() {
  switch (answers_.size()) {
    case 1: return finish(DialogAnswer::Ok);
    case 2: return finish(DialogAnswer::Closed);
    default: return finish(DialogAnswer::Cancel);
  }
}

bool MessageDialog::key(Key key) {
  int count = static_cast<int>(answers_.size());
  switch (key) {
    case Key::Return:
    case Key::Space:
      return finish(answers_[static_cast<size_t>(focus_)]);
    case Key::Escape:
      return dismiss();
    case Key::Left:
    case Key::Up:
      focus_ = (focus_ + count - 1) % count;
      return false;
    case Key::Right:
    case Key::Down:
    case Key::Tab:
      focus_ = (focus_ + 1) % count;
      return false;
    default:
      return false;
  }
}

bool MessageDialog::mouseMove(int x, int y) {
  int over = buttonAt(x, y);
  if (over == hover_) return false;
  hover_ = over;
  return true;
}

bool MessageDialog::mouseDown(int x, int y) {
  // A press only arms the button; mouseUp answers if the release is over the same one. A press
  // beside the buttons stores -1, so dragging onto one and releasing there chooses nothing.
  pressed_ = buttonAt(x, y);
  if (pressed_ >= 0) focus_ = pressed_;
  return false;
}

bool MessageDialog::mouseUp(int x, int y) {
  int was = pressed_;
  // Cleared before the test, so a release elsewhere also disarms the button, though it keeps the
  // focus.
  pressed_ = -1;
  if (was >= 0 && buttonAt(x, y) == was) return finish(answers_[static_cast<size_t>(was)]);
  return false;
}

void MessageDialog::draw(TextRasteriser& text, const Canvas& canvas) const {
  int footerTop = height_ - kFooterHeight;
  paint::fill(canvas, {0, 0, canvas.width, footerTop}, kBodyColor);
  paint::fill(canvas, {0, footerTop, canvas.width, canvas.height}, kFooterColor);
  // Drawn after the footer's fill, whose first row it replaces.
  paint::fill(canvas, {0, footerTop, canvas.width, footerTop + 1}, kFooterLine);
  if (icon_ != DialogIcon::None) drawDialogIcon(canvas, kMargin, kMargin, icon_);
  for (size_t i = 0; i < lines_.size(); ++i)
    paint::text(text, canvas, textLeft_, textTop_ + static_cast<int>(i) * kLineHeight, lines_[i], 0x000000);

  for (int i = 0; i < static_cast<int>(answers_.size()); ++i) {
    Rect r = buttonRect(i);
    // An armed button looks pressed only while the pointer is on it, matching what a release would
    // do.
    bool pressed = i == pressed_ && i == hover_;
    uint32_t fill = pressed ? kButtonPressedFill : i == hover_ ? kButtonHoverFill : kButtonFill;
    uint32_t edge = pressed ? kPressedEdge : (i == focus_ || i == hover_) ? kFocusEdge : kButtonEdge;
    paint::fill(canvas, r, fill);
    paint::frame(canvas, r, edge);
    // A second frame one pixel further in makes the focused button's edge two pixels thick.
    if (i == focus_) paint::frame(canvas, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, edge);
    const char* label = buttonText(answers_[static_cast<size_t>(i)]);
    int tx = (r.left + r.right - paint::textWidth(label)) / 2;
    paint::text(text, canvas, tx, r.top + (kButtonHeight - paint::kCharHeight) / 2, label, 0x000000);
  }
  // An edge of its own keeps the box apart from a white picture behind it.
  paint::frame(canvas, {0, 0, canvas.width, canvas.height}, kWindowEdge);
}

namespace {

// Coverage of a shape over a pixel from 4 × 4 samples.
void shade(const Canvas& canvas, int x0, int y0, uint32_t rgb,
           const std::function<bool(double, double)>& insideShape) {
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (insideShape(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
      // Sixteen hits give full coverage of 255 and eight give 127, which smooths the edges.
      if (hits) paint::blend(canvas, x0 + x, y0 + y, rgb, hits * 255 / 16);
    }
}

bool inCircle(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool inBar(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
  double dx = bx - ax, dy = by - ay;
  // t is the nearest point along the segment, and clamping it to the ends makes them round. The
  // two ends must differ, or this divides by zero.
  double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  double px = ax + t * dx - x, py = ay + t * dy - y;
  return px * px + py * py <= halfWidth * halfWidth;
}

}  // namespace

// Within an icon the order of the calls matters: each shape is blended over those before it, so
// the mark comes last.
void drawDialogIcon(const Canvas& canvas, int x, int y, DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Information:
      shade(canvas, x, y, 0x1E66C8, [](double u, double v) { return inCircle(u, v, 16, 16, 15); });
      shade(canvas, x, y, 0xFFFFFF, [](double u, double v) {
        return inCircle(u, v, 16, 9, 2.4) || inBar(u, v, 16, 14.5, 16, 24, 2.2) ||
               inBar(u, v, 13, 14.5, 16, 14.5, 1.1) || inBar(u, v, 12.5, 24.5, 19.5, 24.5, 1.1);
      });
      break;
    case DialogIcon::Warning: {
      auto triangle = [](double u, double v, double inset) {
        // Apex at the top centre, base along the bottom.
        double top = 2 + inset * 2, bottom = 30 - inset;
        if (v < top || v > bottom) return false;
        // Half the width at this height. With no inset it reaches 28 × 0.56 + 0.5 = 16.18 at the
        // base; an inset of 1.3 gives about 14, leaving the darker triangle visible as a border.
        double half = (v - top) * 0.56 + 0.5;
        return std::abs(u - 16) <= half;
      };
      shade(canvas, x, y, 0xC89400, [&](double u, double v) { return triangle(u, v, 0); });
      shade(canvas, x, y, 0xFFD21E, [&](double u, double v) { return triangle(u, v, 1.3); });
      shade(canvas, x, y, 0x202020, [](double u, double v) {
        return inBar(u, v, 16, 11.5, 16, 20.5, 1.8) || inCircle(u, v, 16, 25, 1.9);
      });
      break;
    }
    case DialogIcon::Stop:
      shade(canvas, x, y, 0xD42020, [](double u, double v) { return inCircle(u, v, 16, 16, 15); });
      shade(canvas, x, y, 0xFFFFFF, [](double u, double v) {
        return inBar(u, v, 10.5, 10.5, 21.5, 21.5, 2.0) || inBar(u, v, 21.5, 10.5, 10.5, 21.5, 2.0);
      });
      break;
    case DialogIcon::None:
      break;
  }
}

}  // namespace tavrin
