// The input service: the left-button poll, one-frame flags, the key and command maps, the hit
// test and the full-screen menu bar.
#include "input/input_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/application.h"
#include "core/menu_resource.h"
#include "core/task.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "resources/texts.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

// A task of the game's band that looks at the input in its update, as every game task does.
class Watcher : public Task {
 public:
  // Replaced by each test that wants to look inside a frame, and skipped while empty. The lambdas
  // capture locals by reference, so a test that sets one inside a loop empties it again before
  // those locals go out of scope.
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    startDisplayService(*h.application);
    startInputService(*h.application);
    watcher = TaskList::add(new Watcher, "watcher", 0x3000, 0x3000, nullptr);
    h.frame();
  }
  InputService& in() { return *h.application->input; }
  Harness h;
  Watcher* watcher;
};

// The click comes on frame 1 only. The repeat also fires on frame 1, then waits 20 frames and
// comes every 4: 1, 21, 25, 29, 33. holdFrames counts the frames held, so it equals the frame
// number here, and a release sets it back to 0 in the next frame.
TEST_F(InputTest, LeftButtonHoldClicksOnceAndRepeatsAfterTheDelay) {
  h.platform.queueLeftButton(true);
  std::vector<int> clicks, repeats;
  // 33 frames are enough for the long first gap and three of the short ones (21 + 3 * 4 = 33).
  for (int frame = 1; frame <= 33; ++frame) {
    h.frame();
    if (in().click) clicks.push_back(frame);
    if (in().repeatClick) repeats.push_back(frame);
  }
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(repeats, (std::vector<int>{1, 21, 25, 29, 33}));
  EXPECT_EQ(in().holdFrames, 33);
  h.platform.queueLeftButton(false);
  h.frame();
  EXPECT_EQ(in().click, 0);
  EXPECT_EQ(in().repeatClick, 0);
  EXPECT_EQ(in().holdFrames, 0);
}

// All messages of a row arrive within one frame, so the button's final state alone can't tell that
// a press took place. Each row must still give exactly one click, and two taps in one frame also
// count as one.
TEST_F(InputTest, APressBetweenTwoPollsIsOneClickWhateverTheButtonDidAfter) {
  struct Row {
    const char* what;
    std::vector<bool> buttons;  // the button messages queued before the frame, in order
    // Whether the button is left down once the row's messages are handled. It decides holdFrames:
    // 1 for a press that lasts, 0 for a tap that is already over, even though both click.
    bool downAfter;
  };
  const Row rows[] = {
      {"a tap, pressed and released within the frame", {true, false}, false},
      {"two taps within the frame", {true, false, true, false}, false},
      {"released and pressed again within the frame", {false, true}, true},
  };
  for (const Row& r : rows) {
    // A release means something only if the button was down. Three frames bring holdFrames to 3
    // beforehand, so the 1 expected later shows that the new press starts a new count.
    if (r.buttons.front() == false) {  // start from a held button
      h.platform.queueLeftButton(true);
      h.frame(3);
    }
    for (bool down : r.buttons) h.platform.queueLeftButton(down);
    h.frame();
    EXPECT_EQ(in().click, 1) << r.what;
    EXPECT_EQ(in().repeatClick, 1) << r.what;
    EXPECT_EQ(in().holdFrames, r.downAfter ? 1 : 0) << r.what;
    // No new messages are queued here. In the third row the button is still held, yet neither flag
    // may come back: the click is over and the repeat delay has only begun.
    h.frame();
    EXPECT_EQ(in().click, 0) << r.what;  // once only
    EXPECT_EQ(in().repeatClick, 0) << r.what;
    // Lets the button go so that the next row doesn't inherit a held one.
    h.platform.queueLeftButton(false);
    h.frame();
  }
}

TEST_F(InputTest, EnterCountsForTheFrameThenThePollDecides) {
  int seen = -1;
  watcher->onUpdate = [&] { seen = in().click; };
  h.platform.queueKey(Key::Return);
  h.frame();
  EXPECT_EQ(seen, 1);        // the tasks of that frame saw the click
  EXPECT_EQ(in().click, 0);  // the poll at its end found the button up
  h.frame();
  EXPECT_EQ(seen, 0);
}

TEST_F(InputTest, KeyMapWithAndWithoutShift) {
  struct Row {
    Key key;
    bool shift;
    uint8_t InputService::*flag;
    uint8_t InputService::*also = nullptr;  // a second flag the same key sets
  };
  const Row rows[] = {
      {Key::Back, false, &InputService::cancel},
      {Key::Escape, false, &InputService::cancel},
      {Key::Return, false, &InputService::click},
      {Key::Space, false, &InputService::click},
      {Key::Prior, false, &InputService::backlogRequest},
      {Key::Next, false, &InputService::pageDown},
      {Key::Up, false, &InputService::keyUp},
      {Key::Down, false, &InputService::keyDown},
      {Key::Left, false, &InputService::keyLeft, &InputService::rollBackRequest},
      {Key::Right, false, &InputService::keyRight, &InputService::rollForwardRequest},
      {characterKey('C'), false, &InputService::copyRequest},
      {Key::Tab, false, &InputService::keyTab},
      {Key::Tab, true, &InputService::keyBackTab},
      {Key::F2, false, &InputService::autoRequest},
      {Key::F2, true, &InputService::autoRequest},
      {Key::F3, false, &InputService::skipRequest},
      {Key::F3, true, &InputService::jumpRequest},
      {Key::F5, false, &InputService::quickSaveRequest},
      {Key::F5, true, &InputService::saveRequest},
      {Key::F7, false, &InputService::quickLoadRequest},
      {Key::F7, true, &InputService::loadRequest},
      {Key::F8, false, &InputService::optionRequest},
  };
  uint8_t InputService::*all[] = {&InputService::cancel,         &InputService::click,
                                  &InputService::backlogRequest, &InputService::pageDown,
                                  &InputService::keyUp,          &InputService::keyDown,
                                  &InputService::autoRequest,    &InputService::skipRequest,
                                  &InputService::jumpRequest,    &InputService::quickSaveRequest,
                                  &InputService::saveRequest,    &InputService::quickLoadRequest,
                                  &InputService::loadRequest,    &InputService::optionRequest,
                                  &InputService::keyLeft,        &InputService::keyRight,
                                  &InputService::keyTab,         &InputService::keyBackTab,
                                  &InputService::rollBackRequest, &InputService::rollForwardRequest,
                                  &InputService::copyRequest};
  for (const Row& r : rows) {
    std::vector<uint8_t> seen;
    watcher->onUpdate = [&] {
      seen.clear();
      for (auto f : all) seen.push_back(in().*f);
    };
    h.platform.queueKey(r.key, r.shift);
    h.frame();
    for (size_t i = 0; i < std::size(all); ++i)
      EXPECT_EQ(seen[i], all[i] == r.flag || all[i] == r.also ? 1 : 0)
          << "key " << static_cast<int>(r.key) << " shift " << r.shift;
    // Cleared at the end of the frame.
    h.frame();
    for (size_t i = 0; i < std::size(all); ++i)
      EXPECT_EQ(seen[i], 0) << "key " << static_cast<int>(r.key);
    watcher->onUpdate = nullptr;
  }
  h.platform.queueKey(characterKey('A'));
  h.platform.queueKey(Key::F4);
  h.frame();
  for (auto f : all) EXPECT_EQ(in().*f, 0);
}

TEST_F(InputTest, CommandMap) {
  using namespace menu_id;
  struct Row {
    int id;
    uint8_t InputService::*flag;
  };
  const Row rows[] = {{Save, &InputService::saveRequest},       {Load, &InputService::loadRequest},
                      {QuickSave, &InputService::quickSaveRequest},
                      {QuickLoad, &InputService::quickLoadRequest},
                      {Auto, &InputService::autoRequest},       {Skip, &InputService::skipRequest},
                      {Jump, &InputService::jumpRequest},       {Backlog, &InputService::backlogRequest},
                      {Option, &InputService::optionRequest}};
  for (const Row& r : rows) {
    uint8_t seen = 0;
    watcher->onUpdate = [&] { seen = in().*r.flag; };
    h.platform.queueCommand(r.id);
    h.frame();
    EXPECT_EQ(seen, 1) << r.id;
    watcher->onUpdate = nullptr;
  }
  watcher->onUpdate = nullptr;

  h.platform.queueCommand(FullScreen);
  h.frame();
  EXPECT_EQ(h.application->system.fullScreen, 1);
  EXPECT_TRUE(h.platform.isFullScreen());
  h.platform.queueCommand(Window);
  h.frame();
  EXPECT_EQ(h.application->system.fullScreen, 0);

  h.platform.dialogs.clear();
  h.platform.dialogAnswers = {DialogAnswer::Cancel, DialogAnswer::Cancel, DialogAnswer::Cancel};
  h.platform.queueCommand(Title);
  h.platform.queueKey(Key::F6, true);  // F6 with or without Shift
  h.platform.queueCommand(Exit);
  h.platform.queueCommand(40009);  // no such item
  h.frame();
  ASSERT_EQ(h.platform.dialogs.size(), 3u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskReturnToTitle);
  EXPECT_EQ(h.platform.dialogs[1].text, text::kAskReturnToTitle);
  EXPECT_EQ(h.platform.dialogs[2].text, text::kAskClose);
  EXPECT_FALSE(h.quit);
}

TEST_F(InputTest, WheelDeltaZeroCountsAsUp) {
  // Only the first row names the tuple type; the bare braces after it take their type from that
  // one.
  for (auto [delta, up, down] : {std::tuple{120, 1, 0}, {0, 1, 0}, {-120, 0, 1}}) {
    // 9 is neither 0 nor 1, so flags the watcher never copied would fail.
    uint8_t u = 9, d = 9;
    watcher->onUpdate = [&] {
      u = in().wheelUp;
      d = in().wheelDown;
    };
    h.platform.queueWheel(delta);
    h.frame();
    EXPECT_EQ(u, up) << delta;
    EXPECT_EQ(d, down) << delta;
    watcher->onUpdate = nullptr;
  }
}

// The right and bottom edges belong to the area: x from 500 to 516 and y from 340 to 356 hit,
// while 517, 499, 339 and 357, each one pixel outside, miss.
TEST_F(InputTest, HitTestIncludesAllFourEdges) {
  struct Row {
    int x, y;
    bool hit;
  };
  const Row rows[] = {{500, 340, true}, {516, 356, true}, {517, 356, false}, {499, 340, false},
                      {508, 339, false}, {508, 357, false}, {-1, 340, false}};
  for (const Row& r : rows) {
    h.platform.queueMouseMove(r.x, r.y);
    h.frame();
    EXPECT_EQ(in().hitTest(500, 340, 516, 356), r.hit) << r.x << "," << r.y;
  }
  // The last row moved the mouse to x = -1, but the previous position still holds the 508 of the
  // rows before it.
  EXPECT_EQ(in().prevMouseX, 508);
}

TEST_F(InputTest, FullScreenMenuBarFollowsTheTopEdgeAndAlt) {
  h.application->display->enterFullScreen();
  h.platform.queueMouseMove(300, 200);
  h.frame();
  EXPECT_EQ(in().menuShown, 0);
  EXPECT_FALSE(h.platform.isMenuAttached());

  h.platform.queueMouseMove(300, 15);
  h.frame();
  EXPECT_EQ(in().menuShown, 1);
  EXPECT_TRUE(h.platform.isMenuAttached());

  h.platform.queueMouseMove(300, 16);
  h.platform.setKey(ModifierKey::Alt, true);
  h.frame();
  EXPECT_EQ(in().menuShown, 1);  // Alt keeps it

  h.platform.setKey(ModifierKey::Alt, false);
  h.frame();
  EXPECT_EQ(in().menuShown, 0);
  EXPECT_FALSE(h.platform.isMenuAttached());

  h.platform.setKey(ModifierKey::Alt, true);
  h.frame();
  EXPECT_EQ(in().menuShown, 1);  // Alt alone shows it
  h.platform.setKey(ModifierKey::Alt, false);

  h.application->display->leaveFullScreen();
  h.platform.queueMouseMove(300, 0);
  h.frame(2);
  EXPECT_EQ(in().menuShown, 0);
  EXPECT_TRUE(h.platform.isMenuAttached());  // window mode: the bar is simply there
}

}  // namespace
}  // namespace tavrin
