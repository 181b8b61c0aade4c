// The display service: the back buffer to the window, window and full-screen modes, movies.
#include "graphics/display_service.h"

#include "core/application.h"
#include "core/log.h"
#include "graphics/surface.h"
#include "platform/file_path.h"
#include "platform/game_folder.h"
#include "resources/menu_resource.h"
#include "resources/texts.h"

namespace tavrin {

namespace {

void checkModeItems(WindowSeam& p, bool fullScreen) {
  p.checkMenuItem(menu_id::FullScreen, fullScreen);
  p.checkMenuItem(menu_id::Window, !fullScreen);
}

}  // namespace

DisplayService::DisplayService() {
  screenRect = {0, 0, app->clientWidth, app->clientHeight};
  backBuffer = TaskList::add(new Surface(screenRect.right, screenRect.bottom),
                             text::kTaskBackBuffer, priority::kSurface, nullptr);
}

DisplayService::~DisplayService() {
  killTask(backBuffer);
  if (app && app->platform) {
    if (movieWindow) app->platform->closeMovie();
    if (desktopMode) app->platform->setFullScreen(false);
  }
  if (app && app->display == this) app->display = nullptr;
}

void DisplayService::paintWindow() {
  TaskList::runDraws();
  if (backBuffer)
    app->platform->present(backBuffer->bits, backBuffer->width, backBuffer->height);
  else
    app->platform->validate();
}

void DisplayService::enterFullScreen() {
  Platform& p = *app->platform;
  if (!desktopMode) {
    desktopMode = std::make_unique<DisplayMode>();
    p.setFullScreen(true);
    modifyWindowStyle(false);
  }
  if (app->system.fullScreen != 1) app->fullScreenOnFile.reset();  // the player's own change
  app->system.fullScreen = 1;
  checkModeItems(p, true);
}

void DisplayService::leaveFullScreen() {
  Platform& p = *app->platform;
  if (desktopMode) {
    desktopMode.reset();
    p.setFullScreen(false);
    modifyWindowStyle(true);
    p.centreWindow();
  }
  if (app->system.fullScreen != 0) app->fullScreenOnFile.reset();
  app->system.fullScreen = 0;
  checkModeItems(p, false);
}

void DisplayService::toggleFullScreen() {
  if (desktopMode)
    leaveFullScreen();
  else
    enterFullScreen();
}

void DisplayService::suspendFullScreen() {
  if (!desktopMode) return;
  app->platform->setFullScreen(false);
  app->platform->minimizeWindow();
}

void DisplayService::resumeFullScreen() {
  if (!desktopMode) return;
  app->platform->restoreWindow();
  app->platform->setFullScreen(true);
  modifyWindowStyle(false);
}

bool DisplayService::modifyWindowStyle(bool frame) {
  Platform& p = *app->platform;
  // The input service may have shown the menu over the full-screen picture; it counts as a
  // change like the frame itself.
  if (framed == frame && p.isMenuAttached() == frame) return false;
  framed = frame;
  p.setMenuAttached(frame);
  p.invalidate();
  return true;
}

void DisplayService::playMovie(const char* path) {
  closeMovie();
  if (!path) return;
  // A movie outside the game folder is one that does not open; the player, for its part, opens
  // only a file inside it.
  movieWindow = !outsideGameFolder(path) && app->platform->openMovie(resolvePath(path));
  if (!movieWindow) logFileProblem("movie", path, "cannot be played", "not shown");
}

bool DisplayService::movieFinished() {
  if (!movieWindow) return true;
  int64_t position = 0, end = 0;
  // A movie whose positions cannot be had is over: nobody waits for it forever.
  if (!app->platform->moviePositions(position, end)) return true;
  return position == end;
}

void DisplayService::closeMovie() {
  if (!movieWindow) return;
  app->platform->closeMovie();
  movieWindow = false;
  // The picture under the movie shows again.
  app->platform->invalidate();
}

}  // namespace tavrin
