// The application object: main window, frame clock, scenes, services and the system data.
#pragma once

#include <cstdint>
#include <string>

#include "app/system_data.h"
#include "platform/platform.h"

namespace tavrin {

class Application;
class DisplayService;
class InputService;
class AudioService;
class GameScene;

using SceneFunction = void (*)(Application*);

inline constexpr uint8_t kSceneSwitchFlag = 0x40;

class Application {
 public:
  // The platform stands for the window, instance and menu handles.
  Application(Platform* platform, const char* title, int width, int height);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  bool setFrameRate(int framesPerSecond);
  void tickScene();
  void waitFrame();
  void switchScene(SceneFunction scene);
  void confirmClose();
  // Defined with the scene functions.
  void returnToTitle();
  bool createMainWindow(const char* title);
  bool activateOtherInstance();
  // Handles one message of the main window; returns the message's result.
  int64_t windowProc(const PlatformMessage& message);

  void loadSystemData();
  void saveSystemData();

  // Invalidates the whole main window without erasing.
  void requestRepaint();
  // A message box titled with the caption.
  DialogAnswer messageBox(const char* textSjis, DialogButtons buttons, DialogIcon icon);
  bool isCtrlDown() const;

  // Handles every queued message, then runs one frame while active (or waits for a message while
  // inactive). Returns false once the quit message was removed; its exit code is in exitCode.
  bool runOnce();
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
};

extern Application* app;

// The program entry after the backend is chosen: application, frame rate, task list, instance
// check, window, loop, teardown. Returns the exit code.
int runProgram(Platform& platform);

// Scene functions.
void bootScene(Application* application);
void titleScene(Application* application);
void titleWaitScene(Application* application);
void newGameScene(Application* application);
void idleScene(Application* application);

// Builds a running game in place of whatever runs: every task of the scene is destroyed at once,
// then the game scene, its background and its text window are made. With a script the game starts
// at its beginning; with null the game scene holds no script yet, for a saved game to fill in.
GameScene* buildGame(const char* firstScript);
// Greys or enables the menu items that only work while a game runs.
void enableGameItems(Application* application, bool enabled);

}  // namespace tavrin
