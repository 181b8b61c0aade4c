// The display service: the back buffer, painting, window and full-screen modes, and movies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/task.h"
#include "graphics/screen.h"
#include "platform/rect.h"

namespace tavrin {

class Surface;
class TextRasteriser;
class WindowSeam;
class MovieSeam;

// Held exactly while the program is in full-screen mode. The desktop keeps its own mode (the
// platform scales the picture), so there is nothing of it to save and give back.
struct DisplayMode {};

class DisplayService;

// What the display service works with: the window and the movies it shows, the rasteriser its
// surfaces draw text with, the system data's full-screen field (which it keeps), and the client
// area. fullScreenOnFile, when given, is the mode the system file keeps while this run's mode is
// the command line's; the player's own change of mode clears it. registeredAs, when given, is
// the pointer that names the service elsewhere; it is cleared when the service goes.
struct DisplayParts {
  WindowSeam& window;
  MovieSeam& movies;
  TextRasteriser& text;
  uint8_t& fullScreen;
  std::optional<uint8_t>* fullScreenOnFile = nullptr;
  int width = 0;
  int height = 0;
  DisplayService** registeredAs = nullptr;
};

// The screen of every surface made on it: backBuffer and screenRect are its fields.
class DisplayService : public Task, public Screen {
 public:
  // Makes and registers the back buffer "バックバッファ".
  explicit DisplayService(const DisplayParts& parts);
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
  // Greys or enables an item of the menu bar.
  void enableMenuItem(int id, bool enabled);

  std::unique_ptr<DisplayMode> desktopMode;
  bool movieWindow = false;
  // The window's frame (caption and border); the main window is created framed.
  bool framed = true;

 private:
  WindowSeam& window_;
  MovieSeam& movies_;
  uint8_t& fullScreen_;
  std::optional<uint8_t>* fullScreenOnFile_;
  DisplayService** registeredAs_;
};

}  // namespace tavrin
