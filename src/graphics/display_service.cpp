// The display service: the back buffer to the window, window and full-screen modes, movies.
#include "graphics/display_service.h"

#include "core/log.h"
#include "core/menu_resource.h"
#include "graphics/surface.h"
#include "platform/file_path.h"
#include "platform/game_folder.h"
#include "platform/movie_seam.h"
#include "platform/window_seam.h"
#include "resources/texts.h"

namespace tavrin {

namespace {

void checkModeItems(WindowSeam& p, bool fullScreen) {
  p.checkMenuItem(menu_id::FullScreen, fullScreen);
  p.checkMenuItem(menu_id::Window, !fullScreen);
}

}  // namespace

DisplayService::DisplayService(const DisplayParts& parts)
    : window_(parts.window),
      movies_(parts.movies),
      fullScreen_(parts.fullScreen),
      fullScreenOnFile_(parts.fullScreenOnFile),
      registeredAs_(parts.registeredAs) {
  screenRect = {0, 0, parts.width, parts.height};
  rasteriser = &parts.text;
  backBuffer = TaskList::add(new Surface(screenRect.right, screenRect.bottom, this),
                             text::kTaskBackBuffer, priority::kSurface, nullptr);
}

DisplayService::~DisplayService() {
  // In the final teardown the back buffer has gone first; killTask then touches nothing.
  killTask(backBuffer);
  if (movieWindow) movies_.closeMovie();
  if (desktopMode) window_.setFullScreen(false);
  if (registeredAs_ && *registeredAs_ == this) *registeredAs_ = nullptr;
}

void DisplayService::paintWindow() {
  TaskList::runDraws();
  if (backBuffer)
    window_.present(backBuffer->bits, backBuffer->width, backBuffer->height);
  else
    window_.validate();
}

void DisplayService::enterFullScreen() {
  WindowSeam& p = window_;
  if (!desktopMode) {
    desktopMode = std::make_unique<DisplayMode>();
    p.setFullScreen(true);
    modifyWindowStyle(false);
  }
  if (fullScreen_ != 1 && fullScreenOnFile_) fullScreenOnFile_->reset();  // the player's change
  fullScreen_ = 1;
  checkModeItems(p, true);
}

void DisplayService::leaveFullScreen() {
  WindowSeam& p = window_;
  if (desktopMode) {
    desktopMode.reset();
    p.setFullScreen(false);
    modifyWindowStyle(true);
    p.centreWindow();
  }
  if (fullScreen_ != 0 && fullScreenOnFile_) fullScreenOnFile_->reset();
  fullScreen_ = 0;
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
  window_.setFullScreen(false);
  window_.minimizeWindow();
}

void DisplayService::resumeFullScreen() {
  if (!desktopMode) return;
  window_.restoreWindow();
  window_.setFullScreen(true);
  modifyWindowStyle(false);
}

bool DisplayService::modifyWindowStyle(bool frame) {
  WindowSeam& p = window_;
  // The input service may have shown the menu over the full-screen picture; it counts as a
  // change like the frame itself.
  if (framed == frame && p.isMenuAttached() == frame) return false;
  framed = frame;
  p.setMenuAttached(frame);
  p.invalidate();
  return true;
}

void DisplayService::enableMenuItem(int id, bool enabled) { window_.enableMenuItem(id, enabled); }

void DisplayService::playMovie(const char* path) {
  closeMovie();
  if (!path) return;
  // A movie outside the game folder is one that does not open; the player, for its part, opens
  // only a file inside it.
  movieWindow = !outsideGameFolder(path) && movies_.openMovie(resolvePath(path));
  if (!movieWindow) logFileProblem("movie", path, "cannot be played", "not shown");
}

bool DisplayService::movieFinished() {
  if (!movieWindow) return true;
  int64_t position = 0, end = 0;
  // A movie whose positions cannot be had is over: nobody waits for it forever.
  if (!movies_.moviePositions(position, end)) return true;
  return position == end;
}

void DisplayService::closeMovie() {
  if (!movieWindow) return;
  movies_.closeMovie();
  movieWindow = false;
  // The picture under the movie shows again.
  window_.invalidate();
}

}  // namespace tavrin
