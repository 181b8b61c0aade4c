// The text window's picture: the icon bar with its hover label, the colours of read and unread
// text, the click-wait mark's cells, and the paints that do not compose the scene anew.
#include "game/presentation/text_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/application.h"
#include "game/script/game_scene.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/image_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr uint32_t kIcon = 0xC0C0C0;  // every icon fixture
constexpr uint32_t kReadPixel = 0xCCCCFF;  // COLORREF 0xFFCCCC
constexpr uint32_t kUnreadPixel = 0xFFFFFF;

// Cell (column c, row r) of the click-wait mark picture.
uint32_t markCell(int c, int r) { return static_cast<uint32_t>(0x30 + 0x30 * r) << 16 | static_cast<uint32_t>(0x20 + 0x30 * c); }

class TextWindowTest : public GameFixture {
 protected:
  TextWindowTest() {
    std::vector<uint32_t> mark(64 * 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) mark[static_cast<size_t>(47 - y) * 64 + static_cast<size_t>(x)] = markCell(x / 16, y / 16);
    Harness::writeFile("Dat/Img/Next.bmp", bmpFile(64, 48, mark));
    h.application->system.textSpeed = 0;
  }
  // Starts a game on one message and waits until it is shown whole.
  void showMessage(const char* message, bool read = false) {
    if (read) h.application->system.markRead(0, 0);
    start(std::string(message) + "\n");
    h.frame();
    ASSERT_EQ(game->state, ClickWait);
    h.pump();
  }
  TextWindow& window() { return *game->textWindow; }
};

TEST_F(TextWindowTest, InputWhileTypingCompletesTheMessageWithoutAdvancing) {
  struct Row {
    const char* what;
    int x, y;  // a left click there; x < 0: a right click
    int32_t state;
    bool hideSound;
  };
  for (Row r : {Row{"click", 300, 200, ClickWait, false}, Row{"right click", -1, 0, Hidden, true},
                Row{"hide icon", 598, 348, Hidden, true}}) {
    h.application->system.textSpeed = 2;
    start("Hello\n\nnext\n");
    h.frame();
    ASSERT_STREQ(window().lines[0], "H") << r.what;
    loudness(48000);  // let earlier sounds end
    if (r.x < 0) {
      h.platform.queueRightButton();
    } else {
      h.clickAt(r.x, r.y);
      EXPECT_STREQ(window().lines[0], "H") << r.what;  // the press shows in the next frame
    }
    h.frame();
    EXPECT_STREQ(window().lines[0], "Hello") << r.what;
    EXPECT_EQ(game->state, r.state) << r.what;
    EXPECT_EQ(loudness() > 0.001, r.hideSound) << r.what;
    h.frame(3);
    EXPECT_EQ(game->cursor.messageIndex, 0) << r.what;
    EXPECT_STREQ(window().lines[0], "Hello") << r.what;
  }
}

TEST_F(TextWindowTest, TheHoveredIconIsOpaqueOnePixelHigherAndNamesItselfInTheLabel) {
  showMessage("Hello");
  Surface* bar = window().iconBarBackground;  // the bar as it was before the icons
  auto barAt = [&](int x, int y) { return bar->at(x - 490, y - 324) & 0xFFFFFF; };
  for (auto [mouseX, label] : {std::pair{598, text::kLabelHide}, {300, text::kLabelShortcut}}) {
    h.platform.queueMouseMove(mouseX, 348);
    h.frame();
    h.application->requestRepaint();  // a click wait repaints only every eighth frame
    for (int i = 0; i < 7; ++i) {
      int x = 500 + 18 * i + 8;
      bool hovered = i == 5 && mouseX == 598;
      EXPECT_EQ(look(x, 340), hovered ? kIcon : barAt(x, 340)) << "icon " << i;
      EXPECT_EQ(look(x, 341), hovered ? kIcon : mixPixel(kIcon, barAt(x, 341), 128)) << "icon " << i;
    }
    // The label's rows, against the label drawn in white over the same bar.
    Surface expected(150, 16, h.application->display);
    bar->BlitRect(0, 0, {0, 0, 150, 16}, &expected);
    expected.setTextColor(0xFFFFFF);
    expected.drawText(label, 508 - 490, 325 - 324, 7, 14, text::kFaceGothic);
    int glyphPixels = 0, wrong = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 150; ++x) {
        uint32_t want = expected.at(x, y) & 0xFFFFFF;
        glyphPixels += want == 0xFFFFFF;
        wrong += look(490 + x, 324 + y) != want;
      }
    EXPECT_GT(glyphPixels, 40) << mouseX;
    EXPECT_EQ(wrong, 0) << mouseX;
  }
}

TEST_F(TextWindowTest, ReadTextIsLightBlueAndUnreadTextWhite) {
  for (bool read : {false, true}) {
    showMessage("Hello", read);
    uint32_t colour = read ? kReadPixel : kUnreadPixel, other = read ? kUnreadPixel : kReadPixel;
    EXPECT_GT(count(13, 356, 13 + 12 * 5, 380, colour), 40) << read;
    EXPECT_EQ(count(13, 356, 13 + 12 * 5, 380, other), 0) << read;
    EXPECT_GT(count(15, 357, 15 + 12 * 5, 381, 0x000000), 20) << read;  // the shadow
  }
}

TEST_F(TextWindowTest, TheMarkMovesOnEveryEighthFrameThroughTheFourCellsOfItsRow) {
  showMessage("Wait");
  EXPECT_EQ(look(618, 458), markCell(0, 0));
  for (int frame = 1; frame <= 40; ++frame) {
    int presents = h.platform.presents;
    h.frame();
    h.pump();
    EXPECT_EQ(h.platform.presents - presents, frame % 8 == 0 ? 1 : 0) << frame;
    EXPECT_EQ(look(618, 458), markCell(frame / 8 % 4, 0)) << frame;
  }
  EXPECT_EQ(window().markFrame, 40);

  struct Row {
    uint8_t autoMode, skipMode;
    int markFrame, column, row;
  };
  for (Row r : {Row{1, 0, 0, 0, 1}, Row{1, 0, 17, 2, 1}, Row{1, 0, 31, 3, 1}, Row{0, 1, 9, 0, 2},
                Row{1, 1, 24, 0, 2}, Row{0, 0, 16, 2, 0}}) {
    game->modes.autoMode = r.autoMode;
    game->modes.skipMode = r.skipMode;
    window().markFrame = r.markFrame;
    h.application->requestRepaint();
    EXPECT_EQ(look(618, 458), markCell(r.column, r.row)) << r.markFrame;
    EXPECT_EQ(look(610, 450), markCell(r.column, r.row));
    EXPECT_EQ(look(625, 465), markCell(r.column, r.row));
  }
}

TEST_F(TextWindowTest, PaintsWithoutRecompositionDrawTheTextOverThePreviousPicture) {
  showMessage("Hello");
  const uint32_t windowPixel = look(300, 450);
  const int glyphs = count(13, 356, 13 + 12 * 5, 380, kUnreadPixel);
  h.frame();  // a click wait: no recomposition
  ASSERT_EQ(game->redraw, 0);
  std::strcpy(window().lines[0], "");
  std::strcpy(window().lines[1], "World");
  for (int paint = 0; paint < 3; ++paint) {
    h.application->requestRepaint();
    h.pump();
  }
  EXPECT_EQ(look(300, 450), windowPixel);  // the window's frame is not blended again
  EXPECT_EQ(count(13, 356, 13 + 12 * 5, 380, kUnreadPixel), glyphs);  // nothing erased it
  EXPECT_GT(count(13, 383, 13 + 12 * 5, 407, kUnreadPixel), 40);
  // With the scene composed anew the old line is gone.
  game->redraw = 1;
  h.application->requestRepaint();
  EXPECT_EQ(count(13, 356, 13 + 12 * 5, 380, kUnreadPixel), 0);
  EXPECT_EQ(look(300, 450), windowPixel);
}

}  // namespace
}  // namespace tavrin
