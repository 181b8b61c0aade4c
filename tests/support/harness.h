// Drives the real system on the headless backend: a temporary game folder, the application,
// the task list and the main window, stepped one main-loop iteration at a time.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/save_folder.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "platform/headless/headless_platform.h"

namespace tavrin {

// A key in a test's message: its number.
inline std::ostream& operator<<(std::ostream& out, Key key) { return out << static_cast<int>(key); }

}  // namespace tavrin

namespace tavrin::testing {

// A fresh temporary folder that becomes the working directory while it lives.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Every file and folder under the folder, by its path relative to it, with the bytes of each file
// (a folder's are empty; a link is named with its target): what a run that writes nothing leaves
// as it was.
std::map<std::string, std::vector<uint8_t>> folderContents(const std::string& folder);

struct HarnessOptions {
  bool savFolder = true;       // make Sav/ in the game folder
  bool systemFile = true;      // write a default Sav/System.sav (no first-start box)
  bool createWindow = true;    // open the main window
  bool runBootScene = false;   // leave bootScene as the first scene (else no scene runs)
  SaveFolder saves;            // where the system file and the saves are (Sav/ of the folder)
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // One main-loop iteration each: every queued message (and a paint), then one frame. Returns
  // false once the program has quit.
  bool frame(int count = 1);
  // Handles only the queued messages (and a paint), without running a frame.
  void pump();

  // A click at (x, y): the move and the press are queued now, the release after the next frame.
  void clickAt(int x, int y);

  static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
  // Files as the writes the living harness's program queued so far leave them.
  static std::vector<uint8_t> readFile(const std::string& path);
  static bool fileExists(const std::string& path);

  TempFolder folder;
  HeadlessPlatform platform;
  // What the game's scenes meet in, as the program entry holds it.
  GameSession session;
  Application* application = nullptr;
  bool quit = false;
};

}  // namespace tavrin::testing
