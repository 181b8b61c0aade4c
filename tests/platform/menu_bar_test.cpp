// The desktop menu bar: label parsing, layout, keyboard and mouse tracking over resource 101.
#include "platform/sdl/menu_bar.h"

#include <gtest/gtest.h>

#include "core/menu_resource.h"
#include "platform/sjis.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

TEST(MenuLabelTest, MnemonicTabAndAmpersands) {
  struct Case {
    const char* text;
    const char* shown;
    const char* hint;
    int offset;
    int mnemonic;
  } cases[] = {
      {text::kMenuLoad, "\x83\x8d\x81[\x83h(L)", "Shift+F7", 7, 'L'},  // ロード(L)
      {text::kMenuQuickSave, "\xb8\xb2\xaf\xb8\xbe\xb0\xcc\xde(Q)", "F5", 9, 'Q'},
      {"Save && Quit(&s)", "Save & Quit(s)", "", 12, 'S'},
      {"Plain\tCtrl+P", "Plain", "Ctrl+P", -1, 0},
      {"Trailing&", "Trailing&", "", -1, 0},
  };
  for (const Case& c : cases) {
    MenuLabel label = parseMenuLabel(c.text);
    EXPECT_EQ(label.text, c.shown) << c.text;
    EXPECT_EQ(label.hint, c.hint) << c.text;
    EXPECT_EQ(label.mnemonicOffset, c.offset) << c.text;
    EXPECT_EQ(label.mnemonic, c.mnemonic) << c.text;
  }
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.setModel(loadMenuResource());
    bar.layout(640);
  }
  // The centre of an item of the open popup.
  void centre(int item, int& x, int& y) const {
    Rect r = bar.itemRect(item);
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
  }
  MenuBar bar;
};

TEST_F(MenuBarTest, TitlesFollowEachOtherAndMnemonicsFindThem) {
  Rect file = bar.titleRect(0), view = bar.titleRect(1), mode = bar.titleRect(2);
  EXPECT_EQ(file.left, 0);
  EXPECT_EQ(view.left, file.right);
  EXPECT_EQ(mode.left, view.right);
  EXPECT_EQ(bar.titleAt(view.left, 5), 1);
  EXPECT_EQ(bar.titleAt(mode.right + 5, 5), -1);
  EXPECT_EQ(bar.titleAt(view.left, MenuBar::kHeight), -1);
  EXPECT_EQ(bar.popupForMnemonic(characterKey('F')), 0);
  EXPECT_EQ(bar.popupForMnemonic(characterKey('V')), 1);
  EXPECT_EQ(bar.popupForMnemonic(characterKey('M')), 2);
  EXPECT_EQ(bar.popupForMnemonic(characterKey('Q')), -1);
}

TEST_F(MenuBarTest, KeyboardSkipsSeparatorsAndGreyedItems) {
  bar.open(0, true);
  EXPECT_EQ(bar.hotItem(), 0);  // タイトル
  bar.key(Key::Down);
  EXPECT_EQ(bar.hotItem(), 3);  // ロード: past the separator and the greyed セーブ
  bar.key(Key::Down);
  EXPECT_EQ(bar.hotItem(), 6);  // ｸｲｯｸﾛｰﾄﾞ
  bar.key(Key::Down);
  EXPECT_EQ(bar.hotItem(), 8);  // 終了
  bar.key(Key::Down);
  EXPECT_EQ(bar.hotItem(), 0);  // round again
  bar.key(Key::Up);
  EXPECT_EQ(bar.hotItem(), 8);
  MenuBar::Outcome o = bar.key(Key::Return);
  EXPECT_TRUE(o.done);
  EXPECT_EQ(o.command, menu_id::Exit);
  EXPECT_FALSE(bar.isOpen());
}

TEST_F(MenuBarTest, LeftAndRightWalkThePopupsEscapeLeaves) {
  bar.open(0, true);
  bar.key(Key::Left);
  EXPECT_EQ(bar.openPopup(), 2);
  EXPECT_EQ(bar.hotItem(), 6);  // オプション: the only item of モード that can be chosen
  bar.key(Key::Right);
  EXPECT_EQ(bar.openPopup(), 0);
  MenuBar::Outcome o = bar.key(Key::Escape);
  EXPECT_TRUE(o.done);
  EXPECT_EQ(o.command, 0);
}

TEST_F(MenuBarTest, ItemMnemonicsChooseOnlyWhatIsEnabled) {
  bar.open(0, true);
  MenuBar::Outcome greyed = bar.key(characterKey('S'));  // セーブ is greyed
  EXPECT_FALSE(greyed.done);
  MenuBar::Outcome load = bar.key(characterKey('L'));
  EXPECT_TRUE(load.done);
  EXPECT_EQ(load.command, menu_id::Load);
}

TEST_F(MenuBarTest, MouseChoosesOnReleaseOverAnEnabledItem) {
  Rect view = bar.titleRect(1);
  bar.open(1, false);
  EXPECT_EQ(bar.hotItem(), -1);
  EXPECT_FALSE(bar.mouseUp(view.left + 3, 5).done);  // the release of the opening click
  int x, y;
  centre(1, x, y);
  bar.mouseMove(x, y);
  EXPECT_EQ(bar.hotItem(), 1);
  EXPECT_FALSE(bar.mouseDown(x, y, true).done);
  MenuBar::Outcome o = bar.mouseUp(x, y);
  EXPECT_TRUE(o.done);
  EXPECT_EQ(o.command, menu_id::FullScreen);
}

TEST_F(MenuBarTest, GreyedItemsSeparatorsAndOutsideClicks) {
  bar.open(0, false);
  int x, y;
  centre(2, x, y);  // セーブ, greyed
  bar.mouseMove(x, y);
  EXPECT_EQ(bar.hotItem(), -1);
  EXPECT_FALSE(bar.mouseUp(x, y).done);
  centre(1, x, y);  // a separator
  EXPECT_FALSE(bar.mouseUp(x, y).done);
  EXPECT_TRUE(bar.isOpen());

  // Sliding over another title switches popups; a press on the open title or outside closes.
  Rect mode = bar.titleRect(2);
  bar.mouseMove(mode.left + 2, 4);
  EXPECT_EQ(bar.openPopup(), 2);
  EXPECT_TRUE(bar.mouseDown(mode.left + 2, 4, true).done);
  bar.open(0, false);
  Rect popup = bar.popupRect();
  MenuBar::Outcome outside = bar.mouseDown(popup.right + 10, popup.bottom + 10, true);
  EXPECT_TRUE(outside.done);
  EXPECT_EQ(outside.command, 0);
}

TEST_F(MenuBarTest, PopupsStayInsideANarrowCanvas) {
  bar.layout(260);
  bar.open(2, false);
  Rect popup = bar.popupRect();
  EXPECT_EQ(popup.right, 260);  // moved left from under its title to fit
  EXPECT_LT(popup.left, bar.titleRect(2).left);
  // Items fit their texts and right-aligned hints: wider than the longest label alone.
  MenuLabel longest = parseMenuLabel(text::kMenuJump);
  EXPECT_GT(popup.right - popup.left, TextRasteriser::measure(longest.text, 6) + TextRasteriser::measure(longest.hint, 6));
}

TEST_F(MenuBarTest, DrawsTheBarThePopupTheCheckAndGreyText) {
  TextRasteriser text([](const std::string&) { return std::string(TAVRIN_FONT_FILE); });
  std::vector<uint32_t> pixels(640 * 300, 0xFFFFFFFFu);
  Canvas canvas{pixels.data(), 640, 300, false};
  bar.open(1, true);  // ウィンドウ carries the check mark
  bar.draw(text, canvas);
  auto count = [&](const Rect& r, uint32_t rgb) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] & 0xFFFFFF) == rgb) ++n;
    return n;
  };
  Rect title = bar.titleRect(0);
  EXPECT_GT(count(title, 0x000000), 30);  // ファイル(F) in black
  Rect check = bar.itemRect(0);
  check.right = check.left + 22;
  EXPECT_GT(count(check, 0x000000), 10);  // the tick
  Rect unchecked = bar.itemRect(1);
  unchecked.right = unchecked.left + 22;
  EXPECT_EQ(count(unchecked, 0x000000), 0);

  bar.open(2, false);
  std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
  bar.draw(text, canvas);
  EXPECT_GT(count(bar.itemRect(0), 0x8A8A8A), 30);  // オート is greyed
  EXPECT_EQ(count(bar.itemRect(0), 0x000000), 0);
}

}  // namespace
}  // namespace tavrin
