// The display service: back buffer, paint order, window and full-screen modes, suspend, movies.
#include "graphics/display_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu_resource.h"
#include "core/task.h"
#include "game/services.h"
#include "graphics/surface.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "support/harness.h"
#include "support/log_capture.h"
#include "support/outside_folder.h"

namespace tavrin {
namespace {

using testing::Harness;

DisplayService* addDisplay(Harness& h) { return startDisplayService(*h.application); }

bool checked(const Harness& h, int id) { return h.platform.menu().find(id)->checked; }

TEST(DisplayService, MakesTheBackBufferTaskOfTheClientSize) {
  Harness h;
  DisplayService* d = addDisplay(h);
  ASSERT_NE(d->backBuffer, nullptr);
  EXPECT_EQ(d->backBuffer->width, 640);
  EXPECT_EQ(d->backBuffer->height, 480);
  EXPECT_STREQ(d->backBuffer->name, text::kTaskBackBuffer);
  EXPECT_EQ(d->backBuffer->priority, 0x1000);
  EXPECT_EQ(d->backBuffer->drawPriority, 0x1000);
  EXPECT_EQ(d->screenRect.right, 640);
  EXPECT_EQ(d->screenRect.bottom, 480);
  EXPECT_TRUE(d->movieFinished());  // no movie was ever started

  // Killing the service takes the back buffer with it and clears the application's pointer.
  Surface* back = d->backBuffer;
  killTask(d);
  h.frame();
  EXPECT_EQ(h.application->display, nullptr);
  EXPECT_TRUE(back->killed());
  h.frame();
}

// Draws one pixel per paint in its own colour at (column, 0) and logs its turn.
class Painter : public Task {
 public:
  Painter(const Screen& screen, std::vector<int>& log, int id, int column)
      : screen_(screen), log_(log), id_(id), column_(column) {}
  void draw() override {
    log_.push_back(id_);
    if (enabled) screen_.backBuffer->at(column_, 0) = 0xFF000000u | static_cast<uint32_t>(id_);
  }
  bool enabled = true;

 private:
  const Screen& screen_;
  std::vector<int>& log_;
  int id_, column_;
};

TEST(DisplayService, PaintRunsTheDrawPassInOrderThenPresentsAndNeverClears) {
  Harness h;
  addDisplay(h);
  h.pump();
  std::vector<int> log;
  // Three painters on one pixel and one each on their own: the last in draw order wins.
  auto* late = TaskList::add(new Painter(*h.application->display, log, 0xD000, 0), "late", 0x3000,
                             0xD000, nullptr);
  TaskList::add(new Painter(*h.application->display, log, 0x3000, 0), "early", 0x3000, 0x3000,
                nullptr);
  auto* middle = TaskList::add(new Painter(*h.application->display, log, 0x8005, 0), "middle",
                               0x3000, 0x8005, nullptr);
  TaskList::add(new Painter(*h.application->display, log, 0x8000, 5), "own", 0x3000, 0x8000,
                nullptr);
  int presents = h.platform.presents;
  h.application->requestRepaint();
  h.pump();
  EXPECT_EQ(log, (std::vector<int>{0x3000, 0x8000, 0x8005, 0xD000}));
  EXPECT_EQ(h.platform.presents, presents + 1);
  EXPECT_EQ(h.platform.pixel(0, 0), 0xFF00D000u);
  EXPECT_EQ(h.platform.pixel(5, 0), 0xFF008000u);
  EXPECT_FALSE(h.platform.isInvalid());

  // What nobody draws keeps the previous paint's pixels.
  late->enabled = middle->enabled = false;
  h.application->requestRepaint();
  h.pump();
  EXPECT_EQ(h.platform.pixel(0, 0), 0xFF003000u);
  EXPECT_EQ(h.platform.pixel(5, 0), 0xFF008000u);
  EXPECT_EQ(h.platform.pixel(9, 9), 0u);
}

struct ModeState {
  bool platformFullScreen, menuAttached;
  uint8_t flag;
  bool fullScreenChecked, windowChecked, desktopMode;
};

void expectMode(const Harness& h, const DisplayService& d, const ModeState& m) {
  EXPECT_EQ(h.platform.isFullScreen(), m.platformFullScreen);
  EXPECT_EQ(h.platform.isMenuAttached(), m.menuAttached);
  EXPECT_EQ(h.application->system.fullScreen, m.flag);
  EXPECT_EQ(checked(h, menu_id::FullScreen), m.fullScreenChecked);
  EXPECT_EQ(checked(h, menu_id::Window), m.windowChecked);
  EXPECT_EQ(d.desktopMode != nullptr, m.desktopMode);
}

constexpr ModeState kWindowMode{false, true, 0, false, true, false};
constexpr ModeState kFullScreenMode{true, false, 1, true, false, true};

TEST(DisplayService, EnterAndLeaveSetTheModeTheFlagAndTheCheckMarks) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  d.enterFullScreen();
  expectMode(h, d, kFullScreenMode);
  EXPECT_EQ(h.platform.centred(), 0);

  // Again while full screen: only the flag and the check marks are set; the menu bar the input
  // service shows over the picture stays.
  h.platform.setMenuAttached(true);
  h.application->system.fullScreen = 0;
  h.platform.checkMenuItem(menu_id::Window, true);
  d.enterFullScreen();
  expectMode(h, d, {true, true, 1, true, false, true});

  d.leaveFullScreen();
  expectMode(h, d, kWindowMode);
  EXPECT_EQ(h.platform.centred(), 1);

  // Leaving while in window mode moves nothing.
  h.application->system.fullScreen = 1;
  d.leaveFullScreen();
  expectMode(h, d, kWindowMode);
  EXPECT_EQ(h.platform.centred(), 1);

  d.toggleFullScreen();
  expectMode(h, d, kFullScreenMode);
  d.toggleFullScreen();
  expectMode(h, d, kWindowMode);
  EXPECT_EQ(h.platform.centred(), 2);
}

TEST(DisplayService, AltEnterTwiceAndActivationThroughTheWindow) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  h.platform.queueSysKey(Key::Return);
  h.frame();
  expectMode(h, d, kFullScreenMode);

  // Alt+Tab away: the desktop comes back and the window is minimised; full screen stays set.
  h.platform.queueActivate(false);
  h.frame();
  EXPECT_FALSE(h.platform.isFullScreen());
  EXPECT_TRUE(h.platform.minimized());
  EXPECT_EQ(h.application->system.fullScreen, 1);
  EXPECT_NE(d.desktopMode, nullptr);
  h.platform.queueActivate(true);
  h.frame();
  EXPECT_FALSE(h.platform.minimized());
  expectMode(h, d, kFullScreenMode);

  h.platform.queueSysKey(Key::Return);
  h.frame();
  expectMode(h, d, kWindowMode);
  EXPECT_EQ(h.platform.centred(), 1);
}

TEST(DisplayService, SuspendAndResumeOnlyInFullScreen) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  d.suspendFullScreen();
  EXPECT_FALSE(h.platform.minimized());
  d.resumeFullScreen();
  expectMode(h, d, kWindowMode);

  d.enterFullScreen();
  h.platform.setMenuAttached(true);  // the bar was shown when the program lost activation
  d.suspendFullScreen();
  EXPECT_TRUE(h.platform.minimized());
  EXPECT_FALSE(h.platform.isFullScreen());
  d.resumeFullScreen();
  EXPECT_FALSE(h.platform.minimized());
  expectMode(h, d, kFullScreenMode);  // the menu is detached again
}

TEST(DisplayService, ModifyWindowStyleReportsWhetherAnythingChanged) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  h.pump();
  EXPECT_FALSE(d.modifyWindowStyle(true));  // created framed with its menu
  EXPECT_FALSE(h.platform.isInvalid());
  EXPECT_TRUE(d.modifyWindowStyle(false));
  EXPECT_FALSE(d.framed);
  EXPECT_FALSE(h.platform.isMenuAttached());
  EXPECT_TRUE(h.platform.isInvalid());
  EXPECT_FALSE(d.modifyWindowStyle(false));
  h.platform.setMenuAttached(true);
  EXPECT_TRUE(d.modifyWindowStyle(false));
  EXPECT_TRUE(d.modifyWindowStyle(true));
  EXPECT_TRUE(d.framed);
  EXPECT_TRUE(h.platform.isMenuAttached());
}

TEST(DisplayService, TheFlagFollowsEveryChangeIntoTheSystemFile) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  d.enterFullScreen();
  h.application->saveSystemData();
  EXPECT_EQ(Harness::readFile("Sav/System.sav").at(0), 1);
  d.leaveFullScreen();
  h.application->saveSystemData();
  EXPECT_EQ(Harness::readFile("Sav/System.sav").at(0), 0);
}

TEST(DisplayService, MoviesPlayToTheirEndAndClose) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  h.platform.movieFrames = 3;
  Harness::writeFile("Dat/Mov/" + std::string("オープニング.mpg"), {1, 2, 3});
  std::string path = utf8ToSjis("dat\\mov\\オープニング.MPG");

  d.playMovie(path.c_str());
  EXPECT_TRUE(d.movieWindow);
  EXPECT_TRUE(h.platform.movieOpen());
  EXPECT_EQ(h.platform.moviePath, "Dat/Mov/オープニング.mpg");
  EXPECT_FALSE(d.movieFinished());
  EXPECT_FALSE(d.movieFinished());
  EXPECT_TRUE(d.movieFinished());
  EXPECT_TRUE(d.movieFinished());  // it stays at its end until closed
  EXPECT_TRUE(h.platform.movieOpen());

  // A second movie closes the first and starts from its beginning.
  d.playMovie(path.c_str());
  EXPECT_FALSE(d.movieFinished());

  h.pump();
  d.closeMovie();
  EXPECT_FALSE(d.movieWindow);
  EXPECT_FALSE(h.platform.movieOpen());
  EXPECT_TRUE(h.platform.isInvalid());  // the picture under it is painted again
  EXPECT_TRUE(d.movieFinished());
  d.closeMovie();

  // A file that does not open is no movie: waiting for it ends at once.
  d.playMovie(path.c_str());
  d.playMovie("Dat\\Mov\\none.mpg");
  EXPECT_FALSE(d.movieWindow);
  EXPECT_FALSE(h.platform.movieOpen());
  EXPECT_TRUE(d.movieFinished());
  d.playMovie(nullptr);
  EXPECT_TRUE(d.movieFinished());
}

TEST(DisplayService, AMovieOutsideTheGameFolderDoesNotOpenAndTheLogSaysWhy) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  testing::OutsideFolder outside;
  outside.writeFile("op.mpg", {1, 2, 3});
  testing::makeLink(outside.path() + "/op.mpg", "Mov/op.mpg");
  for (const std::string& path :
       {outside.path() + "/op.mpg", outside.fromGame() + "/op.mpg", std::string("Mov\\op.mpg")}) {
    SCOPED_TRACE(path);
    testing::LogCapture log;
    d.playMovie(path.c_str());
    EXPECT_FALSE(d.movieWindow);
    EXPECT_FALSE(h.platform.movieOpen());
    EXPECT_TRUE(d.movieFinished());
    EXPECT_TRUE(log.has({"movie " + path, "outside the game folder; treated as missing; not shown"}));
  }
  // The backend's own open holds to the folder too, whatever it is handed.
  EXPECT_FALSE(h.platform.openMovie(outside.path() + "/op.mpg"));
  EXPECT_FALSE(h.platform.openMovie("Mov/op.mpg"));
}

TEST(DisplayService, TeardownInFullScreenGivesTheDesktopBackAndClosesTheMovie) {
  Harness h;
  DisplayService& d = *addDisplay(h);
  Harness::writeFile("m.mpg", {0});
  d.playMovie("m.mpg");
  d.enterFullScreen();
  TaskList::destroyAll();
  EXPECT_FALSE(h.platform.isFullScreen());
  EXPECT_FALSE(h.platform.movieOpen());
  EXPECT_EQ(h.application->display, nullptr);
  TaskList::init();  // the harness tears down once more
}

}  // namespace
}  // namespace tavrin
