// The message handed to the player's tools: C puts the shown message on the clipboard in UTF-8
// with its lines joined; --text-out puts every new message there as it starts to type, or writes
// it as a line into a file or a named pipe, which never holds up the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/application.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

using namespace testing;

constexpr char kStory[] =
    "ユキ「おはよー！」\nハルくん、今日は早いね。\n\n二つ目\n\n"
    "@choice\n  left Dat/Scr/001.dat\n@end\n";

class TextOutTest : public GameFixture {
 protected:
  TextOutTest() { writeScript("Dat/Scr/001.dat", "三つ目\n"); }
  // Frames until the message waits for a click, then the click that advances it.
  void next() {
    for (int i = 0; i < 200 && game->state != ClickWait; ++i) h.frame();
    ASSERT_EQ(game->state, ClickWait);
    h.clickAt(320, 200);
    h.frame();
  }
  void press(Key key) {
    h.platform.queueKey(key);
    h.frame();
  }
};

TEST_F(TextOutTest, CPutsTheShownMessageOnTheClipboardItsLinesJoined) {
  start(kStory);
  h.frame();
  press(Key::C);  // while it is still typing: the whole message
  ASSERT_EQ(h.platform.clipboard.size(), 1u);
  EXPECT_EQ(h.platform.clipboard[0], "ユキ「おはよー！」ハルくん、今日は早いね。");
  next();
  next();  // past the second message, to the choice: the message above it
  for (int i = 0; i < 5 && game->command != 20; ++i) h.frame();
  ASSERT_EQ(game->command, 20);
  press(Key::C);
  EXPECT_EQ(h.platform.clipboard.back(), "二つ目");
  EXPECT_EQ(h.platform.clipboard.size(), 2u);  // nothing is put there unasked
}

TEST_F(TextOutTest, ToTheClipboardEveryNewMessageGoesAsItStartsToType) {
  h.application->run.textOut = "clipboard";
  start(kStory);
  h.frame();
  ASSERT_EQ(game->state, Reveal);
  ASSERT_EQ(h.platform.clipboard.size(), 1u);
  EXPECT_EQ(h.platform.clipboard[0], "ユキ「おはよー！」ハルくん、今日は早いね。");
  next();
  h.frame();
  EXPECT_EQ(h.platform.clipboard.back(), "二つ目");
  // A step back shows a message again, and it goes again.
  for (int i = 0; i < 200 && game->state != ClickWait; ++i) h.frame();
  press(Key::Left);
  EXPECT_EQ(h.platform.clipboard.size(), 3u);
  EXPECT_EQ(h.platform.clipboard.back(), h.platform.clipboard[0]);
}

TEST_F(TextOutTest, IntoAFileEachMessageIsOneLine) {
  h.application->run.textOut = "messages.txt";
  start(kStory);
  next();
  next();
  for (int i = 0; i < 5 && game->command != 20; ++i) h.frame();
  h.clickAt(300, 90);
  h.frame(3);
  std::vector<uint8_t> b = Harness::readFile("messages.txt");
  EXPECT_EQ(std::string(b.begin(), b.end()),
            "ユキ「おはよー！」ハルくん、今日は早いね。\n二つ目\n三つ目\n");
}

TEST_F(TextOutTest, APipeWithoutAReaderDropsMessagesWithOneWarningAndAReaderGetsTheNext) {
  ASSERT_EQ(::mkfifo("messages", 0600), 0);
  h.application->run.textOut = "messages";
  h.application->system.textSpeed = 0;
  ::testing::internal::CaptureStderr();
  start(kStory);
  next();
  h.frame();
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(game->cursor.messageIndex, 1);  // the game went on
  size_t first = log.find("--text-out messages");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("--text-out", first + 1), std::string::npos) << log;  // told once

  int reader = ::open("messages", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (int i = 0; i < 200 && game->state != ClickWait; ++i) h.frame();
  h.clickAt(320, 200);
  for (int i = 0; i < 5 && game->command != 20; ++i) h.frame();
  h.clickAt(300, 90);
  h.frame(3);
  char buffer[256] = {};
  ssize_t n = ::read(reader, buffer, sizeof buffer - 1);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "三つ目\n");
  ::close(reader);
}

}  // namespace
}  // namespace tavrin
