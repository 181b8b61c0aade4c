// The message box's contents: wrapped text, an icon drawn by code, buttons, keys and mouse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_seam.h"
#include "platform/window_seam.h"
#include "platform/sdl/paint.h"

namespace tavrin {

class MessageDialog {
 public:
  static constexpr int kMaxTextWidth = 360;

  MessageDialog(std::string_view textSjis, DialogButtons buttons, DialogIcon icon);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<DialogAnswer>& buttons() const { return answers_; }
  Rect buttonRect(int index) const;
  int focus() const { return focus_; }

  // Each returns true once the dialog is answered; answer() then tells how.
  bool key(Key key);
  bool mouseMove(int x, int y);  // true when the look changed
  bool mouseDown(int x, int y);
  bool mouseUp(int x, int y);
  // The window's close box: the same as Esc.
  bool dismiss();
  bool answered() const { return answered_; }
  DialogAnswer answer() const { return answer_; }

  void draw(TextRasteriser& text, const Canvas& canvas) const;

  // Breaks Shift-JIS text at line feeds and wherever a line would grow wider than maxWidth;
  // closing punctuation stays at the end of the line before it.
  static std::vector<std::string> wrap(std::string_view sjis, int maxWidth);

 private:
  int buttonAt(int x, int y) const;
  bool finish(DialogAnswer answer);

  std::vector<std::string> lines_;
  std::vector<DialogAnswer> answers_;
  DialogIcon icon_;
  int width_ = 0;
  int height_ = 0;
  int textLeft_ = 0;
  int textTop_ = 0;
  int focus_ = 0;
  int hover_ = -1;
  int pressed_ = -1;
  bool answered_ = false;
  DialogAnswer answer_ = DialogAnswer::Cancel;
};

// The message box icons, 32 × 32 with the top-left at (x, y).
void drawDialogIcon(const Canvas& canvas, int x, int y, DialogIcon icon);

}  // namespace tavrin
