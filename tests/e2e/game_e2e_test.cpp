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
constexpr uint32_t kBarColor = 0xF0F0F0;

// The whole window's picture below the bar, as 0xRRGGBB, and whether it is almost all white.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x]; }
  // The mean of the three channels over the picture, 0–255.
  double brightness() const {
    double sum = 0;
    for (uint32_t p : pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum / (3.0 * static_cast<double>(pixels.size()));
  }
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

  // The mean of the three channels over a whole screenshot, 0–255.
  static double brightness(const Image& shot) {
    double sum = 0;
    for (uint8_t v : shot.rgb) sum += v;
    return shot.rgb.empty() ? 0 : sum / static_cast<double>(shot.rgb.size());
  }

  // Whether the main window shows: a row with the menu bar's colour across 600 pixels or more
  // (the message boxes are narrower).
  static bool menuBarShows(const Image& shot) {
    for (int y = 0; y < shot.height; ++y) {
      int run = 0;
      for (int x = 0; x < shot.width; ++x) {
        run = shot.at(x, y) == kBarColor ? run + 1 : 0;
        if (run >= 600) return true;
      }
    }
    return false;
  }

  // Starts the program. With `brightest`, screenshots are taken back to back from the moment the
  // first-start box is answered until 1.5 s after the picture first shows, and the brightest is
  // kept: the screen is black but for the window, so that is when the title was nearest to white.
  void startProgram(Image* brightest = nullptr) {
    program = std::make_unique<Process>(std::vector<std::string>{TAVRIN_E2E_PROGRAM},
                                        desktop.environment(), folder.path());
    // The first start asks nothing but tells that the system file will be made.
    ASSERT_TRUE(dialog()) << program->output();
    desktop.key("Return");
    if (brightest) {
      using Clock = std::chrono::steady_clock;
      auto end = Clock::now() + std::chrono::seconds(20);
      bool shown = false;
      while (Clock::now() < end) {
        Image shot = desktop.screenshot();
        double b = brightness(shot);
        if (!shown && menuBarShows(shot)) {
          shown = true;
          end = Clock::now() + std::chrono::milliseconds(1500);
        }
        if (b > brightness(*brightest)) *brightest = std::move(shot);
      }
    }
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

  Picture picture() { return pictureOf(desktop.screenshot()); }
  Picture pictureOf(const Image& shot) {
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
  // A click as a hand makes it: the button stays down for a few frames.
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
  Image brightest;
  startProgram(&brightest);
  // While the title fades in from white the screen is far brighter than when it has.
  keep(pictureOf(brightest), "title-fading");
  Image shown = desktop.screenshot();
  keep(pictureOf(shown), "title-shown");
  EXPECT_GT(pictureOf(brightest).brightness(), pictureOf(shown).brightness() + 40)
      << "no fade from white was seen";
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
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the title's fade
  clickAt(300, 260);  // start

  // The first message types out: its white text in the window grows over several pictures.
  auto textPixels = [](const Picture& p) {
    int n = 0;
    for (int y = 356; y < 464; ++y)
      for (int x = 13; x < 620; ++x) n += p.at(x, y) == 0xFFFFFF;
    return n;
  };
  // (The title fades out to white first: a white window area is not text.)
  int first = 0;
  ASSERT_TRUE(waitFor([&] {
    first = textPixels(picture());
    return first > 0 && first < 20000;
  }, 20000)) << "no message appeared";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Picture typed = picture();
  keep(typed, "first-message");
  EXPECT_GT(textPixels(typed), first + 100) << "the message did not type out";

  // Clicks advance through the opening: the picture changes with them.
  Picture last = typed;
  int shots = 0, changes = 0;
  for (int click = 0; click < 12; ++click) {
    clickAt(320, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Picture now = picture();
    keep(now, "game-" + std::to_string(shots++));
    if (now.differences(last, 0, 0, 640, 480) > 1000) ++changes;
    last = now;
  }
  EXPECT_GE(changes, 6) << "the opening did not move on with the clicks";
  program.reset();
}

}  // namespace
}  // namespace tavrin::e2e
