// The display service: the back buffer, painting, window and full-screen modes, and movies.
#pragma once

#include <memory>

#include "app/task.h"
#include "graphics/rect.h"

namespace tavrin {

class Surface;

// What the screen was when full screen was entered; held exactly while in full-screen mode.
struct DisplayMode {
  int width = 0;
  int height = 0;
};

class DisplayService : public Task {
 public:
  DisplayService();
  ~DisplayService() override;

  void paintWindow();
  void enterFullScreen();
  void leaveFullScreen();
  void toggleFullScreen();
  void suspendFullScreen();
  void resumeFullScreen();
  void playMovie(const char* path);
  bool movieFinished();
  void closeMovie();
  // The frame and menu bar on (framed) or off; false when nothing changed.
  bool modifyWindowStyle(bool framed);

  std::unique_ptr<DisplayMode> desktopMode;
  bool movieWindow = false;
  Rect screenRect;
  Surface* backBuffer = nullptr;
};

}  // namespace tavrin
