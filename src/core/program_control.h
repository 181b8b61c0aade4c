// What a service, task or screen may ask of the program itself: a repaint, the next scene, a
// message box, and the two questions that end a game or the program.
#pragma once

#include <string>

#include "platform/dialog_seam.h"

namespace tavrin {

class Application;

using SceneFunction = void (*)(Application*);

// The application answers it; a part handed one reaches neither the platform nor the services
// through it.
class ProgramControl {
 public:
  virtual ~ProgramControl() = default;

  // Invalidates the whole main window without erasing.
  virtual void requestRepaint() = 0;
  // The scene that runs from the next scene tick on.
  virtual void switchScene(SceneFunction scene) = 0;
  // Whether this scene runs and no switch to another is asked for.
  virtual bool settledOn(SceneFunction scene) const = 0;
  // A message box titled with the caption, its text in the player's language; the detail (why,
  // where) goes below it.
  virtual DialogAnswer messageBox(const char* textSjis, DialogButtons buttons, DialogIcon icon,
                                  const std::string& detailSjis = {}) = 0;
  // The close question, and the game's return-to-title question (nothing without a game).
  virtual void confirmClose() = 0;
  virtual void returnToTitle() = 0;
};

}  // namespace tavrin
