// The application object: main window, frame clock, scenes, services and the system data.
// The services and the game lie above this layer; they are reached through pointers and the hooks
// the game installs, never through their headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/program_control.h"
#include "core/run_options.h"
#include "core/save_folder.h"
#include "core/save_storage.h"
#include "core/system_data.h"
#include "platform/file_writer.h"
#include "platform/platform.h"

namespace tavrin {

class Application;
class DisplayService;
class InputService;
class AudioService;
class GameSession;
class LineOutput;

// What the game hands to the application at its creation: the scene the program starts with and
// the question that ends a running game.
struct GameHooks {
  SceneFunction firstScene = nullptr;
  void (*returnToTitle)(Application*) = nullptr;
  // Runs when the program is about to end after the close question, whatever the answer.
  void (*beforeQuit)(Application*) = nullptr;
  // What the game keeps across its scenes (the title and the running game), held by whoever runs
  // the program for the whole run; the application only carries it to the scene functions.
  GameSession* session = nullptr;
};

// Whether the program carries on from the autosave: asked before the title fades in, or taken
// without asking once the title has appeared (--continue).
enum class ResumeOffer : uint8_t { None, Ask, Load };

inline constexpr uint8_t kSceneSwitchFlag = 0x40;

class Application : public ProgramControl, public SaveStorage {
 public:
  // The platform stands for the window, instance and menu handles. The system file is read from
  // the save folder at once.
  Application(Platform* platform, const char* title, int width, int height, GameHooks hooks = {},
              SaveFolder saves = {});
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  bool setFrameRate(int framesPerSecond);
  void tickScene();
  void waitFrame();
  void switchScene(SceneFunction scene) override;
  bool settledOn(SceneFunction scene) const override;
  void confirmClose() override;
  // Ends the program as the close question's yes does, but asks nothing and shows no box: the
  // request came from outside (a signal), and nobody may be there to answer. Nothing once the
  // window is gone.
  void closeWithoutAsking();
  // The game's return-to-title question; nothing without a game.
  void returnToTitle() override;
  bool createMainWindow(const char* title);
  bool activateOtherInstance();
  void loadSystemData();
  void saveSystemData() override;
  // Writes the system file now; a failure is logged and its errno returned (0 when written).
  int writeSystemFile();
  // A file of the save folder for a batch of the file writer (the folder made first when it is
  // the player's); the system file as it would be written now.
  FileWriter::File fileToWrite(const std::string& path, std::vector<uint8_t> bytes) const override;
  FileWriter::File systemFileToWrite() const override;
  const SaveFolder& saveFolder() const override { return saves; }
  FileWriter& fileWriter() override { return writer; }

  // Invalidates the whole main window without erasing.
  void requestRepaint() override;
  // A message box titled with the caption, its text in the player's language; the detail (why,
  // where) goes below it.
  DialogAnswer messageBox(const char* textSjis, DialogButtons buttons, DialogIcon icon,
                          const std::string& detailSjis = {}) override;

  int exitCode = 0;

  SceneFunction scene;
  SceneFunction nextScene = nullptr;
  Platform* platform;
  char caption[128] = {};
  uint8_t active = 1;
  int32_t clientWidth;
  int32_t clientHeight;
  double frameMillis = 0;
  double ticksPerMilli = 0;
  int64_t frameMark = 0;
  int32_t frameCount = 0;
  int32_t sceneDelay = 0;
  uint8_t sceneFlags = 0;
  DisplayService* display = nullptr;
  InputService* input = nullptr;
  AudioService* audio = nullptr;
  SystemData system;
  // While this run's window mode is the command line's (--fullscreen, --window) rather than the
  // player's, the mode the system file holds: the file keeps it until the player changes the mode
  // in this run. Empty otherwise.
  std::optional<uint8_t> fullScreenOnFile;
  GameHooks hooks;
  // Where the system file and the saved games are read and written.
  SaveFolder saves;
  RunOptions run;
  ResumeOffer resume = ResumeOffer::None;
  // The file or pipe the messages go to, opened at the first one.
  std::unique_ptr<LineOutput> textOut;
  // Every file the program writes goes through it, in order; a save that must not hold up a
  // frame is queued, the others wait for their turn.
  FileWriter writer;
};

}  // namespace tavrin
