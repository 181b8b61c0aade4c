// End to end with the demo game: the title fades in from white, items highlight under the
// pointer, quitting asks and answers, a new game types out its first message and advances, and
// the installed package's program plays a game folder it is given and saves for the player. A
// game made by `tavrin-script new`: its title and its first message in the real program. And the
// player's tools, an end asked by SIGTERM, and a save past the file-size limit. The demo and a new
// game as players get them from `tavrin-script dist`: the archive unpacked on a bare desktop, the
// package installed with apt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "desktop.h"
#include "platform/png_writer.h"
#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin::e2e {
namespace {

constexpr int kBar = 20;
constexpr char kTitle[] = "^Tavrin";
constexpr uint32_t kBarColor = 0xF0F0F0;

// The whole window's picture below the bar, as 0xRRGGBB, and whether it is almost all white.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; }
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

// A 24-bit bottom-up BMP as pixels 0xRRGGBB, rows top-down; empty when it is not one.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};
Bitmap readBmp(const std::string& path) {
  std::vector<uint8_t> b = testing::Harness::readFile(path);
  Bitmap bitmap;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) return bitmap;
  auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<uint32_t>(b[at + 3]) << 24;
  };
  const uint32_t data = le32(10), width = le32(18), height = le32(22);
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
      data + static_cast<size_t>(stride) * height > b.size())
    return bitmap;
  bitmap.width = static_cast<int>(width);
  bitmap.height = static_cast<int>(height);
  bitmap.pixels.resize(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = b.data() + data + static_cast<size_t>(height - 1 - y) * stride;
    for (uint32_t x = 0; x < width; ++x)
      bitmap.pixels[y * width + x] = static_cast<uint32_t>(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
  }
  return bitmap;
}

// The game's pictures are keyed with pure green.
constexpr uint32_t kKeyColor = 0x00FF00;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = Desktop::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(desktop.ready()) << "Xvfb did not start";
    makeGame();
  }

  // The game folder the program plays: the demo's.
  virtual void makeGame() {
    if (!TAVRIN_E2E_HAVE_DEMO) GTEST_SKIP() << "no demo game in this build (TAVRIN_DEMO is off)";
    ASSERT_TRUE(std::filesystem::exists(TAVRIN_E2E_DEMO "/Dat/Scr/000.dat")) << "no demo game";
    copyDemo(folder.path());
  }

  // The demo game into the folder, with an empty Sav/.
  static void copyDemo(const std::string& to) {
    std::filesystem::copy(TAVRIN_E2E_DEMO, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(to + "/Sav");
    std::filesystem::remove(to + "/Sav/System.sav");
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
  // first-start box is answered until the title has faded in, and the brightest is kept: the
  // screen is black but for the window, so that is when the title was nearest to white.
  void startProgram(Image* brightest = nullptr) {
    program = std::make_unique<Process>(command, desktop.environment(environment),
                                        workingDirectory.empty() ? folder.path() : workingDirectory);
    // The first start asks nothing but tells that the system file will be made.
    ASSERT_TRUE(dialog()) << program->output();
    desktop.key("Return");
    if (brightest) {
      bool shown = false;
      ASSERT_TRUE(waitFor(
          [&] {
            Image shot = desktop.screenshot();
            if (!shown && menuBarShows(shot)) shown = findWindow(0);
            bool in = shown && titleIn(pictureOf(shot));
            if (brightness(shot) > brightness(*brightest)) *brightest = std::move(shot);
            return in;
          },
          30000))
          << "the title did not fade in";
    }
    ASSERT_TRUE(findWindow(20000));
  }
  // The main window's place, once it shows.
  bool findWindow(int timeoutMs) {
    return waitFor(
        [&] {
          for (const auto& id : desktop.windows(kTitle)) {
            Geometry g = desktop.geometry(id);
            if (g.width == 640 && g.height == 480 + kBar) {
              window = g;
              return true;
            }
          }
          return false;
        },
        timeoutMs);
  }

  // A picture of the game folder (cached: the waits look at it in every poll).
  const Bitmap& gamePicture(const std::string& name) {
    const std::string path = (gameFolder.empty() ? folder.path() : gameFolder) + "/Dat/Img/" + name;
    auto found = pictures.find(path);
    if (found == pictures.end()) found = pictures.emplace(path, readBmp(path)).first;
    return found->second;
  }
  // Whether the title has faded in: above its items the picture is the title's, pixel for pixel.
  bool titleIn(const Picture& p) {
    const Bitmap& title = gamePicture("Title.bmp");
    if (title.width != 640 || title.height != 480) return false;
    for (int y = 0; y < 230; ++y)
      for (int x = 0; x < 640; ++x)
        if (p.at(x, y) != title.at(x, y)) return false;
    return true;
  }
  // The title at rest with no item lit: its picture with the four items' keyed over it.
  Picture titleUnlit() {
    const Bitmap& title = gamePicture("Title.bmp");
    Picture p;
    if (title.width != 640 || title.height != 480) return p;
    p.pixels = title.pixels;
    const char* items[] = {"TextStart.bmp", "TextLoad.bmp", "TextExit.bmp", "TextHome.bmp"};
    for (int i = 0; i < 4; ++i) {
      const Bitmap& item = gamePicture(items[i]);
      for (int y = 0; y < item.height; ++y)
        for (int x = 0; x < item.width; ++x)
          if (item.at(x, y) != kKeyColor && 220 + x < 640 && 240 + 50 * i + y < 480)
            p.pixels[static_cast<size_t>(240 + 50 * i + y) * 640 + static_cast<size_t>(220 + x)] = item.at(x, y);
    }
    return p;
  }
  // Whether the message is shown whole: the text window's click-wait mark is there, in one of its
  // four steps (row 0, or row 1 in auto mode, of Next.bmp), pixel for pixel.
  bool messageWhole(const Picture& p) {
    const Bitmap& marks = gamePicture("Next.bmp");
    if (marks.width < 64 || marks.height < 32) return false;
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y)
          for (int x = 0; x < 16 && same; ++x) {
            uint32_t mark = marks.at(16 * column + x, 16 * row + y);
            same = mark == kKeyColor || p.at(610 + x, 450 + y) == mark;
          }
        if (same) return true;
      }
    return false;
  }
  bool messageWhole() { return messageWhole(picture()); }
  // The window's picture once it has come to rest: a screen that fades in, a slot redrawn.
  Picture atRest() {
    Image shot;
    desktop.waitForRest(window.x, window.y + kBar, window.x + 640, window.y + kBar + 480, 20000,
                        &shot);
    return pictureOf(shot);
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
      for (int x = 0; x < 640; ++x) p.pixels[static_cast<size_t>(y * 640 + x)] = shot.at(window.x + x, window.y + kBar + y);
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
    desktop.run({"xdotool", "mousedown", "1", "sleep", "0.08", "mouseup", "1"});
  }

  // White pixels in the text window's area: a message's text.
  static int textPixels(const Picture& p) {
    int n = 0;
    for (int y = 356; y < 464; ++y)
      for (int x = 13; x < 620; ++x) n += p.at(x, y) == 0xFFFFFF;
    return n;
  }

  // Pixels of the message's area that are text (white, or light blue once read) in one picture and
  // not in the other: the snow behind the window does not count.
  static int textDifferences(const Picture& a, const Picture& b) {
    auto text = [](uint32_t p) { return p == 0xFFFFFF || p == 0xCCCCFF; };
    int n = 0;
    for (int y = 356; y < 464; ++y)
      for (int x = 13; x < 620; ++x) n += text(a.at(x, y)) != text(b.at(x, y));
    return n;
  }

  // From the title, a new game until `shown`. The title takes no click while it fades in: the
  // start item is clicked once it has, and again until the program's debug log says the first
  // script is loaded, and never after (a click then would skip typing). The program runs with
  // -vv for it.
  void newGameUntil(const std::function<bool()>& shown) {
    ASSERT_TRUE(waitFor([&] { return titleIn(picture()); }, 30000)) << "the title did not fade in";
    bool started = false;
    for (int attempt = 0; attempt < 6 && !started; ++attempt) {
      clickAt(300, 260);
      started = waitFor([&] { return logSays("script Dat/Scr/000.dat"); }, 5000);
    }
    ASSERT_TRUE(started) << "the start item took no click";
    ASSERT_TRUE(waitFor(shown, 30000)) << "no message appeared";
  }
  // The program's log so far: its standard error, or the file --log names.
  bool logSays(const std::string& text) {
    for (size_t i = 0; i + 1 < command.size(); ++i) {
      if (command[i] != "--log") continue;
      std::ifstream in(command[i + 1]);
      std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return log.find(text) != std::string::npos;
    }
    return program->errors().find(text) != std::string::npos;
  }
  void newGameToTheFirstMessage() {
    newGameUntil([&] { return messageShows(); });
  }
  bool messageShows() {
    int text = textPixels(picture());
    return text > 0 && text < 20000;  // (not the title's fade to white)
  }

  testing::TempFolder folder;
  Desktop desktop{1280, 1024};
  // How startProgram starts it: by default the built program in the game folder.
  std::vector<std::string> command{TAVRIN_E2E_PROGRAM};
  std::vector<std::string> environment;
  std::string workingDirectory;
  std::unique_ptr<Process> program;
  Geometry window;
  // The game folder when it is not the test's folder.
  std::string gameFolder;
  std::map<std::string, Bitmap> pictures;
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
  // Away from the items, none is lit.
  const Picture unlit = titleUnlit();
  ASSERT_FALSE(unlit.pixels.empty());
  ASSERT_TRUE(waitFor([&] { return picture().differences(unlit, 0, 0, 640, 480) == 0; }, 20000))
      << "the title is not at rest with no item lit";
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
  command = {TAVRIN_E2E_PROGRAM, "-vv"};
  startProgram();

  // The first message types out: its white text in the window grows over several pictures.
  // (The title fades out to white first: a white window area is not text.)
  int first = 0;
  newGameUntil([&] {
    first = textPixels(picture());
    return first > 0 && first < 20000;
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000)) << "the message was not shown whole";
  Picture typed = picture();
  keep(typed, "first-message");
  EXPECT_GT(textPixels(typed), first + 100) << "the message did not type out";

  // Clicks advance through the opening: the picture changes with them.
  Picture last = typed;
  int shots = 0, changes = 0;
  for (int click = 0; click < 12; ++click) {
    clickAt(320, 200);
    // The next message, shown whole (a click that was lost leaves the last one).
    waitFor(
        [&] {
          Picture p = picture();
          return textDifferences(p, last) > 200 && messageWhole(p);
        },
        15000);
    Picture now = picture();
    keep(now, "game-" + std::to_string(shots++));
    if (now.differences(last, 0, 0, 640, 480) > 1000) ++changes;
    last = now;
  }
  EXPECT_GE(changes, 6) << "the opening did not move on with the clicks";
  program.reset();
}

// The demo from the keyboard alone: xdotool presses keys and never moves the pointer; the program
// moves it onto the items itself.
Picture bmpPicture(const std::string& path);

TEST_F(GameTest, KeysAlonePlayFromTheTitleThroughAChoiceASaveIntoSlot3AndItsLoad) {
  command = {TAVRIN_E2E_PROGRAM, "-vv"};
  startProgram();
  // The title takes no key while it fades in: Down waits until the picture above the items is
  // the title's own, pixel for pixel.
  const Picture title = bmpPicture(folder.path() + "/Dat/Img/Title.bmp");
  ASSERT_FALSE(title.pixels.empty());
  ASSERT_TRUE(waitFor([&] { return picture().differences(title, 0, 0, 640, 230) == 0; }, 30000))
      << "the title did not fade in";
  const Picture plain = picture();
  desktop.key("Down");
  ASSERT_TRUE(waitFor([&] { return picture().differences(plain, 220, 240, 420, 280) > 500; }, 15000))
      << "Down did not light the start item";
  EXPECT_EQ(picture().differences(plain, 220, 290, 420, 430), 0);  // nor any other
  keep(picture(), "keys-title-start");
  desktop.key("Return");
  ASSERT_TRUE(waitFor([&] { return logSays("script Dat/Scr/000.dat"); }, 30000))
      << "Return did not start a game";
  ASSERT_TRUE(waitFor([&] { return messageShows(); }, 30000)) << "no message appeared";

  // Return through the opening until a label with its black shadow shows where the choice's first
  // option stands; then Down lights it in the panel's hover colour. (Down before that would put
  // the pointer on the option, and the next Return would choose it.)
  auto pixelsIn = [&](const Picture& p, int option, auto&& test) {
    int n = 0;
    for (int y = 82 + 28 * option; y < 106 + 28 * option; ++y)
      for (int x = 23; x < 618; ++x) n += test(p, x, y);
    return n;
  };
  auto lit = [&](int option) {
    return pixelsIn(picture(), option,
                    [](const Picture& p, int x, int y) { return p.at(x, y) == 0xCCFF33; });
  };
  auto labelledIn = [&](const Picture& picture) {
    return pixelsIn(picture, 0, [](const Picture& p, int x, int y) {
             return p.at(x, y) == 0xFFFFFF && p.at(x + 2, y + 1) == 0;
           }) > 30;
  };
  auto labelled = [&] { return labelledIn(picture()); };
  bool choice = false;
  for (int i = 0; i < 200 && !choice; ++i) {
    Picture before = picture();
    desktop.key("Return Return");
    // The next message shown whole, or the choice.
    waitFor(
        [&] {
          Picture p = picture();
          return labelledIn(p) || (textDifferences(p, before) > 200 && messageWhole(p));
        },
        15000);
    if (!labelled()) continue;
    desktop.key("Down");
    choice = waitFor([&] { return lit(0) > 30; }, 15000);
  }
  ASSERT_TRUE(choice) << "no choice came, or Down did not reach its first option";
  keep(picture(), "keys-choice");
  desktop.key("Down");
  ASSERT_TRUE(waitFor([&] { return lit(1) > 30 && lit(0) == 0; }, 15000)) << "Down did not go on";
  desktop.key("Return");
  ASSERT_TRUE(waitFor([&] { return lit(1) == 0 && textPixels(picture()) > 500; }, 60000))
      << "the option was not taken";
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000))
      << "the message after the choice was not shown whole";

  // Each step waits for what the last one showed: a loaded machine may run few frames a second.
  auto after = [&](const std::string& keys, const Picture& before, int left, int top, int right,
                   int bottom, int changed) {
    desktop.key(keys);
    return waitFor([&] { return picture().differences(before, left, top, right, bottom) > changed; },
                   30000);
  };
  // The first Right lights the page's first slot (wherever the pointer was), two more slot 3.
  auto toSlot3 = [&](const Picture& screen) {
    if (!after("Right", screen, 208, 41, 336, 105, 300)) return false;
    Picture first = picture();
    return after("Right Right", first, 484, 41, 612, 105, 300);
  };
  Picture game = picture();
  ASSERT_TRUE(after("shift+F5", game, 0, 0, 640, 480, 100000)) << "no save screen";
  Picture saveScreen = atRest();
  ASSERT_TRUE(toSlot3(saveScreen)) << "Right did not go to slot 3";
  keep(picture(), "keys-save-slot-3");
  desktop.key("Return");
  ASSERT_TRUE(
      waitFor([&] { return std::filesystem::exists(folder.path() + "/Sav/03.sav"); }, 30000))
      << "nothing was saved into slot 3";
  Picture saveScreenSaved = atRest();  // the slot shows what it holds now
  ASSERT_TRUE(after("Escape", saveScreenSaved, 0, 0, 640, 480, 100000)) << "the save screen stays";
  Picture optionScreen = atRest();
  ASSERT_TRUE(after("Escape", optionScreen, 0, 0, 640, 480, 100000)) << "the option screen stays";
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000)) << "the game did not come back";
  Picture saved = picture();
  keep(saved, "keys-saved-message");
  const int savedText = textPixels(saved);  // white: read for the first time
  ASSERT_GT(savedText, 500) << "no message after the screens closed";
  desktop.key("Return");
  ASSERT_TRUE(waitFor([&] { return textDifferences(picture(), saved) > savedText; }, 30000))
      << "Return did not advance";

  Picture later = picture();
  ASSERT_TRUE(after("shift+F7", later, 0, 0, 640, 480, 100000)) << "no load screen";
  Picture loadScreen = atRest();
  ASSERT_TRUE(toSlot3(loadScreen)) << "Right did not go to slot 3";
  desktop.key("Return");
  ASSERT_TRUE(dialog()) << "no load question";
  desktop.key("Return");  // はい
  int left = 0;
  EXPECT_TRUE(waitFor([&] { return (left = textDifferences(picture(), saved)) < savedText / 20; },
                      30000))
      << "the loaded game does not show the saved message: " << left << " of " << savedText
      << " text pixels differ";
  keep(picture(), "keys-loaded-message");
  program.reset();
}

// A 24-bit bottom-up BMP of the game folder as 640×480 pixels 0xRRGGBB, rows top-down.
Picture bmpPicture(const std::string& path) {
  std::vector<uint8_t> b = testing::Harness::readFile(path);
  Picture p;
  if (b.size() < 54 + 640 * 480 * 3) return p;
  uint32_t data = static_cast<uint32_t>(b[10]) | static_cast<uint32_t>(b[11]) << 8 | static_cast<uint32_t>(b[12]) << 16 | static_cast<uint32_t>(b[13]) << 24;
  p.pixels.resize(640 * 480);
  for (int y = 0; y < 480; ++y) {
    const uint8_t* row = b.data() + data + static_cast<size_t>(479 - y) * 640 * 3;
    for (int x = 0; x < 640; ++x) p.pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint32_t>(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
  }
  return p;
}

// The folder is made by the kit, as a game maker makes it.
class NewGameTest : public GameTest {
 protected:
  void makeGame() override {
    Process maker({TAVRIN_E2E_SCRIPT_TOOL, "new", folder.path(), "--title", "ゆうやけ"},
                  desktop.environment(), folder.path());
    ASSERT_EQ(maker.wait(120000), 0) << maker.output();
  }
};

TEST_F(NewGameTest, TheTitleShowsTheGamesPictureAndANewGameTypesItsFirstMessage) {
  Image brightest;
  startProgram(&brightest);
  EXPECT_GT(pictureOf(brightest).brightness(), picture().brightness() + 40) << "no fade from white was seen";
  Picture shown = picture();
  keep(shown, "new-game-title");
  // Above the items the window shows the title picture the kit drew, pixel for pixel.
  Picture title = bmpPicture(folder.path() + "/Dat/Img/Title.bmp");
  ASSERT_FALSE(title.pixels.empty());
  EXPECT_EQ(shown.differences(title, 0, 0, 640, 230), 0);
  EXPECT_GT(shown.differences(title, 220, 240, 420, 280), 500) << "no start item over the picture";

  clickAt(300, 260);  // start
  // The first message types out in white over the morning the first scene fades in to.
  Picture morning = bmpPicture(folder.path() + "/Dat/Img/bg_morning.bmp");
  ASSERT_TRUE(waitFor([&] {
    Picture now = picture();
    return now.differences(morning, 0, 0, 640, 300) == 0 && textPixels(now) > 500;
  }, 20000)) << "the first message did not appear over the morning";
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000)) << "the message was not shown whole";
  Picture typed = picture();
  keep(typed, "new-game-first-message");
  EXPECT_GT(textPixels(typed), 2000);
  program.reset();
}

// White pixels of one line of the text window (0 to 3): whether the message has that line.
int linePixels(const Picture& p, int line) {
  int n = 0;
  for (int y = 356 + 27 * line; y < 380 + 27 * line; ++y)
    for (int x = 13; x < 620; ++x) n += p.at(x, y) == 0xFFFFFF;
  return n;
}

// The game maker's way in: the third message of the first script, without the title, in the
// scene the commands before it make; then, watched, an edited and rebuilt source shows at once.
TEST_F(NewGameTest, StartedAtAMessageItShowsItsSceneAndAnEditedSourceReloadsThere) {
  command = {TAVRIN_E2E_PROGRAM, "--script", "0", "--message", "2", "--watch", folder.path()};
  startProgram();
  // Message 2 is the only one of three lines, over the morning with the smiling guide before it.
  Picture morning = bmpPicture(folder.path() + "/Dat/Img/bg_morning.bmp");
  ASSERT_FALSE(morning.pixels.empty());
  Picture shown;
  ASSERT_TRUE(waitFor([&] {
    shown = picture();
    return linePixels(shown, 2) > 300 && linePixels(shown, 3) == 0;
  }, 20000)) << "message 2 did not appear";
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000)) << "message 2 was not shown whole";
  shown = picture();
  keep(shown, "start-at-message-2");
  EXPECT_EQ(shown.differences(morning, 0, 0, 60, 340), 0) << "not the morning";
  EXPECT_GT(shown.differences(morning, 200, 40, 440, 340), 20000) << "no guide";
  EXPECT_GT(linePixels(shown, 2), 300);

  // A fourth line for that message, built as the maker builds.
  const std::string sourcePath = folder.path() + "/src/000.tvs";
  std::vector<uint8_t> bytes = testing::Harness::readFile(sourcePath);
  std::string source(bytes.begin(), bytes.end());
  const std::string after = "すぐに遊べます」\n";
  size_t at = source.find(after);
  ASSERT_NE(at, std::string::npos);
  source.insert(at + after.size(), "　　　ここを書きかえました。\n");
  testing::Harness::writeFile(sourcePath, std::vector<uint8_t>(source.begin(), source.end()));
  Process build({TAVRIN_E2E_SCRIPT_TOOL, "build", folder.path()}, desktop.environment(),
                folder.path());
  ASSERT_EQ(build.wait(60000), 0) << build.output();
  Picture reloaded;
  ASSERT_TRUE(waitFor([&] {
    reloaded = picture();
    return linePixels(reloaded, 3) > 300;
  }, 10000)) << "the edited message did not appear";
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000))
      << "the edited message was not shown whole";
  reloaded = picture();
  keep(reloaded, "watch-reloaded-message-2");
  EXPECT_EQ(reloaded.differences(shown, 0, 0, 640, 340), 0) << "not the same scene";
  EXPECT_GT(linePixels(reloaded, 3), 300);
  program.reset();
}

// The package as a player installs it (unpacked into a scratch root here, so the test machine
// is left as it was), started from another folder on a game folder that has no Sav/: the quick
// save and the system file land in the player's data folder, and nothing in the game folder.
TEST_F(GameTest, ThePackagesProgramPlaysAGameFolderItIsGivenAndSavesInTheDataFolder) {
  if (std::string(TAVRIN_E2E_PACKAGE).empty()) GTEST_SKIP() << "no package given";
  testing::TempFolder scratch;
  const std::string root = scratch.path() + "/root", home = scratch.path() + "/home",
                    elsewhere = scratch.path() + "/elsewhere", game = scratch.path() + "/demo-game",
                    data = home + "/.local/share/tavrin";
  for (const std::string& f : {root, home, elsewhere}) std::filesystem::create_directories(f);
  desktop.run({"dpkg-deb", "-x", TAVRIN_E2E_PACKAGE, root});
  ASSERT_TRUE(std::filesystem::exists(root + "/usr/games/tavrin")) << "the package has no runtime";
  copyDemo(game);
  std::filesystem::remove_all(game + "/Sav");

  command = {root + "/usr/games/tavrin", game};
  environment = {"HOME=" + home, "XDG_DATA_HOME="};  // unset: the default under HOME
  workingDirectory = elsewhere;
  gameFolder = game;
  startProgram();
  ASSERT_TRUE(waitFor([&] { return titleIn(picture()); }, 30000)) << "the title did not fade in";
  clickAt(300, 260);  // start
  ASSERT_TRUE(waitFor([&] {
    int text = textPixels(picture());
    return text > 0 && text < 20000;  // (not the title's fade to white)
  }, 20000)) << "no message appeared";
  // One folder for this game, named after it, holding the quick save. A key the window takes
  // while its focus is still settling on a loaded machine is lost: F5 comes again each second
  // until the save is there (a second save only writes the same slot again).
  std::string saves;
  int polls = 0;
  ASSERT_TRUE(waitFor([&] {
    if (polls++ % 20 == 0) desktop.key("F5");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data, error))
      if (std::filesystem::exists(entry.path() / "00.sav")) saves = entry.path().string();
    return !saves.empty();
  }, 20000)) << "no quick save under " << data << "\n" << program->output();
  EXPECT_NE(std::filesystem::path(saves).filename().string().find("demo-game"), std::string::npos)
      << saves;

  desktop.key("alt+F4");
  ASSERT_TRUE(dialog()) << "no close question";
  desktop.key("Return");  // はい: save the system file and end
  EXPECT_EQ(program->wait(20000), 0);
  EXPECT_TRUE(std::filesystem::exists(saves + "/System.sav"));
  EXPECT_FALSE(std::filesystem::exists(game + "/Sav"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// The player's own tools and runs that do not end at the close question: the clipboard as other
// programs read it, the autosave offered after the program was killed inside a game (and not
// after a quit), an end asked by a signal, and saves past the file-size limit.
class PlayerToolsTest : public GameTest {
 protected:
  static constexpr char kFirstMessage[] = "ユキ「ハルくーん！　おはよー！」";

  PlayerToolsTest() { command = {TAVRIN_E2E_PROGRAM, "-vv"}; }

  // The program once more in the same folder: its system file is there, so it asks nothing first.
  void startAgain() {
    program = std::make_unique<Process>(command, desktop.environment(environment), folder.path());
    ASSERT_TRUE(findWindow(20000)) << program->output();
  }
  void untilAMessageShows() {
    ASSERT_TRUE(waitFor([&] { return messageShows(); }, 20000)) << "no message appeared";
  }
  // What another program pastes: the X clipboard, read with xclip.
  std::string clipboard() { return desktop.run({"xclip", "-o", "-selection", "clipboard"}); }
  // C, until the clipboard holds a text that passes the test (kept in `pasted`). C comes again
  // every second or so: a key the window takes while its focus is still settling on a loaded
  // machine is lost, and one more copy changes nothing.
  bool copy(std::string& pasted, const std::function<bool(const std::string&)>& wanted) {
    int polls = 0;
    return waitFor(
        [&] {
          if (polls++ % 20 == 0) desktop.key("c");
          pasted = clipboard();
          return wanted(pasted);
        },
        20000);
  }
  bool exists(const std::string& file) {
    return std::filesystem::exists(folder.path() + "/" + file);
  }
};

TEST_F(PlayerToolsTest, CPutsTheMessageOnTheXClipboardInUtf8) {
  if (!commandOnPath("xclip")) GTEST_SKIP() << "no xclip on this machine to read the clipboard";
  startProgram();
  newGameToTheFirstMessage();
  std::string pasted;
  ASSERT_TRUE(copy(pasted, [](const std::string& text) { return text == kFirstMessage; })) << pasted;
  program.reset();
}

TEST_F(PlayerToolsTest, AKilledRunIsOfferedItsAutosaveAtTheNextStartAndAQuitOneIsNot) {
  if (!commandOnPath("xclip")) GTEST_SKIP() << "no xclip on this machine to read the clipboard";
  startProgram();
  newGameToTheFirstMessage();
  // Back to the title: the autosave holds the message shown, and no game runs.
  std::string shown;
  ASSERT_TRUE(copy(shown, [](const std::string& text) { return !text.empty(); }));
  desktop.key("F6");
  ASSERT_TRUE(dialog()) << "no return-to-title question";
  desktop.key("Return");
  ASSERT_TRUE(waitFor([&] { return exists("Sav/auto.sav") && !exists("Sav/auto.run"); }, 10000));
  // A new game, and the program killed in it.
  newGameToTheFirstMessage();
  ASSERT_TRUE(waitFor([&] { return exists("Sav/auto.run"); }, 10000));
  program.reset();  // SIGKILL
  ASSERT_TRUE(exists("Sav/auto.run"));
  const auto leftBehind = testing::folderContents(folder.path() + "/Sav");

  // The question comes before the title fades in: the window is still white around the box, and
  // no item of the title is there to be clicked. Until it is answered the last run's files stay
  // as they are: through a crash while it is asked, and through a box closed without an answer,
  // after which the title comes as it always does.
  startAgain();
  ASSERT_TRUE(dialog()) << "no offer to resume";
  Picture asked = picture();
  keep(asked, "resume-offer");
  EXPECT_EQ(asked.at(320, 100), 0xFFFFFFu);
  EXPECT_EQ(asked.at(300, 380), 0xFFFFFFu);  // where the quit and home page items will be
  program.reset();
  EXPECT_EQ(testing::folderContents(folder.path() + "/Sav"), leftBehind) << "changed by a crash";
  startAgain();
  ASSERT_TRUE(dialog()) << "no offer to resume";
  desktop.key("Escape");
  const Picture title = bmpPicture(folder.path() + "/Dat/Img/Title.bmp");
  ASSERT_TRUE(waitFor([&] { return picture().differences(title, 0, 0, 640, 230) == 0; }, 30000))
      << "the title did not fade in";
  EXPECT_FALSE(dialog(0));
  program.reset();
  EXPECT_EQ(testing::folderContents(folder.path() + "/Sav"), leftBehind)
      << "changed by a closed box";

  startAgain();
  ASSERT_TRUE(dialog()) << "no offer to resume";
  desktop.key("Return");  // はい
  untilAMessageShows();
  keep(picture(), "resumed");
  std::string pasted;
  auto theShownOne = [&](const std::string& text) { return text == shown; };
  EXPECT_TRUE(copy(pasted, theShownOne)) << pasted;

  // Quit as a player does; the next start offers nothing.
  desktop.key("alt+F4");
  ASSERT_TRUE(dialog()) << "no close question";
  desktop.key("Return");
  EXPECT_EQ(program->wait(20000), 0);
  EXPECT_FALSE(exists("Sav/auto.run"));
  EXPECT_TRUE(exists("Sav/auto.sav"));
  startAgain();
  // The offer would come once the title has faded in.
  ASSERT_TRUE(waitFor([&] { return titleIn(picture()); }, 30000)) << "the title did not fade in";
  EXPECT_FALSE(dialog(3000)) << "an offer after a quit";
  program.reset();

  // --continue carries on from the autosave without asking.
  command.push_back("--continue");
  startAgain();
  untilAMessageShows();
  EXPECT_FALSE(dialog(500));
  EXPECT_TRUE(copy(pasted, theShownOne)) << pasted;
  program.reset();
}

// Asked to end by the session, a terminal or `kill` (SIGTERM here) while the option screen is open
// over a game: the program ends as the close question's yes does, without a box to answer. The
// system file holds the first message's read mark, the autosave is there, and the run counts as
// quit.
TEST_F(PlayerToolsTest, SigtermInAGameSavesTheSystemFileAndTheAutosaveAndEndsWithoutABox) {
  startProgram();
  newGameToTheFirstMessage();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000)) << "the message was not shown whole";
  Picture first = picture();
  clickAt(320, 200);  // the first message is read now, in memory
  ASSERT_TRUE(waitFor([&] { return textDifferences(picture(), first) > 200; }, 10000))
      << "the game did not go on";
  ASSERT_TRUE(waitFor([&] { return exists("Sav/auto.run"); }, 10000));
  ASSERT_FALSE(exists("Sav/System.sav"));
  ASSERT_FALSE(exists("Sav/auto.sav"));
  Picture game = picture();
  desktop.key("F8");
  ASSERT_TRUE(waitFor([&] { return picture().differences(game, 0, 0, 640, 480) > 100000; }, 10000))
      << "no option screen";

  program->sendSignal(SIGTERM);
  EXPECT_EQ(program->wait(20000), 0) << "it did not end by itself";
  std::vector<uint8_t> system = testing::Harness::readFile(folder.path() + "/Sav/System.sav");
  ASSERT_EQ(system.size(), 32796u);
  EXPECT_EQ(system[4] & 1, 1) << "the first message is not marked read";
  EXPECT_TRUE(exists("Sav/auto.sav"));
  EXPECT_FALSE(exists("Sav/auto.run"));
  EXPECT_TRUE(testing::newFilesIn(folder.path() + "/Sav").empty());
}

// What the game is doing when its end is asked from outside, and whether a signal asks it or
// another program destroys the main window.
struct EndFromOutside {
  const char* name;
  enum Doing { Reading, Box, MenuPopup, Movie, StuckSound } doing;
  bool windowDestroyed;
};

class EndFromOutsideTest : public PlayerToolsTest,
                           public ::testing::WithParamInterface<EndFromOutside> {
 protected:
  // The main window's X id.
  std::string mainWindowId() {
    for (const auto& id : desktop.windows(kTitle)) {
      Geometry g = desktop.geometry(id);
      if (g.width == 640 && g.height == 480 + kBar) return id;
    }
    return "";
  }
};

// SIGTERM, or the main window destroyed by another program, ends the game from whatever it does
// as the close question's yes would, asking nothing: the system file with the first message read,
// the autosave, the running mark taken away, exit code 0. So it does where a sound device that
// takes no more sound would hold up its end for ever.
TEST_P(EndFromOutsideTest, WritesItsFilesAndEnds) {
  const EndFromOutside& c = GetParam();
  std::unique_ptr<Process> listener;
  if (c.doing == EndFromOutside::StuckSound) {
    // SDL's file driver writing into a pipe whose reader never reads: the device takes sound
    // until the pipe is full, and then nothing.
    ASSERT_EQ(::mkfifo((folder.path() + "/sound").c_str(), 0600), 0);
    listener = std::make_unique<Process>(
        std::vector<std::string>{"sh", "-c", "exec sleep 600 < sound"}, desktop.environment(),
        folder.path(), false);
    environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + folder.path() + "/sound"};
  }
  // The message before the opening movie.
  if (c.doing == EndFromOutside::Movie)
    command.insert(command.end(), {"--script", "0", "--message", "27"});
  startProgram();
  if (HasFatalFailure()) return;
  if (c.doing == EndFromOutside::Movie) {
    // A click while the message types shows it whole; the one after goes on to the movie.
    ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000))
        << "the message was not shown whole";
    bool playing = false;
    for (int attempt = 0; attempt < 4 && !playing; ++attempt) {
      clickAt(320, 200);
      playing = waitFor([&] { return logSays("loaded the movie player"); }, 5000);
    }
    ASSERT_TRUE(playing) << "no movie";
  } else {
    newGameToTheFirstMessage();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000))
        << "the message was not shown whole";
    Picture first = picture();
    clickAt(320, 200);  // the first message is read now, in memory
    ASSERT_TRUE(waitFor([&] { return textDifferences(picture(), first) > 200; }, 10000))
        << "the game did not go on";
  }
  ASSERT_TRUE(waitFor([&] { return exists("Sav/auto.run"); }, 10000));
  ASSERT_FALSE(exists("Sav/auto.sav"));
  const std::string id = mainWindowId();
  ASSERT_FALSE(id.empty());
  if (c.doing == EndFromOutside::Box) {
    desktop.key("F6");
    ASSERT_TRUE(dialog()) << "no return-to-title question";
  }
  if (c.doing == EndFromOutside::MenuPopup) {
    desktop.key("alt+f");
    ASSERT_TRUE(waitFor(
        [&] {
          Picture p = picture();
          return std::count(p.pixels.begin(), p.pixels.end(), 0xF2F2F2u) > 5000;
        },
        10000))
        << "no popup";
  }

  if (c.windowDestroyed)
    desktop.run({"xdotool", "windowclose", id});
  else
    program->sendSignal(SIGTERM);
  EXPECT_EQ(program->wait(20000), 0) << "it did not end by itself";
  std::vector<uint8_t> system = testing::Harness::readFile(folder.path() + "/Sav/System.sav");
  ASSERT_EQ(system.size(), 32796u);
  if (c.doing != EndFromOutside::Movie) {
    EXPECT_EQ(system[4] & 1, 1) << "the first message is not marked read";
  }
  EXPECT_TRUE(exists("Sav/auto.sav"));
  EXPECT_FALSE(exists("Sav/auto.run"));
  EXPECT_TRUE(testing::newFilesIn(folder.path() + "/Sav").empty());
  if (c.doing == EndFromOutside::StuckSound) {
    EXPECT_TRUE(logSays("tidying up did not end in time")) << program->errors();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndFromOutsideTest,
    ::testing::Values(EndFromOutside{"SigtermWithABoxOpen", EndFromOutside::Box, false},
                      EndFromOutside{"SigtermWithAMenuPopupOpen", EndFromOutside::MenuPopup, false},
                      EndFromOutside{"SigtermDuringAMovie", EndFromOutside::Movie, false},
                      EndFromOutside{"SigtermWithTheSoundDeviceStuck", EndFromOutside::StuckSound,
                                     false},
                      EndFromOutside{"WindowDestroyed", EndFromOutside::Reading, true},
                      EndFromOutside{"WindowDestroyedWithABoxOpen", EndFromOutside::Box, true}),
    [](const ::testing::TestParamInfo<EndFromOutside>& info) { return info.param.name; });

// A write past the file-size limit (`ulimit -f`, set here with prlimit) fails as a full disk does:
// the quick save's box tells it, the program goes on, the old quick save stays whole and nothing
// is left beside it.
TEST_F(PlayerToolsTest, AQuickSavePastTheFileSizeLimitFailsWithItsBoxAndKeepsTheOldSave) {
  const std::vector<uint8_t> old(90000, 0x5A);
  testing::Harness::writeFile(folder.path() + "/Sav/00.sav", old);
  // The system file (32796 bytes) fits under the limit; a saved game with its thumbnail does not.
  command = {"prlimit", "--fsize=49152", TAVRIN_E2E_PROGRAM, "-vv"};
  startProgram();
  newGameToTheFirstMessage();
  if (HasFatalFailure()) return;
  desktop.key("F5");
  ASSERT_TRUE(dialog()) << "no box for the failed save\n" << program->errors();
  keep(picture(), "quick-save-past-the-limit");
  EXPECT_TRUE(program->running());
  EXPECT_EQ(testing::Harness::readFile(folder.path() + "/Sav/00.sav"), old);
  EXPECT_TRUE(testing::newFilesIn(folder.path() + "/Sav").empty());
  EXPECT_TRUE(logSays("File too large")) << program->errors();
  desktop.key("Return");
  EXPECT_TRUE(waitFor([&] { return !dialog(0); }, 10000)) << "the box stays";
  EXPECT_TRUE(program->running());
  program.reset();
}

// --text-out into a named pipe: nobody reads it at first (the game goes on, one warning), then a
// reader gets each new message as a line, then the reader goes away and the game still goes on.
TEST_F(PlayerToolsTest, TextOutIntoANamedPipeWithAndWithoutAReader) {
  if (!commandOnPath("xclip")) GTEST_SKIP() << "no xclip on this machine to read the clipboard";
  const std::string pipe = folder.path() + "/messages", log = folder.path() + "/run.log";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  command = {TAVRIN_E2E_PROGRAM, "-vv", "--text-out", pipe, "--log", log};
  auto warnings = [&] {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (size_t at = text.find("--text-out"); at != std::string::npos;
         at = text.find("--text-out", at + 1))
      ++n;
    return n;
  };
  startProgram();
  newGameToTheFirstMessage();
  auto advance = [&] {
    Picture before = picture();
    clickAt(320, 200);
    ASSERT_TRUE(
        waitFor([&] { return picture().differences(before, 0, 324, 640, 480) > 200; }, 10000))
        << "the game did not go on";
    ASSERT_TRUE(waitFor([&] { return messageWhole(); }, 30000))
        << "the message was not shown whole";
  };
  advance();
  ASSERT_TRUE(program->running());
  EXPECT_EQ(warnings(), 1);  // two messages lost, told once

  int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  advance();
  std::string line;
  waitFor(
      [&] {
        char buffer[512];
        ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) line.append(buffer, static_cast<size_t>(n));
        return !line.empty() && line.back() == '\n';
      },
      5000);
  std::string pasted;
  copy(pasted, [](const std::string& text) { return !text.empty(); });
  EXPECT_EQ(line, pasted + "\n");  // the message shown, as one line
  EXPECT_NE(pasted, kFirstMessage);

  ::close(reader);
  advance();
  EXPECT_TRUE(program->running());  // no signal ended it
  EXPECT_EQ(warnings(), 2);         // the new stretch of lost messages, told once more
  program.reset();
}


// The game as players get it from `tavrin-script dist`, for the demo and for a game `new` made:
// made, unpacked or installed, started, its title seen, a click into the first message and a
// quick save written into the player's data folder, the game's own folder left as it came.
class DistributionTest : public GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void makeGame() override {
    if (GetParam() == "demo") return GameTest::makeGame();
    Process maker({TAVRIN_E2E_SCRIPT_TOOL, "new", folder.path(), "--title", "ゆうやけ"},
                  desktop.environment(), folder.path());
    ASSERT_EQ(maker.wait(120000), 0) << maker.output();
  }

  // `dist` on the game folder into the scratch folder: the path it printed last.
  std::string dist(const std::string& format, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {TAVRIN_E2E_SCRIPT_TOOL, "dist", folder.path(), "--format",
                                     format, "--out", scratch.path()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    Process made(argv, desktop.environment(), folder.path());
    EXPECT_EQ(made.wait(170000), 0) << made.output();
    std::string last;
    std::istringstream lines(made.output());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) last = line;
    EXPECT_TRUE(std::filesystem::is_regular_file(last)) << made.output();
    return last;
  }
  // A line of the game's game.ini.
  std::string metadata(const std::string& key) {
    std::ifstream in(folder.path() + "/game.ini");
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(key + " = ")) return line.substr(key.size() + 3);
    return "";
  }

  // From the title into the first message, then F5 until the quick save is in a folder of
  // `data` named after the game; then the window's close question answered yes.
  void playToAQuickSave(const std::string& data) {
    startProgram();
    newGameToTheFirstMessage();
    if (HasFatalFailure()) return;
    std::string saves;
    int polls = 0;
    ASSERT_TRUE(waitFor([&] {
      if (polls++ % 20 == 0) desktop.key("F5");
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(data, error))
        if (std::filesystem::exists(entry.path() / "00.sav")) saves = entry.path().string();
      return !saves.empty();
    }, 20000)) << "no quick save under " << data << "\n" << program->output();
    EXPECT_TRUE(std::filesystem::path(saves).filename().string().starts_with(metadata("id") + "-"))
        << saves;
    desktop.key("alt+F4");
    ASSERT_TRUE(dialog()) << "no close question";
    desktop.key("Return");  // はい
    EXPECT_EQ(program->wait(20000), 0) << program->output();
    EXPECT_TRUE(std::filesystem::exists(saves + "/System.sav"));
    EXPECT_FALSE(std::filesystem::exists(gameFolder + "/Sav"));
  }

  testing::TempFolder scratch;
};

// The archive unpacked by a player into a folder whose name has a space, on the bare desktop
// scripts/desktop-root makes (a Debian minbase with an X server, GL, ALSA and PulseAudio), and
// started from its top with nothing installed; on this machine itself when there is no such
// root to try it on.
TEST_P(DistributionTest, TheArchiveUnpackedOnABareDesktopPlaysAndSavesInTheDataFolder) {
  // The runtime it brings: the package's, as players would get it, or else this build's.
  std::string runtime = TAVRIN_E2E_PROGRAM;
  if (!std::string(TAVRIN_E2E_PACKAGE).empty()) {
    desktop.run({"dpkg-deb", "-x", TAVRIN_E2E_PACKAGE, scratch.path() + "/package"});
    runtime = scratch.path() + "/package/usr/games/tavrin";
  }
  const std::string archive = dist("tar", {"--runtime", runtime});
  ASSERT_FALSE(HasFailure());
  const std::string top = metadata("id") + "-" + metadata("version");
  EXPECT_EQ(std::filesystem::path(archive).filename().string(), top + "-linux-x86_64.tar.gz");
  const std::string desktopRoot = TAVRIN_E2E_DESKTOP_ROOT;
  const bool bare = !desktopRoot.empty() && ::geteuid() == 0;
  std::string root, home = "/home/player";
  if (bare) {
    root = scratch.path() + "/root";
    std::filesystem::create_directories(root);
    desktop.run({"tar", "-xf", desktopRoot, "-C", root});
    ASSERT_TRUE(std::filesystem::exists(root + home)) << "no player in " << desktopRoot;
    std::filesystem::copy_file(archive, root + home + "/game.tar.gz");
    ASSERT_EQ(::chown((root + home + "/game.tar.gz").c_str(), 1000, 1000), 0);
    Process unpack({"chroot", "--userspec=1000:1000", root, "/usr/bin/env", "-i", "HOME=" + home,
                    "PATH=/usr/bin:/bin", "sh", "-c",
                    "mkdir -p \"$HOME/My Games\" && tar -xzf \"$HOME/game.tar.gz\" -C \"$HOME/My Games\""},
                   {}, "/");
    ASSERT_EQ(unpack.wait(120000), 0) << unpack.output();
    // /proc is mounted for the game in a namespace of its own, which goes with it.
    command = {"unshare", "--mount", "--pid", "--fork", "--kill-child", "--mount-proc=" + root + "/proc",
               "chroot", "--userspec=1000:1000", root, "/usr/bin/env", "-i", "HOME=" + home,
               "DISPLAY=" + desktop.display(), "PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0",
               home + "/My Games/" + top + "/" + metadata("id"), "-vv"};
  } else {
    home = scratch.path() + "/home";
    std::filesystem::create_directories(home + "/My Games");
    desktop.run({"tar", "-xzf", archive, "-C", home + "/My Games"});
    command = {home + "/My Games/" + top + "/" + metadata("id"), "-vv"};
    environment = {"HOME=" + home, "XDG_DATA_HOME="};
  }
  const std::string unpacked = root + home + "/My Games/" + top;
  // One folder at the top, holding the launcher, the game and the runtime's licence.
  std::vector<std::string> tops;
  for (const auto& entry : std::filesystem::directory_iterator(root + home + "/My Games"))
    tops.push_back(entry.path().filename().string());
  EXPECT_EQ(tops, std::vector<std::string>{top});
  EXPECT_TRUE(std::filesystem::exists(unpacked + "/licenses/tavrin/LICENSE"));
  EXPECT_FALSE(std::filesystem::exists(unpacked + "/game/" + metadata("id") + "/src"));
  gameFolder = unpacked + "/game/" + metadata("id");
  workingDirectory = scratch.path();
  playToAQuickSave(root + home + "/.local/share/tavrin");
  if (!bare) GTEST_SKIP() << "played on this machine: no bare desktop root was given (scripts/desktop-root) or not root";
}

// The package installed with apt beside the runtime's package, started from its launcher: the
// game folder is read-only, so the saves go to the player's data folder. The two packages are
// removed again at the end; a machine that has either installed already is left alone.
TEST_P(DistributionTest, ThePackageInstalledWithAptBesideTheRuntimesPlaysFromItsLauncher) {
  if (std::string(TAVRIN_E2E_PACKAGE).empty()) GTEST_SKIP() << "no runtime package given";
  if (::geteuid() != 0) GTEST_SKIP() << "installing packages needs root";
  const std::string id = metadata("id");
  for (const std::string& package : {std::string("tavrin"), id})
    if (desktop.run({"dpkg-query", "-W", "-f=${Status}", package}).find(" installed") != std::string::npos)
      GTEST_SKIP() << package << " is installed on this machine; the test installs and removes it";
  const std::string deb = dist("deb");
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(std::filesystem::path(deb).filename().string(), id + "_" + metadata("version") + "_all.deb");
  struct Installed {
    std::string id;
    ~Installed() {
      Process purge({"apt-get", "purge", "-y", "-qq", "-o", "DPkg::Lock::Timeout=300", "tavrin", id},
                    {}, "/", false);
      purge.wait(170000);
    }
  } installed{id};
  Process install({"apt-get", "install", "-y", "-qq", "--no-install-recommends", "-o",
                   "DPkg::Lock::Timeout=300", TAVRIN_E2E_PACKAGE, deb},
                  {"DEBIAN_FRONTEND=noninteractive"}, "/");
  ASSERT_EQ(install.wait(170000), 0) << install.output();
  ASSERT_TRUE(std::filesystem::exists("/usr/games/" + id));
  // The menus know it by its title, with its icon.
  bool entry = false;
  for (const auto& file : std::filesystem::directory_iterator("/usr/share/applications")) {
    std::ifstream in(file.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry = entry || (text.find("Exec=" + id + "\n") != std::string::npos &&
                      text.find("Name=" + metadata("title") + "\n") != std::string::npos);
  }
  EXPECT_TRUE(entry) << "no desktop entry with the title";
  EXPECT_TRUE(std::filesystem::exists("/usr/share/icons/hicolor/256x256/apps/" + id + ".png"));

  const std::string home = scratch.path() + "/home", elsewhere = scratch.path() + "/elsewhere";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(elsewhere);
  command = {"/usr/games/" + id, "-vv"};
  environment = {"HOME=" + home, "XDG_DATA_HOME="};
  workingDirectory = elsewhere;
  gameFolder = "/usr/share/games/" + id;
  playToAQuickSave(home + "/.local/share/tavrin");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Games, DistributionTest, ::testing::Values("demo", "new"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tavrin::e2e
