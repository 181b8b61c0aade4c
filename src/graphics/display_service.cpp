// The display service: the back buffer to the window, window and full-screen modes, movies.
#include "graphics/display_service.h"

#include "app/application.h"
#include "graphics/surface.h"
#include "resources/menu_resource.h"
#include "platform/file_path.h"
#include "resources/texts.h"

namespace tavrin {

DisplayService::DisplayService() {
  screenRect = {0, 0, app->clientWidth, app->clientHeight};
  backBuffer = TaskList::add(new Surface(screenRect.right, screenRect.bottom),
                             text::kTaskBackBuffer, 0x1000, 0x1000, nullptr);
}

DisplayService::~DisplayService() {
  killTask(backBuffer);
  if (desktopMode && app && app->platform) app->platform->setFullScreen(false);
}

void DisplayService::paintWindow() {
  TaskList::runDraws();
  app->platform->present(backBuffer->bits, backBuffer->width, backBuffer->height);
}

void DisplayService::enterFullScreen() {
  Platform& p = *app->platform;
  if (!desktopMode) {
    desktopMode = std::make_unique<DisplayMode>();
    p.setFullScreen(true);
    modifyWindowStyle(false);
  }
  app->system.fullScreen = 1;
  p.checkMenuItem(menu_id::FullScreen, true);
  p.checkMenuItem(menu_id::Window, false);
}

void DisplayService::leaveFullScreen() {
  Platform& p = *app->platform;
  if (desktopMode) {
    desktopMode.reset();
    p.setFullScreen(false);
    modifyWindowStyle(true);
    p.centreWindow();
  }
  app->system.fullScreen = 0;
  p.checkMenuItem(menu_id::Window, true);
  p.checkMenuItem(menu_id::FullScreen, false);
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

bool DisplayService::modifyWindowStyle(bool framed) {
  Platform& p = *app->platform;
  if (p.isMenuAttached() == framed) return false;
  p.setMenuAttached(framed);
  p.invalidate();
  return true;
}

void DisplayService::playMovie(const char* path) {
  closeMovie();
  movieWindow = app->platform->openMovie(resolvePath(path));
}

bool DisplayService::movieFinished() {
  if (!movieWindow) return true;
  int64_t position = 0, end = 0;
  if (!app->platform->moviePositions(position, end)) return true;
  return position == end;
}

void DisplayService::closeMovie() {
  if (!movieWindow) return;
  app->platform->closeMovie();
  movieWindow = false;
}

}  // namespace tavrin
