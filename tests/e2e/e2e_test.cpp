// End to end: the built program and the probes in a real window on an X server of the test's
// own, driven with xdotool and checked by screenshots, standard output and the files written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/system_data.h"
#include "desktop.h"
#include "platform/dialog_seam.h"
#include "platform/png_writer.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

namespace tavrin::e2e {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kBar = 20;
constexpr uint32_t kBarColor = 0xF0F0F0;
constexpr uint32_t kPopupColor = 0xF2F2F2;
constexpr uint32_t kGreyText = 0x8A8A8A;
constexpr char kTitle[] = "^Tavrin";

void writeDefaultSystemFile() {
  ::mkdir("Sav", 0755);
  std::vector<uint8_t> bytes(SystemData::kFileSize);
  SystemData().toBytes(bytes.data());
  testing::Harness::writeFile("Sav/System.sav", bytes);
}

// The screenshot as a picture file among the end-to-end tests' others, for a person to look at.
void keep(const Image& shot, const std::string& name) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) pixels.push_back(shot.at(x, y));
  std::filesystem::create_directories(TAVRIN_E2E_SHOTS);
  writePng(std::string(TAVRIN_E2E_SHOTS) + "/" + name + ".png", pixels.data(), shot.width,
           shot.height, false);
}

class DesktopTest : public ::testing::Test {
 protected:
  explicit DesktopTest(int width = kScreenWidth, int height = kScreenHeight)
      : desktop{width, height} {}
  // The test's folder is a game folder: the program refuses one without the first script.
  void SetUp() override {
    if (std::string missing = Desktop::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(desktop.ready()) << "Xvfb did not start";
    testing::writeScript("Dat/Scr/000.dat", "x\n");
  }

  std::unique_ptr<Process> start(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& env = {}) {
    return std::make_unique<Process>(argv, desktop.environment(env), folder.path());
  }

  // The main window: 640 wide, the picture plus the bar high (the message boxes are smaller).
  std::string mainWindow(int timeoutMs = 20000) {
    return desktop.waitForWindow(
        kTitle, [](const Geometry& g) { return g.width >= 640 && g.height >= 480; }, timeoutMs);
  }

  // A message box: a window of the title smaller than the main window.
  bool dialogShown(int timeoutMs = 15000) {
    return waitFor([&] {
      for (const auto& id : desktop.windows(kTitle)) {
        Geometry g = desktop.geometry(id);
        if (g.width > 0 && g.width < 640) return true;
      }
      return false;
    }, timeoutMs);
  }

  bool printed(Process& p, const std::string& text, int timeoutMs = 15000) {
    return printedAfter(p, 0, text, timeoutMs);
  }
  // Whether the text is printed at or after the offset of the output.
  bool printedAfter(Process& p, size_t offset, const std::string& text, int timeoutMs = 15000) {
    return p.waitForOutput(text, offset, timeoutMs);
  }
  // The frame a probe told last: the input and modal probes start every line with it, and tell
  // it every ten frames besides.
  static int lastFrame(const std::string& output) {
    size_t at = output.rfind("frame=");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 6);
  }
  // Until the probe has run that many frames more than it had told: whatever it would have done
  // in them (a second click, a repeat), it has done.
  bool framesPass(Process& p, int count) {
    int from = lastFrame(p.output());
    return waitFor([&] { return lastFrame(p.output()) >= from + count; }, 20000);
  }
  static int occurrences(const std::string& output, const std::string& text) {
    int n = 0;
    for (size_t at = 0; (at = output.find(text, at)) != std::string::npos; at += text.size()) ++n;
    return n;
  }
  bool noDialog(int timeoutMs = 10000) {
    return waitFor(
        [&] {
          for (const auto& id : desktop.windows(kTitle))
            if (desktop.geometry(id).width < 640) return false;
          return true;
        },
        timeoutMs);
  }

  // The probe of question boxes, its window found and focused; the window's geometry.
  Geometry startModalProbe(std::unique_ptr<Process>& probe) {
    writeDefaultSystemFile();
    probe = start({TAVRIN_E2E_MODAL_PROBE});
    std::string window = mainWindow();
    if (window.empty() || !printed(*probe, "ready")) return {};
    mainId = window;
    desktop.run({"xdotool", "windowfocus", window});
    return desktop.geometry(window);
  }
  void pointAt(const Geometry& g, int x, int y) {
    desktop.run({"xdotool", "mousemove", std::to_string(g.x + x), std::to_string(g.y + kBar + y)});
  }
  void handClick() { desktop.run({"xdotool", "mousedown", "1", "sleep", "0.08", "mouseup", "1"}); }
  bool popupShows(const Geometry& g, int timeoutMs = 10000) {
    return waitFor(
        [&] {
          return desktop.screenshot().countColor(g.x, g.y + kBar, g.x + 300, g.y + 240,
                                                 kPopupColor) > 5000;
        },
        timeoutMs);
  }

  // Whether the modal probe's button is up now: its last report of the button says up (a click
  // seen only as a press has no report of its own), and it does not repeat as a held one would.
  // A held button repeats after 16 frames, then every 4: 40 frames show it.
  bool buttonEndsUp(Process& probe) {
    framesPass(probe, 10);
    size_t now = probe.output().size();
    framesPass(probe, 40);
    const std::string& out = probe.output();
    size_t last = out.rfind("button=");
    return last != std::string::npos && out.compare(last, 8, "button=0") == 0 &&
           out.find("repeat=1", now) == std::string::npos;
  }

  std::string mainId;

  bool pictureBecomes(const Geometry& g, int x, int y, uint32_t color, int timeoutMs = 10000) {
    return waitFor([&] { return desktop.screenshot().at(g.x + x, g.y + y) == color; }, timeoutMs);
  }

  // The centre of a window of the title other than the main one, once it shows.
  bool boxCentre(int& x, int& y, const std::string& mainWindow = "", int timeoutMs = 10000) {
    return waitFor(
        [&] {
          for (const auto& id : desktop.windows(kTitle)) {
            Geometry g = desktop.geometry(id);
            if (id != mainWindow && g.width > 0) {
              x = g.x + g.width / 2;
              y = g.y + g.height / 2;
              return true;
            }
          }
          return false;
        },
        timeoutMs);
  }
  bool resized(const std::string& window, int width, int height) {
    desktop.run({"xdotool", "windowmove", window, "0", "0", "windowsize", window,
                 std::to_string(width), std::to_string(height)});
    return waitFor(
        [&] {
          Geometry g = desktop.geometry(window);
          return g.width == width && g.height == height;
        },
        10000);
  }

  testing::TempFolder folder;
  Desktop desktop;
};

// Room for windows of more than twice the picture.
class LargeDesktopTest : public DesktopTest {
 protected:
  LargeDesktopTest() : DesktopTest(1600, 1200) {}
};

// The scale probe's test card at a point of the 640 × 480 picture.
uint32_t testCard(int x, int y) {
  if (x == 0 || y == 0 || x == 639 || y == 479) return 0xFFFFFF;
  if (x >= 256 && x < 384 && y >= 176 && y < 304) return (x + y) % 2 ? 0xFFFFFF : 0x000000;
  if (y < 240) return x < 320 ? 0xFF0000 : 0x00C000;
  return x < 320 ? 0x0000FF : 0xFFFF00;
}

// The share of the pixels of a rectangle that are neither black nor white, and of those that are
// mid-grey (a channel between 64 and 191).
struct Greys {
  double notPure = 0;
  double mid = 0;
};
Greys greysIn(const Image& shot, int left, int top, int right, int bottom) {
  int all = 0, notPure = 0, mid = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      uint32_t p = shot.at(x, y);
      int g = static_cast<int>(p & 0xFF);
      ++all;
      notPure += p != 0 && p != 0xFFFFFF;
      mid += g >= 64 && g <= 191;
    }
  return {static_cast<double>(notPure) / all, static_cast<double>(mid) / all};
}

TEST_F(DesktopTest, MenuBarPopupsAndTheCloseQuestionSaveTheSystemFile) {
  ::mkdir("Sav", 0755);
  auto program = start({TAVRIN_E2E_PROGRAM});
  // Without Sav/System.sav the first-start box comes before the window; Enter answers OK.
  ASSERT_TRUE(dialogShown()) << program->output();
  desktop.key("Return");
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  Geometry g = desktop.geometry(window);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 480 + kBar);

  ASSERT_TRUE(waitFor([&] {
    Image shot = desktop.screenshot();
    return shot.countColor(g.x, g.y, g.x + 640, g.y + kBar - 1, kBarColor) > 640 * 10;
  }, 10000));
  Image shot = desktop.screenshot();
  // The titles' text is dark ink on the bar.
  EXPECT_GT(shot.countColor(g.x, g.y, g.x + 200, g.y + kBar - 1, 0x000000), 150);

  desktop.key("alt+f");
  ASSERT_TRUE(waitFor([&] {
    return desktop.screenshot().countColor(g.x, g.y + kBar, g.x + 300, g.y + 240, kPopupColor) > 5000;
  }, 10000));
  shot = desktop.screenshot();
  Image popup = shot;
  // Nine items: dark texts, and the greyed save items in grey.
  EXPECT_GT(popup.countColor(g.x, g.y + kBar, g.x + 300, g.y + 240, 0x000000), 400);
  EXPECT_GT(popup.countColor(g.x, g.y + kBar, g.x + 300, g.y + 240, kGreyText), 100);
  desktop.key("Escape");
  ASSERT_TRUE(waitFor([&] {
    return desktop.screenshot().countColor(g.x, g.y + kBar, g.x + 300, g.y + 240, kPopupColor) == 0;
  }, 10000));

  desktop.key("alt+F4");
  ASSERT_TRUE(dialogShown()) << "no close question";
  desktop.key("Return");  // はい: save and end
  EXPECT_EQ(program->wait(20000), 0);
  std::vector<uint8_t> saved = testing::Harness::readFile("Sav/System.sav");
  ASSERT_EQ(saved.size(), 32796u);
  int32_t speed, volume;
  std::memcpy(&speed, saved.data() + 32776, 4);
  std::memcpy(&volume, saved.data() + 32780, 4);
  EXPECT_EQ(speed, 2);
  EXPECT_EQ(volume, -1000);
}

TEST_F(DesktopTest, SecondStartRaisesTheFirstAndEnds) {
  writeDefaultSystemFile();
  auto first = start({TAVRIN_E2E_PROGRAM});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  Geometry g = desktop.geometry(window);
  // The bar's background right of the titles tells whether the window is on top.
  ASSERT_TRUE(pictureBecomes(g, 500, 8, kBarColor));

  // Another program's window over the whole screen.
  auto cover = start({"display", "-geometry", "+0+0", "-size", "1280x1024", "xc:red"});
  ASSERT_TRUE(pictureBecomes(g, 500, 8, 0xFF0000)) << "the cover did not show";

  auto second = start({TAVRIN_E2E_PROGRAM});
  EXPECT_EQ(second->wait(20000), 0);
  EXPECT_TRUE(pictureBecomes(g, 500, 8, kBarColor)) << "the first window was not raised";
  EXPECT_TRUE(first->running());
  EXPECT_EQ(desktop.windows(kTitle).size(), 1u);
}

// Two displays, one save folder: the copy on the second display, started on the game folder or
// through a link to its save folder, ends at once with exit code 0 and the reason on standard
// error in the program's language, having opened no window and changed nothing in either folder.
// Once the first copy is killed, the folder is free: the kernel let its lock go.
TEST_F(DesktopTest, ASecondCopyOnAnotherDisplayOnTheSameSaveFolderEndsHavingWrittenNothing) {
  writeDefaultSystemFile();
  Desktop other{800, 600};
  ASSERT_TRUE(other.ready()) << "the second Xvfb did not start";
  testing::TempFolder links;  // (the working directory while it lives)
  const std::string link = links.path() + "/saves";
  std::filesystem::create_directory_symlink(folder.path() + "/Sav", link);
  auto first = start({TAVRIN_E2E_PROGRAM});
  ASSERT_FALSE(mainWindow().empty());
  const auto game = testing::folderContents(folder.path());
  const auto linked = testing::folderContents(links.path());
  const std::string real = std::filesystem::canonical(folder.path() + "/Sav").string();

  struct Case {
    std::vector<std::string> argv;
    std::string says;
  } cases[] = {
      {{TAVRIN_E2E_PROGRAM, "--lang", "en", folder.path()},
       "tavrin: The save folder " + real +
           " is in use by another copy of the program that is running.\n"},
      {{TAVRIN_E2E_PROGRAM, "--lang", "ja", "--save-dir", link, folder.path()},
       "tavrin: 保存先 " + real + " は、起動中の別のプログラムが使っています。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Process second(c.argv, other.environment(), links.path());
    EXPECT_EQ(second.wait(20000), 0) << second.errors();
    EXPECT_EQ(second.errors(), c.says);
    EXPECT_TRUE(other.windows(kTitle).empty());
    EXPECT_EQ(testing::folderContents(folder.path()), game);
    EXPECT_EQ(testing::folderContents(links.path()), linked);
  }
  EXPECT_TRUE(first->running());

  first.reset();  // SIGKILL
  Process again({TAVRIN_E2E_PROGRAM, "--save-dir", link, folder.path()}, other.environment(),
                links.path());
  EXPECT_TRUE(waitFor([&] { return !other.windows(kTitle).empty(); }, 20000))
      << "the folder stayed locked\n"
      << again.errors();
}

TEST_F(DesktopTest, AltEnterFillsTheScreenAndComesBack) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_FULLSCREEN_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "fullscreen=0"));
  Geometry framed = desktop.geometry(window);
  ASSERT_TRUE(pictureBecomes(framed, 320, 260, 0x3366CC));

  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("alt+Return");
  ASSERT_TRUE(printed(*probe, "fullscreen=1"));
  ASSERT_TRUE(waitFor([&] {
    Geometry g = desktop.geometry(window);
    return g.width == kScreenWidth && g.height == kScreenHeight;
  }, 10000));
  // The bar shows in full screen while the pointer is at the top: across the whole screen, at
  // its own size, its titles at the left.
  desktop.run({"xdotool", "mousemove", "640", "5"});
  Image top;
  EXPECT_TRUE(desktop.waitForScreen(
      [](const Image& shot) {
        return shot.countOther(0, 0, kScreenWidth, kBar - 1, kBarColor) > 0 &&
               shot.countOther(300, 0, kScreenWidth, kBar - 1, kBarColor) == 0 &&
               shot.countOther(0, kBar - 1, kScreenWidth, kBar, 0xD9D9D9) == 0;
      },
      10000, &top))
      << "the bar does not span the screen";
  keep(top, "full-screen-bar");
  EXPECT_GT(top.countColor(0, 0, 200, kBar - 1, 0x000000), 150);
  // Move it down to the picture: the bar goes.
  desktop.run({"xdotool", "mousemove", "640", "600"});
  // 4:3 on a 5:4 screen: the full width, black bars of 32 rows above and below.
  ASSERT_TRUE(waitFor([&] {
    Image shot = desktop.screenshot();
    return shot.at(2, 512) == 0x3366CC && shot.at(1277, 512) == 0x3366CC &&
           shot.at(640, 40) == 0x3366CC && shot.at(640, 10) == 0 && shot.at(640, 1013) == 0;
  }, 10000));

  desktop.key("alt+Return");
  ASSERT_TRUE(waitFor([&] { return probe->output().rfind("fullscreen=0") > probe->output().find("fullscreen=1"); }, 10000));
  ASSERT_TRUE(waitFor([&] {
    Geometry g = desktop.geometry(window);
    return g.width == 640 && g.height == 480 + kBar;
  }, 10000));
  Geometry back = desktop.geometry(window);
  EXPECT_EQ(back.x, framed.x);
  EXPECT_EQ(back.y, framed.y);
}

// --fullscreen and --window count for their run: the next plain start is in the mode of the
// system file, which quitting with the close question's はい left as it was.
TEST_F(DesktopTest, AModeAskedForOneRunIsNotStoredAndTheNextStartHasTheFilesOwn) {
  struct Case {
    const char* option;
    uint8_t onFile;
  };
  for (const Case& c : {Case{"--fullscreen", 0}, Case{"--window", 1}}) {
    SCOPED_TRACE(c.option);
    ::mkdir("Sav", 0755);
    SystemData system;
    system.fullScreen = c.onFile;
    std::vector<uint8_t> bytes(SystemData::kFileSize);
    system.toBytes(bytes.data());
    testing::Harness::writeFile("Sav/System.sav", bytes);
    auto covers = [](const Geometry& g) {
      return g.width == kScreenWidth && g.height == kScreenHeight;
    };
    auto framed = [](const Geometry& g) { return g.width == 640 && g.height == 480 + kBar; };
    for (bool asked : {true, false}) {
      auto program = asked ? start({TAVRIN_E2E_PROGRAM, c.option}) : start({TAVRIN_E2E_PROGRAM});
      bool full = asked ? c.onFile == 0 : c.onFile == 1;
      std::string window = desktop.waitForWindow(kTitle, full ? covers : framed);
      ASSERT_FALSE(window.empty()) << (asked ? "the run with the option" : "the next start");
      desktop.run({"xdotool", "windowfocus", window});
      desktop.key("alt+F4");
      ASSERT_TRUE(dialogShown()) << "no close question";
      desktop.key("Return");  // はい: the system file is written
      EXPECT_EQ(program->wait(20000), 0);
      EXPECT_EQ(testing::Harness::readFile("Sav/System.sav")[0], c.onFile);
      ASSERT_TRUE(waitFor([&] { return desktop.windows(kTitle).empty(); }, 10000));
    }
  }
}

// Without a pictures folder in the environment or in user-dirs.dirs, F12 writes into the
// desktop's default one, ~/Pictures/tavrin/, and nothing into the save folder.
TEST_F(DesktopTest, F12WithoutAPicturesFolderNamedWritesIntoTheHomesPictures) {
  writeDefaultSystemFile();
  const std::string home = folder.path() + "/home";
  std::filesystem::create_directories(home);
  auto program = start({TAVRIN_E2E_PROGRAM},
                       {"HOME=" + home, "XDG_PICTURES_DIR=", "XDG_CONFIG_HOME="});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  desktop.run({"xdotool", "windowfocus", window});
  const std::string shots = home + "/Pictures/tavrin";
  std::vector<std::filesystem::path> written;
  ASSERT_TRUE(waitFor(
      [&] {
        desktop.key("F12");
        written.clear();
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(shots, ignored))
          if (e.path().extension() == ".png") written.push_back(e.path());
        return !written.empty();
      },
      15000))
      << "no screenshot in " << shots;
  std::vector<uint8_t> png = testing::Harness::readFile(written[0].string());
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png[19], 640 & 0xFF);  // the width, 640 (0x280), at the end of its four bytes
  EXPECT_EQ(png[23], 480 & 0xFF);
  for (const auto& e : std::filesystem::directory_iterator(folder.path() + "/Sav"))
    EXPECT_NE(e.path().extension(), ".png") << e.path();
  desktop.key("alt+F4");
  ASSERT_TRUE(dialogShown());
  desktop.key("Right Return");  // いいえ
  EXPECT_EQ(program->wait(20000), 0);
}

TEST_F(DesktopTest, MoviePlaysOverThePictureToItsEnd) {
  if (!commandOnPath("ffmpeg")) GTEST_SKIP() << "no ffmpeg on this machine to make the movie with";
  writeDefaultSystemFile();
  Process maker({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 "testsrc=size=640x480:rate=25:duration=1.5", "-f", "lavfi", "-i",
                 "sine=frequency=440:duration=1.5", "-c:v", "mpeg1video", "-q:v", "5", "-c:a",
                 "mp2", "-f", "mpeg", "movie.mpg"},
                desktop.environment(), folder.path());
  ASSERT_EQ(maker.wait(60000), 0);

  auto probe = start({TAVRIN_E2E_MOVIE_PROBE, "movie.mpg"});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "playing"));
  Geometry g = desktop.geometry(window);
  // The movie's picture covers the probe's green; its frames change while nothing repaints.
  Image a;
  ASSERT_TRUE(desktop.waitForScreen(
      [&](const Image& shot) {
        return shot.countColor(g.x, g.y + kBar, g.x + 640, g.y + kBar + 480, 0x00FF00) < 640 * 48 &&
               shot.countOther(g.x, g.y + kBar, g.x + 640, g.y + kBar + 480, 0x000000) > 640 * 240;
      },
      10000, &a));
  // A later frame of the movie, or its end.
  int changed = 0;
  desktop.waitForScreen(
      [&](const Image& b) {
        changed = 0;
        for (int y = g.y + kBar; y < g.y + kBar + 480; y += 4)
          for (int x = g.x; x < g.x + 640; x += 4)
            if (a.at(x, y) != b.at(x, y)) ++changed;
        return changed > 50 || !probe->running();
      },
      10000);
  if (probe->running()) {
    EXPECT_GT(changed, 50);
  }
  EXPECT_EQ(probe->wait(30000), 0) << probe->output() << probe->errors();
  EXPECT_NE(probe->output().find("finished"), std::string::npos) << probe->errors();
}

TEST_F(DesktopTest, RealKeysAndClicksReachTheInputService) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_INPUT_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "ready"));
  Geometry g = desktop.geometry(window);
  desktop.run({"xdotool", "windowfocus", window});

  auto move = [&](int x, int y) {
    desktop.run({"xdotool", "mousemove", std::to_string(g.x + x), std::to_string(g.y + y)});
  };
  move(100, kBar + 120);
  EXPECT_TRUE(printed(*probe, "mouse=100,120 "));
  // Held as a hand holds it, over several frames.
  desktop.run({"xdotool", "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
  EXPECT_TRUE(printed(*probe, "click=1"));
  desktop.key("Down");
  EXPECT_TRUE(printed(*probe, "keyDown=1"));
  desktop.key("Escape");
  EXPECT_TRUE(printed(*probe, "cancel=1"));
  desktop.run({"xdotool", "click", "4"});
  EXPECT_TRUE(printed(*probe, "wheelUp=1"));
  desktop.run({"xdotool", "click", "5"});
  EXPECT_TRUE(printed(*probe, "wheelDown=1"));
  desktop.key("Next");
  EXPECT_TRUE(printed(*probe, "pageDown=1"));
  // Over the bar in window mode the pointer is not over the picture: no position comes.
  move(300, 5);
  move(101, kBar + 121);
  EXPECT_TRUE(printed(*probe, "mouse=101,121 "));
  EXPECT_EQ(probe->output().find("mouse=300,"), std::string::npos);

  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0) << probe->output();
}

TEST_F(DesktopTest, ShortClicksCountOnceEach) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_INPUT_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "ready"));
  Geometry g = desktop.geometry(window);
  desktop.run(
      {"xdotool", "mousemove", std::to_string(g.x + 200), std::to_string(g.y + kBar + 200)});
  ASSERT_TRUE(printed(*probe, "mouse=200,200 "));
  // Taps as a touchpad makes them: pressed for 5 ms, and for no time at all.
  // Each waits for the one before to be seen: two taps within one late frame would be one click.
  constexpr int kTaps = 12;
  auto clicks = [&] { return occurrences(probe->output(), "click=1"); };
  for (int i = 0; i < kTaps; ++i) {
    if (i % 2 == 0)
      desktop.run({"xdotool", "mousedown", "1", "sleep", "0.005", "mouseup", "1"});
    else
      desktop.run({"xdotool", "click", "1"});
    waitFor([&] { return clicks() > i; }, 2000);
  }
  framesPass(*probe, 20);  // a tap counted twice would show in the frames after it
  EXPECT_EQ(clicks(), kTaps) << probe->output();
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
}

TEST_F(DesktopTest, ModifiersLetGoDuringABoxOrTheMenuAreUpAfterIt) {
  std::unique_ptr<Process> probe;
  Geometry g = startModalProbe(probe);
  ASSERT_GT(g.width, 0) << probe->output();
  // Shift+F3 asks; Shift is let go while the box has the keyboard, then the box is answered.
  desktop.run({"xdotool", "keydown", "shift"});
  desktop.key("F3");
  ASSERT_TRUE(printed(*probe, "asking jump"));
  ASSERT_TRUE(dialogShown());
  desktop.run({"xdotool", "keyup", "shift"});
  desktop.key("Right");
  desktop.key("Return");
  ASSERT_TRUE(printed(*probe, "answered jump"));
  size_t after = probe->output().size();
  desktop.key("F3");
  EXPECT_TRUE(printedAfter(*probe, after, "skip=1 jump=0 shift=0")) << probe->output();

  // The same with the menu bar's popup open while Ctrl is let go.
  desktop.run({"xdotool", "keydown", "ctrl"});
  ASSERT_TRUE(printedAfter(*probe, after, "ctrl=1"));
  desktop.run(
      {"xdotool", "mousemove", std::to_string(g.x + 20), std::to_string(g.y + 8), "click", "1"});
  ASSERT_TRUE(popupShows(g));
  desktop.run({"xdotool", "keyup", "ctrl"});
  desktop.key("Escape");
  after = probe->output().size();
  pointAt(g, 500, 400);
  desktop.key("F3");
  EXPECT_TRUE(printedAfter(*probe, after, "skip=1 jump=0 shift=0 ctrl=0 alt=0")) << probe->output();
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
}

TEST_F(DesktopTest, TheButtonIsUpAfterABoxOrTheMenuTookItsRelease) {
  std::unique_ptr<Process> probe;
  Geometry g = startModalProbe(probe);
  ASSERT_GT(g.width, 0) << probe->output();
  // A click in the left half asks (as a save slot does); away from where the box shows.
  pointAt(g, 40, 440);
  for (int round = 1; round <= 2; ++round) {
    handClick();
    ASSERT_TRUE(
        waitFor([&] { return occurrences(probe->output(), "asking click") == round; }, 10000))
        << "click " << round << " was lost\n"
        << probe->output();
    ASSERT_TRUE(dialogShown());
    desktop.key("Escape");
    ASSERT_TRUE(
        waitFor([&] { return occurrences(probe->output(), "answered click") == round; }, 10000));
    EXPECT_TRUE(buttonEndsUp(*probe)) << probe->output();
    ASSERT_TRUE(noDialog());
  }
  // The button goes down over the picture and up while the menu, opened from the keyboard, is
  // tracking.
  pointAt(g, 500, 440);
  size_t before = probe->output().size();
  desktop.run({"xdotool", "mousedown", "1"});
  ASSERT_TRUE(printedAfter(*probe, before, "button=1"));
  desktop.key("alt+f");
  ASSERT_TRUE(popupShows(g));
  desktop.run({"xdotool", "mouseup", "1"});
  desktop.key("Escape");
  EXPECT_TRUE(buttonEndsUp(*probe)) << probe->output();
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
}

TEST_F(DesktopTest, BoxesClosedInARowAndAnXErrorLeaveTheProgramRunning) {
  std::unique_ptr<Process> probe;
  Geometry g = startModalProbe(probe);
  ASSERT_GT(g.width, 0) << probe->output();
  desktop.key("F2");
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(waitFor([&] { return occurrences(probe->output(), "asking loop") == i; }, 10000))
        << probe->output() << probe->errors();
    ASSERT_TRUE(dialogShown());
    desktop.run({"xdotool", "key", "Return"});
  }
  // Then a request about a window that does not exist.
  EXPECT_TRUE(printed(*probe, "provoked")) << probe->errors();
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0) << probe->errors();
  EXPECT_EQ(occurrences(probe->errors(), "X error ignored: BadWindow"), 1) << probe->errors();
}

TEST_F(DesktopTest, AWindowCloseDuringABoxAsksTheCloseQuestionAfterIt) {
  std::unique_ptr<Process> probe;
  Geometry g = startModalProbe(probe);
  ASSERT_GT(g.width, 0) << probe->output();
  desktop.key("shift+F3");
  ASSERT_TRUE(printed(*probe, "asking jump"));
  ASSERT_TRUE(dialogShown());
  desktop.requestClose(mainId);  // reaches the program before the key that answers the box
  desktop.run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(printed(*probe, "answered jump"));
  ASSERT_TRUE(dialogShown()) << "the close request was lost";
  // いいえ: the window closes without a system file written.
  desktop.run({"xdotool", "key", "Right", "Return"});
  EXPECT_EQ(probe->wait(15000), 0);
  EXPECT_EQ(occurrences(probe->output(), "asking"), 1) << probe->output();
}

TEST_F(DesktopTest, AControllerPluggedInAfterTheStartPlaysTheKeysAndAnswersABox) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_CONTROLLER_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  desktop.run({"xdotool", "windowfocus", window});
  EXPECT_EQ(probe->wait(30000), 0) << probe->output() << probe->errors();
  const std::string& out = probe->output();
  ASSERT_NE(out.find("attached 1"), std::string::npos) << out;
  EXPECT_EQ(occurrences(out, "click=1"), 1) << out;     // A
  EXPECT_EQ(occurrences(out, "cancel=1"), 2) << out;    // B, X
  EXPECT_EQ(occurrences(out, "backlog=1"), 2) << out;   // Y, the left shoulder
  EXPECT_EQ(occurrences(out, "pageDown=1"), 1) << out;  // the right shoulder
  EXPECT_EQ(occurrences(out, "option=1"), 1) << out;    // Start
  // Up on the D-pad and on the stick; down held for a second repeats after 0.4 s every 0.1 s.
  EXPECT_EQ(occurrences(out, "keyUp=1"), 2) << out;
  size_t held = out.find("holding down"), released = out.find("stick up");
  ASSERT_LT(held, released);
  // (On a loaded machine a late frame may take two repeats as one, and the hold lasts longer.)
  int downs = occurrences(out.substr(held, released - held), "keyDown=1");
  int heldMs = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find("held "), "held %d ms", &heldMs), 1);
  EXPECT_GE(downs, 4) << out;
  EXPECT_LE(downs, 2 + (heldMs - 400) / 100) << out;
  EXPECT_NE(out.find("answered 2"), std::string::npos) << out;  // いいえ
}

TEST_F(DesktopTest, AControllerAloneTakesTheThirdOptionOfAChoiceWithTheDPadAndA) {
  writeDefaultSystemFile();
  testing::writeGameFolder();
  testing::writeScript("Dat/Scr/000.dat",
                       "before\n\n@choice\n  one Dat/Scr/001.dat\n  two Dat/Scr/002.dat\n"
                       "  three Dat/Scr/003.dat\n@end\n");
  for (const char* target : {"Dat/Scr/001.dat", "Dat/Scr/002.dat", "Dat/Scr/003.dat"})
    testing::writeScript(target, "after\n");
  auto probe = start({TAVRIN_E2E_CONTROLLER_CHOICE_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  desktop.run({"xdotool", "windowfocus", window});
  EXPECT_EQ(probe->wait(60000), 0) << probe->output() << probe->errors();
  const std::string& out = probe->output();
  ASSERT_NE(out.find("attached 1"), std::string::npos) << out;
  ASSERT_NE(out.find("choice shown"), std::string::npos) << out;
  EXPECT_NE(out.find("script Dat/Scr/003.dat"), std::string::npos) << out;
  EXPECT_EQ(out.find("script Dat/Scr/001.dat"), std::string::npos) << out;
  EXPECT_EQ(out.find("script Dat/Scr/002.dat"), std::string::npos) << out;
}

TEST_F(DesktopTest, AResizedWindowKeepsTheBarAcrossItAndShowsThePictureScaledBelowIt) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_SCALE_PROBE});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "ready"));
  Geometry g = desktop.geometry(window);
  ASSERT_EQ(g.width, 640);
  ASSERT_EQ(g.height, 480 + kBar);
  // At its own size the picture is the probe's, pixel for pixel.
  Image shot;
  ASSERT_TRUE(waitFor(
      [&] {
        shot = desktop.screenshot();
        return shot.at(g.x + 100, g.y + kBar + 100) == 0xFF0000;
      },
      10000));
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += shot.at(g.x + x, g.y + kBar + y) != testCard(x, y);
  EXPECT_EQ(wrong, 0);

  // 1000 × 620: the bar keeps its size across the whole width, its titles where they were; the
  // picture takes the 1000 × 600 below it at 1.25, 800 × 600 from column 100, black bars beside.
  ASSERT_TRUE(resized(window, 1000, 620));
  Image wide;
  ASSERT_TRUE(waitFor(
      [&] {
        wide = desktop.screenshot();
        return wide.at(50, 300) == 0 && wide.at(950, 300) == 0 && wide.at(300, 170) == 0xFF0000;
      },
      10000))
      << "the picture was not scaled";
  keep(wide, "window-1000x620");
  int moved = 0;
  for (int y = 0; y < kBar; ++y)
    for (int x = 0; x < 640; ++x) moved += wide.at(x, y) != shot.at(g.x + x, g.y + y);
  EXPECT_EQ(moved, 0) << "the bar's left part is not as it was";
  EXPECT_EQ(wide.countOther(640, 0, 1000, kBar - 1, kBarColor), 0) << "the bar stops short";
  EXPECT_EQ(wide.countOther(0, kBar - 1, 1000, kBar, 0xD9D9D9), 0) << "its bottom line stops short";
  EXPECT_EQ(wide.countOther(0, kBar, 100, 620, 0x000000), 0);
  EXPECT_EQ(wide.countOther(900, kBar, 1000, 620, 0x000000), 0);
  // The quadrants at their scaled places: picture (160, 120) is at (100 + 200, 20 + 150) …
  EXPECT_EQ(wide.at(300, 170), 0xFF0000u);
  EXPECT_EQ(wide.at(700, 170), 0x00C000u);
  EXPECT_EQ(wide.at(300, 470), 0x0000FFu);
  EXPECT_EQ(wide.at(700, 470), 0xFFFF00u);
  // … and the mouse comes back to the picture's pixel under it.
  desktop.run({"xdotool", "mousemove", "500", "320"});
  EXPECT_TRUE(printed(*probe, "mouse=320,240")) << probe->output();
  desktop.run({"xdotool", "mousemove", "999", "619"});  // over the black bar right of it
  EXPECT_TRUE(printed(*probe, "mouse=639,479")) << probe->output();
  // Over the bar right of where the picture starts the pointer is the bar's, not the picture's.
  size_t before = probe->output().size();
  desktop.run({"xdotool", "mousemove", "950", "10"});
  desktop.run({"xdotool", "mousemove", "502", "322"});
  EXPECT_TRUE(printedAfter(*probe, before, "mouse=321,241")) << probe->output();
  EXPECT_EQ(probe->output().find("mouse=639,0", before), std::string::npos) << probe->output();
  // The menu bar works at that size: its first title opens its popup, at the bar's own scale,
  // over the black bar and the picture.
  desktop.run({"xdotool", "mousemove", "30", "10", "click", "1"});
  EXPECT_TRUE(waitFor(
      [&] { return desktop.screenshot().countColor(0, kBar, 240, 200, kPopupColor) > 15000; },
      10000))
      << "no popup";
  keep(desktop.screenshot(), "window-1000x620-popup");
  desktop.key("Escape");
  EXPECT_TRUE(waitFor(
      [&] { return desktop.screenshot().countColor(0, kBar, 240, 200, kPopupColor) == 0; }, 10000));

  // A box shows over the middle of the window.
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("F3");
  int bx = 0, by = 0;
  ASSERT_TRUE(boxCentre(bx, by, window));
  EXPECT_NEAR(bx, 500, 1);
  EXPECT_NEAR(by, 310, 1);
  desktop.run({"xdotool", "key", "Return"});
  ASSERT_TRUE(printed(*probe, "answered"));
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
}

TEST_F(LargeDesktopTest, NearestKeepsWholePixelsSharpSmoothsOnlyTheLastStepLinearAll) {
  writeDefaultSystemFile();
  Greys seen[3];
  const char* filters[] = {"nearest", "sharp", "linear"};
  for (int f = 0; f < 3; ++f) {
    auto probe = start({TAVRIN_E2E_SCALE_PROBE, "--filter", filters[f]});
    std::string window = mainWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(printed(*probe, "ready"));
    // 1500 × 1100, 1500 × 1080 below the bar: twice the picture whole (1280 × 960 at 110, 80) or
    // 2.25 times (1440 × 1080 at 30, 20); the checkerboard's middle lies within 630–870 ×
    // 450–680 either way.
    ASSERT_TRUE(resized(window, 1500, 1100));
    // Drawn at the new size: the four quadrants where either layout has them.
    Image shot;
    ASSERT_TRUE(desktop.waitForScreen(
        [](const Image& s) {
          return s.at(400, 300) == 0xFF0000 && s.at(1000, 300) == 0x00C000 &&
                 s.at(400, 800) == 0x0000FF && s.at(1000, 800) == 0xFFFF00;
        },
        20000, &shot))
        << filters[f] << ": the picture was not drawn at the new size";
    keep(shot, std::string("filter-") + filters[f]);
    seen[f] = greysIn(shot, 630, 450, 870, 680);
    desktop.run({"xdotool", "windowfocus", window});
    desktop.key("F8");
    EXPECT_EQ(probe->wait(15000), 0);
  }
  EXPECT_EQ(seen[0].notPure, 0.0);  // black and white squares of 2 × 2
  EXPECT_GT(seen[1].notPure, 0.0);  // smoothed edges between blocks that stay black and white
  EXPECT_LT(seen[1].mid, 0.6);
  EXPECT_GT(seen[2].mid, 0.7);  // the checkerboard runs into grey
  EXPECT_LT(seen[1].mid + 0.2, seen[2].mid);
}

TEST_F(LargeDesktopTest, AScaleAskedForOpensTheWindowAtThatScaleWithBoxesCentred) {
  writeDefaultSystemFile();
  auto probe = start({TAVRIN_E2E_SCALE_PROBE, "--scale", "2"});
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(printed(*probe, "ready"));
  Geometry g = desktop.geometry(window);
  EXPECT_EQ(g.width, 1280);
  EXPECT_EQ(g.height, 2 * (480 + kBar));
  Image shot;
  ASSERT_TRUE(waitFor(
      [&] {
        shot = desktop.screenshot();
        return shot.at(g.x + 200, g.y + 2 * kBar + 200) == 0xFF0000;
      },
      10000));
  int wrong = 0;
  for (int y = 0; y < 480; y += 3)
    for (int x = 0; x < 640; x += 3)
      for (int d = 0; d < 4; ++d)
        wrong += shot.at(g.x + 2 * x + d % 2, g.y + 2 * (kBar + y) + d / 2) != testCard(x, y);
  EXPECT_EQ(wrong, 0);
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("F3");
  int bx = 0, by = 0;
  ASSERT_TRUE(boxCentre(bx, by, window));
  EXPECT_NEAR(bx, g.x + g.width / 2, 1);
  EXPECT_NEAR(by, g.y + g.height / 2, 1);
  desktop.run({"xdotool", "key", "Return"});
  ASSERT_TRUE(printed(*probe, "answered"));
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
}

TEST_F(LargeDesktopTest, OnADoubledDesktopTheFirstBoxAndTheWindowsBoxesAreCentred) {
  ::mkdir("Sav", 0755);
  auto program = start({TAVRIN_E2E_PROGRAM}, {"GDK_SCALE=2"});
  int bx = 0, by = 0;
  ASSERT_TRUE(boxCentre(bx, by)) << program->errors();
  EXPECT_NEAR(bx, 800, 1);
  EXPECT_NEAR(by, 600, 1);
  desktop.key("Return");
  std::string window = mainWindow();
  ASSERT_FALSE(window.empty());
  Geometry g = desktop.geometry(window);
  EXPECT_EQ(g.width, 1280);
  EXPECT_EQ(g.height, 1000);
  ASSERT_TRUE(waitFor([&] { return desktop.windows(kTitle).size() == 1; }, 10000));
  // The bar shows once the window paints; the title runs a moment later, and says so: the test's
  // folder has none of its pictures, and the last it loads is its menu's.
  ASSERT_TRUE(waitFor(
      [&] {
        return desktop.screenshot().countColor(g.x, g.y, g.x + 1280, g.y + 2 * kBar - 2,
                                               kBarColor) > 1280 * 20;
      },
      10000));
  ASSERT_TRUE(program->waitForErrors("Dat/Img/TextHomeS.bmp")) << "the title did not run";
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("F6");
  ASSERT_TRUE(boxCentre(bx, by, window));
  EXPECT_NEAR(bx, g.x + 640, 1);
  EXPECT_NEAR(by, g.y + 500, 1);
  keep(desktop.screenshot(), "doubled-desktop-box");
  desktop.run({"xdotool", "key", "Escape"});  // キャンセル
  ASSERT_TRUE(waitFor([&] { return desktop.windows(kTitle).size() == 1; }, 10000));
  desktop.run({"xdotool", "windowfocus", window});
  desktop.key("alt+F4");
  ASSERT_TRUE(boxCentre(bx, by, window));
  desktop.run({"xdotool", "key", "Right", "Return"});  // いいえ
  EXPECT_EQ(program->wait(15000), 0);
}

// A box destroyed by another program (an X tool, a window manager that crashed) is closed as
// Esc closes it, and the game takes keys and clicks again: a Yes/No question answers Closed,
// the close question Cancel, after which the program runs on.
TEST_F(DesktopTest, ABoxDestroyedFromOutsideIsClosedAsEscClosesItAndTheGameGoesOn) {
  std::unique_ptr<Process> probe;
  Geometry g = startModalProbe(probe);
  ASSERT_GT(g.width, 0) << probe->output();
  auto destroyTheBox = [&] {
    std::string box = desktop.waitForWindow(
        kTitle, [](const Geometry& b) { return b.width > 0 && b.width < 640; }, 10000);
    ASSERT_FALSE(box.empty()) << "no box";
    desktop.run({"xdotool", "windowclose", box});
  };
  desktop.key("shift+F3");
  ASSERT_TRUE(printed(*probe, "asking jump"));
  destroyTheBox();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(printed(*probe, "answered jump " +
                                  std::to_string(static_cast<int>(DialogAnswer::Closed))));
  EXPECT_TRUE(noDialog());
  size_t after = probe->output().size();
  desktop.run({"xdotool", "windowfocus", mainId});
  desktop.key("F3");
  EXPECT_TRUE(printedAfter(*probe, after, "skip=1")) << "the keyboard does not reach the game";
  pointAt(g, 40, 440);
  handClick();
  ASSERT_TRUE(printedAfter(*probe, after, "asking click")) << "a click does not reach the game";
  ASSERT_TRUE(dialogShown());
  desktop.key("Escape");
  ASSERT_TRUE(printedAfter(*probe, after, "answered click"));

  // The close question, destroyed as well: the program goes on.
  desktop.run({"xdotool", "windowfocus", mainId});
  desktop.key("alt+F4");
  destroyTheBox();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(noDialog());
  EXPECT_TRUE(framesPass(*probe, 20)) << "the frames stopped";
  EXPECT_TRUE(probe->running());
  desktop.run({"xdotool", "windowfocus", mainId});
  desktop.key("F8");
  EXPECT_EQ(probe->wait(15000), 0);
  EXPECT_EQ(occurrences(probe->errors(), "a box was destroyed by another program"), 2)
      << probe->errors();
}

TEST(NoDisplayTest, TheProgramSaysWhichDisplayItTriedAndEnds) {
  // A display number nobody serves.
  int free = 90;
  struct stat st;
  while (::stat(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), &st) == 0) ++free;
  struct Case {
    std::string display;  // empty: unset
    std::string named;
  } cases[] = {{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
               {":" + std::to_string(free), "X display :" + std::to_string(free)}};
  for (const Case& c : cases) {
    testing::TempFolder folder;
    writeDefaultSystemFile();
    testing::writeScript("Dat/Scr/000.dat", "x\n");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string s = *e;
      if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
          s.rfind("SDL_VIDEODRIVER=", 0) == 0 || s.rfind("ASAN_OPTIONS=", 0) == 0)
        continue;
      env.push_back(s);
    }
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    if (!c.display.empty()) env.push_back("DISPLAY=" + c.display);
    Process program({TAVRIN_E2E_PROGRAM}, env, folder.path());
    EXPECT_EQ(program.wait(20000), 1) << c.named;
    std::string errors = program.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("tavrin ", 0), 0u) << errors;
    EXPECT_NE(errors.find(" error: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
  }
}

// Started from elsewhere on a folder that holds no game: a box says so before anything else (no
// first-start box, no window), standard error names the folder, and the exit code is 1.
TEST_F(DesktopTest, AFolderWithoutAGameIsRefusedWithABoxAndExitCodeOne) {
  const std::string empty = folder.path() + "/not a game";
  ::mkdir(empty.c_str(), 0755);
  auto program = start({TAVRIN_E2E_PROGRAM, "--lang", "en", empty});
  ASSERT_TRUE(dialogShown()) << program->errors();
  Image shot = desktop.screenshot();
  keep(shot, "no-game-box");
  EXPECT_TRUE(mainWindow(500).empty());
  std::vector<std::string> boxes = desktop.windows(kTitle);
  ASSERT_EQ(boxes.size(), 1u);
  Geometry g = desktop.geometry(boxes[0]);
  // The box is wide enough for its line of text: the folder's path is in it.
  EXPECT_GT(shot.countColor(g.x, g.y, g.x + g.width, g.y + g.height - 42, 0x000000), 300);
  desktop.key("Return");
  EXPECT_EQ(program->wait(20000), 1);
  EXPECT_NE(program->errors().find("tavrin: no game found in " + empty + " "), std::string::npos)
      << program->errors();
  EXPECT_FALSE(testing::Harness::fileExists(empty + "/Sav"));
}

TEST(NoDisplayTest, AFolderWithoutAGameIsStillRefusedWithALineAndExitCodeOne) {
  testing::TempFolder folder;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(s);
  }
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  Process program({TAVRIN_E2E_PROGRAM, folder.path()}, env, "/");
  EXPECT_EQ(program.wait(20000), 1);
  EXPECT_NE(program.errors().find("tavrin: no game found in " + folder.path()), std::string::npos)
      << program.errors();
}

TEST(SoundDeviceTest, ToneLandsInTheDiskDriversFile) {
  testing::TempFolder folder;
  std::string file = folder.path() + "/out.raw";
  std::vector<std::string> env;
  // What is set here wins over what the caller had: the first of two values of a name is taken.
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    if (s.rfind("SDL_AUDIODRIVER=", 0) == 0 || s.rfind("SDL_DISKAUDIOFILE=", 0) == 0 ||
        s.rfind("ASAN_OPTIONS=", 0) == 0)
      continue;
    env.push_back(s);
  }
  env.push_back("SDL_AUDIODRIVER=disk");
  env.push_back("SDL_DISKAUDIOFILE=" + file);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  Process probe({TAVRIN_E2E_AUDIO_PROBE}, env, folder.path());
  ASSERT_EQ(probe.wait(20000), 0) << probe.output();
  int rate = 0;
  ASSERT_EQ(std::sscanf(probe.output().c_str(), "rate=%d", &rate), 1);
  ASSERT_GT(rate, 0);

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t frames = bytes.size() / (2 * sizeof(float));
  ASSERT_GT(frames, static_cast<size_t>(rate / 5));
  std::vector<float> samples(frames * 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // The tone starts once the probe knows the device's rate; the silence before it is not timed.
  size_t start = 0;
  while (start < frames && samples[2 * start] == 0) ++start;
  ASSERT_GT(frames - start, static_cast<size_t>(rate / 5));
  float peak = 0;
  int crossings = 0;
  for (size_t i = start + 1; i < frames; ++i) {
    peak = std::max(peak, std::fabs(samples[2 * i]));
    EXPECT_EQ(samples[2 * i], samples[2 * i + 1]);
    if ((samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  double hertz = crossings / 2.0 / (static_cast<double>(frames - start) / rate);
  EXPECT_NEAR(hertz, 440.0, 20.0);
}

}  // namespace
}  // namespace tavrin::e2e
