// The desktop message box: wrapping, the buttons each set offers, keys and mouse.
#include <gtest/gtest.h>

#include "platform/sdl/message_dialog.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

TEST(MessageDialogTest, WrapsAtLineFeedsAndWidthKeepingClosersOnTheLine) {
  // 6 full-width characters of 12 pixels fit in 72; "。" never starts a line.
  std::string six = "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0";  // ああああああ
  auto lines = MessageDialog::wrap(six + "\x81\x42" + "\x82\xa2", 72);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], six + "\x81\x42");
  EXPECT_EQ(lines[1], "\x82\xa2");
  // CR LF and a lone LF each make one break; the width of 1000 keeps wrapping out of the result.
  auto fed = MessageDialog::wrap("ab\r\ncd\nef", 1000);
  EXPECT_EQ(fed, (std::vector<std::string>{"ab", "cd", "ef"}));
  // Empty text still yields one line, not none.
  EXPECT_EQ(MessageDialog::wrap("", 100).size(), 1u);
  // English breaks between words (10 half-width characters of 6 pixels fit in 60): a word moves
  // whole, the space it broke at goes, and only a word longer than the line is cut.
  using Lines = std::vector<std::string>;
  // "Do you want" would take 11 × 6 = 66 pixels, so the break falls after "Do you"; "want to quit"
  // would take 72 and breaks likewise.
  EXPECT_EQ(MessageDialog::wrap("Do you want to quit", 60), (Lines{"Do you", "want to", "quit"}));
  EXPECT_EQ(MessageDialog::wrap("abcdefghij klm", 60), (Lines{"abcdefghij", "klm"}));
  EXPECT_EQ(MessageDialog::wrap("abcdefghijkl", 60), (Lines{"abcdefghij", "kl"}));
}

TEST(MessageDialogTest, KeysAnswerByTheButtonSet) {
  struct Case {
    DialogButtons buttons;
    std::vector<Key> keys;
    DialogAnswer answer;
  } cases[] = {
      {DialogButtons::YesNoCancel, {Key::Return}, DialogAnswer::Yes},
      {DialogButtons::YesNoCancel, {Key::Escape}, DialogAnswer::Cancel},
      {DialogButtons::YesNoCancel, {Key::Right, Key::Return}, DialogAnswer::No},
      {DialogButtons::YesNoCancel, {Key::Left, Key::Space}, DialogAnswer::Cancel},
      {DialogButtons::YesNo, {Key::Escape}, DialogAnswer::Closed},  // neither yes nor no
      {DialogButtons::YesNo, {Key::Down, Key::Down, Key::Return}, DialogAnswer::Yes},
      {DialogButtons::Ok, {Key::Escape}, DialogAnswer::Ok},
      {DialogButtons::Ok, {characterKey('A'), Key::Return}, DialogAnswer::Ok},
  };
  for (const Case& c : cases) {
    MessageDialog d(text::kAskClose, c.buttons, DialogIcon::None);
    for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(d.key(c.keys[i]), i + 1 == c.keys.size());
    EXPECT_EQ(d.answer(), c.answer);
  }
}

TEST(MessageDialogTest, MouseAnswersWhenPressAndReleaseMeetOnOneButton) {
  MessageDialog d(text::kAskClose, DialogButtons::YesNoCancel, DialogIcon::Warning);
  ASSERT_EQ(d.buttons().size(), 3u);
  Rect no = d.buttonRect(1), cancel = d.buttonRect(2);
  EXPECT_LT(no.right, cancel.left);
  EXPECT_LE(cancel.right, d.width());
  EXPECT_FALSE(d.mouseDown(no.left + 2, no.top + 2));
  EXPECT_FALSE(d.mouseUp(cancel.left + 2, cancel.top + 2));  // slid off: nothing
  EXPECT_FALSE(d.answered());
  EXPECT_FALSE(d.mouseDown(cancel.left + 2, cancel.top + 2));
  // The release lies one pixel from the press; being on the same button is enough.
  EXPECT_TRUE(d.mouseUp(cancel.left + 3, cancel.top + 3));
  EXPECT_EQ(d.answer(), DialogAnswer::Cancel);
}

TEST(MessageDialogTest, LongTextGrowsTheBoxAndIconsDraw) {
  MessageDialog shortBox("OK?", DialogButtons::Ok, DialogIcon::None);
  std::string text;
  for (int i = 0; i < 80; ++i) text += "\x82\xa0";
  MessageDialog longBox(text, DialogButtons::Ok, DialogIcon::Stop);
  EXPECT_GT(longBox.lines().size(), 1u);
  EXPECT_LE(longBox.width(), MessageDialog::kMaxTextWidth + 120);
  EXPECT_GT(longBox.height(), shortBox.height());

  for (DialogIcon icon : {DialogIcon::Information, DialogIcon::Warning, DialogIcon::Stop}) {
    std::vector<uint32_t> pixels(40 * 40, 0xFFFFFFFFu);
    // At (4, 4) the 32 × 32 icon leaves a border of 4 pixels, so pixel 0 must stay white. The mask
    // keeps the alpha byte out of both checks.
    drawDialogIcon({pixels.data(), 40, 40, false}, 4, 4, icon);
    int inked = 0;
    for (uint32_t p : pixels) inked += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(inked, 300) << static_cast<int>(icon);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);  // nothing outside its 32 × 32
  }
}

}  // namespace
}  // namespace tavrin
