// The display service: the back buffer, painting, window and full-screen modes, and movies.
#pragma once

#include <memory>

#include "core/task.h"
#include "platform/rect.h"

namespace tavrin {

class Surface;

// Held exactly while the program is in full-screen mode. The desktop keeps its own mode (the
// platform scales the picture), so there is nothing of it to save and give back.
struct DisplayMode {};

class DisplayService : public Task {
 public:
  // Needs `app` with its platform; makes and registers the back buffer "バックバッファ".
  DisplayService();
  ~DisplayService() override;

  // The draw pass into the back buffer, then the back buffer to the window. Never cleared.
  void paintWindow();
  void enterFullScreen();
  void leaveFullScreen();
  void toggleFullScreen();
  // On loss and gain of activation; only while in full-screen mode.
  void suspendFullScreen();
  void resumeFullScreen();
  // A Shift-JIS path as the script gives it; any earlier movie is closed first.
  void playMovie(const char* path);
  // True with no movie (also when its file did not open) and once it has reached its end.
  bool movieFinished();
  void closeMovie();
  // The frame and the menu bar on (framed) or off; false when both already were so.
  bool modifyWindowStyle(bool framed);

  std::unique_ptr<DisplayMode> desktopMode;
  bool movieWindow = false;
  // The window's frame (caption and border); the main window is created framed.
  bool framed = true;
  Rect screenRect;
  Surface* backBuffer = nullptr;
};

}  // namespace tavrin
