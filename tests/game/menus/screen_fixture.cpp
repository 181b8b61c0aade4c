// The menu screens' fixture files and the screens opened over a running game by its keys.
#include "game/menus/screen_fixture.h"

#include <gtest/gtest.h>

#include "core/application.h"
#include "game/menus/option_screen.h"
#include "game/menus/save_load_screen.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "resources/texts.h"
#include "support/fixtures.h"
#include "support/image_fixtures.h"

namespace tavrin::testing {

// The page number goes into the blue byte here and into the red byte for the hover image, so one
// pixel tells both the page and its state: page 2 is 0x604020, and 0x206040 under the mouse.
uint32_t pageColor(int page) { return 0x604000 + 0x10 * static_cast<uint32_t>(page); }
uint32_t pageHoverColor(int page) { return 0x006040 + 0x100000 * static_cast<uint32_t>(page); }

void writeScreenImages() {
  writeSolidBmp("Dat/Img/SaveBack.bmp", 640, 480, kSaveBackColor);
  writeSolidBmp("Dat/Img/LoadBack.bmp", 640, 480, kLoadBackColor);
  const uint32_t highlight = static_cast<uint32_t>(kHighlightAlpha) << 24 | kHighlightColor;
  Harness::writeFile("Dat/Img/SaveOpt.tga",
                     tgaFile(128, 64, std::vector<uint32_t>(128 * 64, highlight)));
  // Files are numbered from 1 and pages from 0: Page3.bmp holds pageColor(2).
  for (int p = 0; p < 5; ++p) {
    std::string n = std::to_string(p + 1);
    writeSolidBmp("Dat/Img/Page" + n + ".bmp", 64, 32, pageColor(p));
    writeSolidBmp("Dat/Img/Page" + n + "Opt.bmp", 64, 32, pageHoverColor(p));
  }
  writeSolidBmp("Dat/Img/NoData.bmp", 160, 120, kNoDataColor);

  writeSolidBmp("Dat/Img/Option.bmp", 640, 480, kOptionColor);
  writeSolidBmp("Dat/Img/Calander12Month.bmp", 224, 250, 0xFFFFFF);
  writeSolidBmp("Dat/Img/Select.bmp", 32, 32, kMarkColor);
  writeSolidBmp("Dat/Img/OptSave.bmp", 128, 32, kSaveButtonColor);
  writeSolidBmp("Dat/Img/OptLoad.bmp", 128, 32, kLoadButtonColor);
  writeSolidBmp("Dat/Img/OptEndOption.bmp", 150, 16, kCloseButtonColor);
  writeSolidBmp("Dat/Img/OptGoTitle.bmp", 150, 16, kTitleButtonColor);
  writeSolidBmp("Dat/Img/OptEndGame.bmp", 150, 16, kQuitButtonColor);
}

// Writes the header fields in file order with nothing after the text lines. That is enough for a
// slot to be listed and previewed; tests that load a slot write it with saveGame instead.
void writeSlotHeader(const std::string& path, const SlotHeader& header) {
  std::vector<uint8_t> out;
  out.push_back(header.storyMonth);
  out.push_back(header.storyDay);
  for (int32_t v : {header.month, header.day, header.hour, header.minute})
    put32(out, static_cast<uint32_t>(v));
  for (int i = 0; i < kThumbnailWidth * kThumbnailHeight; ++i) {
    // The file stores the bottom row first, so the first bottomRows * kThumbnailWidth pixels are
    // the lowest rows of the picture.
    bool bottom = i < header.bottomRows * kThumbnailWidth;
    put32(out, bottom ? header.bottomColor : header.thumbnailColor);
  }
  for (const std::string& line : header.lines) {
    // Each field is exactly 64 bytes: a 14-byte line gets 50 NULs, while a 64-byte line has no
    // terminator at all.
    std::string field = line.substr(0, 64);
    field.resize(64, '\0');
    out.insert(out.end(), field.begin(), field.end());
  }
  Harness::writeFile(path, out);
}

// k is the place on the page, not the slot number. Place 0 stands apart on the left; the others
// fill three columns row by row, so k = 5 gives column 1, row 1: (346, 115).
int slotLeft(int k) { return k == 0 ? 28 : 208 + 138 * ((k - 1) % 3); }
int slotTop(int k) { return k == 0 ? 123 : 41 + 74 * ((k - 1) / 3); }

ScreenFixture::ScreenFixture() { writeScreenImages(); }

// The 300-frame limit turns a message that never finishes into a failure instead of a hang.
// ASSERT_EQ leaves only this function, so the caller still runs on.
void ScreenFixture::play(std::string_view script) {
  start(script);
  for (int i = 0; i < 300 && game->state != ClickWait; ++i) h.frame();
  ASSERT_EQ(game->state, ClickWait);
}

OptionScreen* ScreenFixture::openOption() {
  h.platform.queueKey(Key::F8);
  h.frame();
  option = static_cast<OptionScreen*>(findTask(text::kTaskOption));
  EXPECT_NE(option, nullptr);
  return option;
}

SaveLoadScreen* ScreenFixture::openSaveLoad(uint8_t mode) {
  h.platform.queueKey(mode == 1 ? Key::F5 : Key::F7, true);
  h.frame();
  option = static_cast<OptionScreen*>(findTask(text::kTaskOption));
  auto* screen = static_cast<SaveLoadScreen*>(
      findTask(mode == 1 ? text::kTaskSaveScreen : text::kTaskLoadScreen));
  EXPECT_NE(option, nullptr);
  EXPECT_NE(screen, nullptr);
  return screen;
}

}  // namespace tavrin::testing
