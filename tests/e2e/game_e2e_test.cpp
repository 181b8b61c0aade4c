// End to end with the demo game: the title fades in from white, items highlight under the
// pointer, quitting asks and answers, and a new game types out its first message and advances.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "desktop.h"
#include "platform/png_writer.h"
#include "support/harness.h"

namespace tavrin::e2e {
namespace {

constexpr int kBar = 20;
constexpr char kTitle[] = "^Tavrin";

// The whole window's picture below the bar, as 0xRRGGBB, and whether it is almost all white.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x]; }
  int whitePixels() const {
    int n = 0;
    for (uint32_t p : pixels) n += p == 0xFFFFFF;
    return n;
  }
  int differences(const Picture& other, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += at(x, y) != other.at(x, y);
    return n;
  }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(desktop.ready()) << "Xvfb did not start";
    ASSERT_TRUE(std::filesystem::exists(TAVRIN_E2E_DEMO "/Dat/Scr/000.dat")) << "no demo game";
    std::filesystem::copy(TAVRIN_E2E_DEMO, folder.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder.path() + "/Sav");
    std::filesystem::remove(folder.path() + "/Sav/System.sav");
  }

  void startProgram() {
    program = std::make_unique<Process>(std::vector<std::string>{TAVRIN_E2E_PROGRAM},
                                        desktop.environment(), folder.path());
    // The first start asks nothing but tells that the system file will be made.
    ASSERT_TRUE(dialog()) << program->output();
    desktop.key("Return");
    ASSERT_TRUE(waitFor([&] {
      for (const auto& id : desktop.windows(kTitle)) {
        Geometry g = desktop.geometry(id);
        if (g.width == 640 && g.height == 480 + kBar) {
          window = g;
          return true;
        }
      }
      return false;
    }, 20000));
  }

  bool dialog(int timeoutMs = 15000) {
    return waitFor([&] {
      for (const auto& id : desktop.windows(kTitle))
        if (desktop.geometry(id).width < 640) return true;
      return false;
    }, timeoutMs);
  }

  Picture picture() {
    Image shot = desktop.screenshot();
    Picture p;
    p.pixels.resize(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) p.pixels[y * 640 + x] = shot.at(window.x + x, window.y + kBar + y);
    return p;
  }

  void keep(const Picture& p, const std::string& name) {
    std::filesystem::create_directories(TAVRIN_E2E_SHOTS);
    writePng(std::string(TAVRIN_E2E_SHOTS) + "/" + name + ".png", p.pixels.data(), 640, 480, false);
  }

  // Points at (x, y) of the picture.
  void pointAt(int x, int y) {
    desktop.run({"xdotool", "mousemove", std::to_string(window.x + x),
                 std::to_string(window.y + kBar + y)});
  }
  // A click as a hand makes it: the button stays down for a few frames, so the per-frame poll
  // of the button sees it (a press and release within one frame is not a click).
  void clickAt(int x, int y) {
    pointAt(x, y);
    desktop.run({"xdotool", "mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    desktop.run({"xdotool", "mouseup", "1"});
  }

  testing::TempFolder folder;
  Desktop desktop{1280, 1024};
  std::unique_ptr<Process> program;
  Geometry window;
};

TEST_F(GameTest, TheTitleFadesInFromWhiteItemsHighlightAndQuitWithNoWritesNothing) {
  startProgram();
  // Early on the picture is (nearly) white; half a second later it is the title.
  Picture early = picture();
  keep(early, "title-fading");
  ASSERT_TRUE(waitFor([&] { return picture().whitePixels() < 640 * 480 / 2; }, 10000));
  EXPECT_GT(early.whitePixels(), 640 * 480 / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the rest of the fade
  pointAt(600, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Picture plain = picture();
  pointAt(300, 260);
  ASSERT_TRUE(waitFor([&] { return picture().differences(plain, 220, 240, 420, 280) > 500; }, 5000))
      << "the start item did not highlight";
  Picture hovered = picture();
  keep(hovered, "title-hover-start");
  EXPECT_EQ(hovered.differences(plain, 220, 290, 420, 430), 0);  // the others did not change

  clickAt(300, 360);  // quit
  ASSERT_TRUE(dialog()) << "no close question";
  desktop.key("Right");  // いいえ
  desktop.key("Return");
  EXPECT_EQ(program->wait(20000), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Sav/System.sav"));
}

TEST_F(GameTest, ANewGameTypesItsFirstMessageAndClicksAdvanceThroughTheOpening) {
  startProgram();
  ASSERT_TRUE(waitFor([&] { return picture().whitePixels() < 640 * 480 / 2; }, 10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  clickAt(300, 260);  // start

  // Wait until the text window shows text: its area changes while a message types out.
  Picture last = picture();
  int shots = 0, changes = 0;
  for (int click = 0; click < 12; ++click) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Picture now = picture();
    keep(now, "game-" + std::to_string(shots++));
    if (now.differences(last, 0, 0, 640, 480) > 1000) ++changes;
    last = now;
    clickAt(320, 200);
  }
  EXPECT_GE(changes, 6) << "the opening did not move on with the clicks";
  program.reset();
}

}  // namespace
}  // namespace tavrin::e2e
