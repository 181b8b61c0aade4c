// The save and load screen over a running game, frame by frame: slot and tab geometry, reading
// the headers, the overwrite question, the labels and the preview, closing, and loading a slot
// in place of the running game.
#include "game/menus/save_load_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/application.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "game/menus/option_screen.h"
#include "game/menus/screen_fixture.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/sjis.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr char kStory[] =
    "@date 12 24\n"
    "first message\n"
    "\n"
    "second message\n"
    "\n"
    "third message\n";

class SaveLoadScreenTest : public ScreenFixture {
 protected:
  SaveLoadScreenTest() { play(kStory); }
  SaveLoadScreen* open(uint8_t mode) {
    screen = openSaveLoad(mode);
    h.frame();
    return screen;
  }
  // Slot k's centre on the screen.
  void clickSlot(int k) {
    h.clickAt(slotLeft(k) + 64, slotTop(k) + 32);
    h.frame();
  }
  // The slot files (0 to 60) that exist.
  std::set<int> slotFiles() {
    std::set<int> found;
    for (int n = 0; n <= 60; ++n)
      if (Harness::fileExists(slotFileName(h.application->saves, n))) found.insert(n);
    return found;
  }
  bool screenOpen() {
    return countLiveTasks(text::kTaskSaveScreen) + countLiveTasks(text::kTaskLoadScreen) > 0;
  }
  // Advances the running game to message m and waits for it to be shown.
  void advanceTo(int m) {
    for (int clicks = 0; clicks < 10 && game->cursor.messageIndex < m; ++clicks) {
      h.clickAt(100, 100);
      for (int i = 0; i < 300 && !(game->cursor.messageIndex >= m && game->state == ClickWait); ++i)
        h.frame();
    }
    ASSERT_EQ(game->cursor.messageIndex, m);
    ASSERT_EQ(game->state, ClickWait);
  }

  SaveLoadScreen* screen = nullptr;
};

TEST_F(SaveLoadScreenTest, SlotsAndTabsIncludeTheirEdges) {
  open(1);
  struct Case {
    int startPage, x, y;
    int saved;  // the slot number written, or −1
    int pageAfter;
  };
  const Case cases[] = {
      {0, 28, 123, 0, 0},   {0, 156, 187, 0, 0},  {0, 157, 187, -1, 0}, {0, 28, 188, -1, 0},
      {0, 208, 41, 1, 0},   {0, 336, 105, 1, 0},  {0, 337, 41, -1, 0},  {0, 346, 41, 2, 0},
      {0, 474, 105, 2, 0},  {0, 484, 41, 3, 0},   {0, 612, 105, 3, 0},  {0, 613, 60, -1, 0},
      {0, 208, 106, -1, 0}, {0, 208, 115, 4, 0},  {0, 612, 327, 12, 0}, {0, 612, 328, -1, 0},
      {1, 208, 41, 13, 1},  {4, 612, 327, 60, 4}, {3, 100, 150, 0, 3},  {2, 219, 1, -1, 0},
      {2, 283, 33, -1, 0},  {0, 284, 10, -1, 0},  {0, 299, 1, -1, 1},   {0, 363, 33, -1, 1},
      {0, 364, 20, -1, 0},  {0, 603, 33, -1, 4},  {0, 604, 20, -1, 0},  {0, 400, 34, -1, 0},
  };
  for (const Case& c : cases) {
    screen->loadPage(c.startPage);
    h.clickAt(c.x, c.y);
    h.frame();
    std::set<int> expected;
    if (c.saved >= 0) expected.insert(c.saved);
    EXPECT_EQ(slotFiles(), expected) << c.x << "," << c.y << " on page " << c.startPage;
    EXPECT_EQ(screen->page, c.pageAfter) << c.x << "," << c.y << " on page " << c.startPage;
    for (int n : slotFiles()) std::remove(slotFileName(h.application->saves, n).c_str());
  }
  EXPECT_TRUE(h.platform.dialogs.empty());
  EXPECT_TRUE(screenOpen());
}

TEST_F(SaveLoadScreenTest, ArrowsAndTabGoThroughSlotsTabsAndTheCloseMarkAndReturnActsThere) {
  open(1);
  h.platform.queueMouseMove(622, 22);  // resting on the close mark
  expectPointerSteps(h, {
                            {Key::Right, false, 272, 73},   // the first key: the page's first slot
                            {Key::Right, false, 410, 73},   // slot 2
                            {Key::Right, false, 548, 73},   // slot 3
                            {Key::Right, false, 548, 73},   // nothing wholly to the right
                            {Key::Up, false, 571, 17},      // the tab above it
                            {Key::Right, false, 622, 22},   // the close mark
                            {Key::Left, false, 571, 17},    // tab 5
                            {Key::Left, false, 491, 17},    // tab 4
                            {Key::Down, false, 548, 73},    // slot 3
                            {Key::Down, false, 548, 147},   // slot 6
                            {Key::Left, false, 410, 147},   // slot 5
                            {Key::Left, false, 272, 147},   // slot 4
                            {Key::Left, false, 92, 155},    // the quick-save slot
                            {Key::Right, false, 272, 147},  // slot 4
                            {Key::Down, false, 272, 221},   // slot 7
                            {Key::Down, false, 272, 295},   // slot 10
                            {Key::Down, false, 272, 295},   // the last row
                            {Key::Tab, false, 410, 295},    // slot 11
                            {Key::Tab, false, 548, 295},    // slot 12
                            {Key::Tab, false, 92, 155},  // after the page's slots, the quick save
                            {Key::Tab, false, 251, 17},  // tab 1
                            {Key::Tab, true, 92, 155},   // the quick save
                            {Key::Tab, false, 251, 17},  // tab 1
                            {Key::Tab, false, 331, 17},  // tab 2
                        });
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(screen->page, 1);
  expectPointerSteps(h, {{Key::Down, false, 272, 73}});
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(slotFiles(), std::set<int>{13});
  // Shift+Tab from the first slot goes round to the close mark, and Space there closes.
  expectPointerSteps(h, {{Key::Tab, true, 622, 22}});
  h.platform.queueKey(Key::Space);
  h.frame();
  EXPECT_FALSE(screenOpen());
}

TEST_F(SaveLoadScreenTest, ClickingTheCurrentTabDoesNotReadTheHeadersAgain) {
  open(0);
  SlotHeader header;
  header.month = 5;
  writeSlotHeader("Sav/01.sav", header);
  h.clickAt(250, 15);
  h.frame();
  EXPECT_EQ(screen->slots[1].saved.month, 0);
  h.clickAt(330, 15);
  h.frame();
  EXPECT_EQ(screen->page, 1);
  h.clickAt(250, 15);
  h.frame();
  EXPECT_EQ(screen->page, 0);
  EXPECT_EQ(screen->slots[1].saved.month, 5);
}

TEST_F(SaveLoadScreenTest, SavingAsksOnlyOverAUsedSlotAndNoKeepsTheFile) {
  open(1);
  struct Case {
    bool used;
    DialogAnswer answer;
    bool replaced;
  };
  const Case cases[] = {{false, DialogAnswer::Yes, true},
                        {true, DialogAnswer::No, false},
                        {true, DialogAnswer::Yes, true},
                        {true, DialogAnswer::NotShown, true}};
  for (const Case& c : cases) {
    std::remove("Sav/05.sav");
    SlotHeader header;
    header.storyMonth = 3;
    if (c.used) writeSlotHeader("Sav/05.sav", header);
    std::vector<uint8_t> before = Harness::readFile("Sav/05.sav");
    screen->loadPage(0);
    h.platform.dialogs.clear();
    h.platform.dialogAnswers = {c.answer};
    clickSlot(5);

    const char* what = c.used ? "used slot" : "empty slot";
    ASSERT_EQ(h.platform.dialogs.size(), c.used ? 1u : 0u) << what;
    if (c.used) {
      EXPECT_EQ(h.platform.dialogs[0].text, text::kAskOverwrite);
      EXPECT_EQ(h.platform.dialogs[0].caption, h.application->caption);
      EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNo);
    }
    std::vector<uint8_t> after = Harness::readFile("Sav/05.sav");
    if (c.replaced) {
      EXPECT_GT(after.size(), kSaveHeaderBytes) << what;
      EXPECT_EQ(after[0], 12) << what;  // the running game's story month
      EXPECT_EQ(screen->slots[5].storyMonth, 12) << what << ": the page is read again";
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(screen->slots[5].storyMonth, 3);
    }
  }
  EXPECT_TRUE(screenOpen());
}

TEST_F(SaveLoadScreenTest, InLoadModeAnEmptySlotDoesNothing) {
  open(0);
  GameScene* running = game;
  clickSlot(6);
  h.frame(2);
  EXPECT_TRUE(h.platform.dialogs.empty());
  EXPECT_TRUE(screenOpen());
  EXPECT_EQ(findTask(text::kTaskGameScene), running);
  EXPECT_EQ(running->cursor.messageIndex, 0);
}

// The labels drawn over the screen's background, against the same texts drawn by hand.
TEST_F(SaveLoadScreenTest, SlotLabelsShowNumberDatesAndTimeAndSlotZeroIsAlwaysTheQuickSave) {
  writeSlotHeader(
      "Sav/00.sav",
      {.storyMonth = 7, .storyDay = 15, .month = 11, .day = 30, .hour = 23, .minute = 59});
  writeSlotHeader("Sav/17.sav",
                  {.storyMonth = 12, .storyDay = 3, .month = 1, .day = 2, .hour = 3, .minute = 4});
  open(1);

  auto expectLabels = [&](int page, const std::string(&labels)[13][2]) {
    h.clickAt(219 + 80 * page + 30, 15);
    h.frame();
    h.platform.queueMouseMove(5, 470);  // over nothing
    h.frame();
    ASSERT_EQ(screen->page, page);
    Surface reference(640, 480, h.application->display);
    reference.Fill(kSaveBackColor);
    reference.setTextColor(0xFFFFFF);
    for (int k = 0; k < 13; ++k)
      for (int row = 0; row < 2; ++row)
        reference.drawText(utf8ToSjis(labels[k][row]).c_str(), slotLeft(k) + 10,
                           slotTop(k) + 10 + 30 * row, 10, 20, text::kFaceGothic);
    h.pump();
    for (int k = 0; k < 13; ++k) {
      int differing = 0, inked = 0;
      for (int y = slotTop(k); y <= slotTop(k) + 64; ++y)
        for (int x = slotLeft(k); x <= slotLeft(k) + 128; ++x) {
          uint32_t want = reference.at(x, y) & 0xFFFFFF;
          differing += (h.platform.pixel(x, y) & 0xFFFFFF) != want;
          inked += want != kSaveBackColor;
        }
      EXPECT_EQ(differing, 0) << "slot " << k << " on page " << page << ": " << labels[k][0];
      EXPECT_GT(inked, 50) << "slot " << k;
    }
  };
  const std::string quickLabel[2] = {"00. 7月15日", "11/30 23:59"};
  std::string page2[13][2], page1[13][2];
  for (int k = 0; k < 13; ++k) {
    page1[k][0] = std::to_string(12 + k) + ". 0月 0日";
    page2[k][0] = std::to_string(24 + k) + ". 0月 0日";
    page1[k][1] = page2[k][1] = "00/00 00:00";
  }
  page1[0][0] = page2[0][0] = quickLabel[0];
  page1[0][1] = page2[0][1] = quickLabel[1];
  page1[5][0] = "17.12月 3日";
  page1[5][1] = "01/02 03:04";
  expectLabels(1, page1);
  expectLabels(2, page2);
}

// The thumbnail in the file's row order, bottom row first; the highlight over the slot's 128 × 64
// pixels alone; below the slots, the four lines and their shadows against the same texts drawn by
// hand.
TEST_F(SaveLoadScreenTest, PointingAtASlotShowsItsPreview) {
  SlotHeader header;
  header.month = 4;
  header.thumbnailColor = 0x123456;
  header.bottomRows = 20;
  header.bottomColor = 0x654321;
  header.lines[0] = "the first line";
  header.lines[2] = utf8ToSjis("三行目 third");
  header.lines[3] = std::string(64, 'W');  // the whole field, without a NUL
  writeSlotHeader("Sav/12.sav", header);
  open(1);

  // Pixels below the slots that differ from the preview's lines drawn by hand.
  auto textDiffers = [&](const SlotHeader& shown) {
    Surface reference(640, 480, h.application->display);
    reference.Fill(kSaveBackColor);
    for (int i = 0; i < 4; ++i) {
      reference.setTextColor(0x000000);
      reference.drawText(shown.lines[i].c_str(), 15, 357 + 27 * i, 12, 24, text::kFaceGothic);
      reference.setTextColor(0xFFFFFF);
      reference.drawText(shown.lines[i].c_str(), 13, 356 + 27 * i, 12, 24, text::kFaceGothic);
    }
    h.pump();
    int differing = 0;
    for (int y = 331; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        differing += (h.platform.pixel(x, y) & 0xFFFFFF) != (reference.at(x, y) & 0xFFFFFF);
    return differing;
  };

  const int left = slotLeft(12), top = slotTop(12);
  h.platform.queueMouseMove(left + 100, top + 30);
  h.frame();
  const uint32_t highlighted = mixPixel(kHighlightColor, kSaveBackColor, 129);
  struct Corner {
    int x, y;
    bool lit;
  };
  for (Corner c : {Corner{left, top, true}, {left + 127, top, true}, {left, top + 63, true},
                   {left + 127, top + 63, true}, {left - 1, top, false}, {left + 128, top, false},
                   {left, top - 1, false}, {left, top + 64, false}})
    EXPECT_EQ(look(c.x, c.y), c.lit ? highlighted : kSaveBackColor) << c.x << "," << c.y;
  EXPECT_EQ(count(20, 211, 180, 311, 0x123456), 160 * 100);
  EXPECT_EQ(count(20, 311, 180, 331, 0x654321), 160 * 20);
  EXPECT_EQ(look(19, 211), kSaveBackColor);
  EXPECT_EQ(look(20, 331), kSaveBackColor);
  EXPECT_EQ(textDiffers(header), 0);
  EXPECT_NE(textDiffers(SlotHeader{}), 0);

  // A slot without a file: the NoData picture and no text.
  h.platform.queueMouseMove(slotLeft(3) + 100, slotTop(3) + 30);
  h.frame();
  EXPECT_EQ(count(20, 211, 180, 331, kNoDataColor), 160 * 120);
  EXPECT_EQ(textDiffers(SlotHeader{}), 0);
  EXPECT_EQ(look(left + 120, top + 5), kSaveBackColor);
}

TEST_F(SaveLoadScreenTest, TabsShowTheirHoverAndTheCurrentPageOnTopAndTheCloseMarkLightsUp) {
  open(1);
  auto tab = [&](int p) { return look(219 + 80 * p + 32, 16); };
  h.platform.queueMouseMove(219 + 80 * 2 + 10, 10);
  h.frame();
  EXPECT_EQ(tab(0), pageColor(0));
  EXPECT_EQ(tab(1), kSaveBackColor);
  EXPECT_EQ(tab(2), pageHoverColor(2));
  h.platform.queueMouseMove(219 + 10, 10);
  h.frame();
  EXPECT_EQ(tab(0), pageColor(0));
  EXPECT_EQ(tab(2), kSaveBackColor);

  // The close mark at (612, 3), lit only while the mouse is in (614, 5)–(633, 24).
  struct Mark {
    int x, y;
    bool lit;
  };
  for (Mark m : {Mark{613, 10, false}, {614, 5, true}, {633, 24, true}, {634, 15, false},
                 {620, 4, false}, {620, 25, false}}) {
    h.platform.queueMouseMove(m.x, m.y);
    h.frame();
    Surface reference(640, 480, h.application->display);
    reference.Fill(kSaveBackColor);
    reference.setTextColor(m.lit ? 0x008080 : 0x000000);
    reference.drawText(text::kGlyphClose, 612, 3, 12, 24, text::kFaceGothic);
    h.pump();
    int differing = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 604; x < 640; ++x)
        differing += (h.platform.pixel(x, y) & 0xFFFFFF) != (reference.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << m.x << "," << m.y;
    EXPECT_GT(count(612, 3, 636, 27, m.lit ? 0x808000 : 0x000000), 20) << m.x << "," << m.y;
  }
}

// The save screen stands on an option screen; closing it leaves that screen open and awake.
TEST_F(SaveLoadScreenTest, RightClickEscAndTheCloseButtonReturnToTheOwner) {
  struct Case {
    const char* how;
    int x, y;  // a click there, unless x < 0
    bool closes;
  };
  const Case cases[] = {{"right click", -1, 0, true},
                        {"Esc", -2, 0, true},
                        {"close button top left", 610, 10, true},
                        {"close button bottom right", 634, 34, true},
                        {"left of the close button", 609, 10, false},
                        {"below the close button", 620, 35, false}};
  for (const Case& c : cases) {
    open(1);
    EXPECT_GT(option->sleep, 0) << c.how;
    if (c.x == -1)
      h.platform.queueRightButton();
    else if (c.x == -2)
      h.platform.queueKey(Key::Escape);
    else
      h.clickAt(c.x, c.y);
    h.frame(3);
    EXPECT_EQ(screenOpen(), !c.closes) << c.how;
    // The owner slept through the cancel: it is still open, and awake once the screen is gone.
    ASSERT_EQ(countLiveTasks(text::kTaskOption), 1) << c.how;
    EXPECT_EQ(game->state, Overlay) << c.how;
    if (c.closes) {
      EXPECT_EQ(option->sleep, 0) << c.how;
    }
    TaskList::killRange(0xC100, 0xEEEE);
    h.frame();
  }
}

TEST_F(SaveLoadScreenTest, LoadingASlotReplacesTheRunningGameAtTheSavedMessage) {
  advanceTo(1);
  game->saveGame("Sav/03.sav");
  advanceTo(2);
  enableGameItems(*h.application->display, false);
  open(0);

  h.platform.dialogAnswers = {DialogAnswer::No};
  clickSlot(3);
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskLoad);
  EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNo);
  EXPECT_TRUE(screenOpen());
  EXPECT_EQ(game->cursor.messageIndex, 2);

  h.platform.dialogAnswers = {DialogAnswer::Yes};
  clickSlot(3);
  EXPECT_EQ(countLiveTasks(text::kTaskGameScene), 1);
  EXPECT_EQ(findTask(text::kTaskOption), nullptr);
  EXPECT_FALSE(screenOpen());
  auto* loaded = static_cast<GameScene*>(findTask(text::kTaskGameScene));
  EXPECT_EQ(loaded->cursor.messageIndex, 1);
  EXPECT_STREQ(loaded->scriptName, "Dat/Scr/000.dat");
  EXPECT_EQ(loaded->storyMonth, 12);
  EXPECT_EQ(h.application->nextScene, idleScene);
  for (int id : kGameOnlyMenuItems) EXPECT_TRUE(h.platform.menu().find(id)->enabled) << id;
  for (int i = 0; i < 300 && loaded->state != ClickWait; ++i) h.frame();
  EXPECT_STREQ(loaded->textWindow->lines[0], "second message");
}

TEST_F(SaveLoadScreenTest, ASlotThatWouldNotLoadKeepsTheRunningGameAndTheScreen) {
  advanceTo(1);
  game->saveGame("Sav/03.sav");
  std::vector<uint8_t> cut = Harness::readFile("Sav/03.sav");
  cut.resize(cut.size() - 3);  // the header is whole, so the slot shows as used
  Harness::writeFile("Sav/03.sav", cut);
  advanceTo(2);
  open(0);
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  clickSlot(3);
  ASSERT_EQ(h.platform.dialogs.size(), 2u);
  EXPECT_EQ(h.platform.dialogs[1].text, text::kSaveWillNotLoad);
  EXPECT_TRUE(screenOpen());
  EXPECT_EQ(findTask(text::kTaskGameScene), game);
  EXPECT_EQ(game->cursor.messageIndex, 2);
  EXPECT_STREQ(game->textWindow->lines[0], "third message");
}

// The page was read while the file existed; by the time of the click it is gone, and the
// fresh game has no script: it ends at the title instead of running anything.
TEST_F(SaveLoadScreenTest, ASlotWhoseFileVanishedEndsAtTheTitle) {
  game->saveGame("Sav/04.sav");
  open(0);
  std::remove("Sav/04.sav");
  h.platform.dialogAnswers = {DialogAnswer::Yes};
  clickSlot(4);
  auto* loaded = static_cast<GameScene*>(findTask(text::kTaskGameScene));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->cursor.scriptLength, 0);
  EXPECT_FALSE(screenOpen());
  h.frame(3);
  EXPECT_EQ(findTask(text::kTaskGameScene), nullptr);
  EXPECT_NE(findTask(text::kTaskTitle), nullptr);
}

}  // namespace
}  // namespace tavrin
