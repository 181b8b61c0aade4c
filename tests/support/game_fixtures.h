// A small game folder for behaviour tests: every fixed image as a solid picture of its size, the
// system sounds, scripts compiled from source text by the project's own compiler, and the
// services and game tasks built the way the scene functions build them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "support/harness.h"

namespace tavrin {
class GameScene;
class Task;
}

namespace tavrin::testing {

// Solid colours of the fixture images (0x00RRGGBB).
inline constexpr uint32_t kBlackColor = 0x000000;
inline constexpr uint32_t kWhiteColor = 0xFFFFFF;

// Writes the fixed images and the four system sounds into the working directory.
void writeGameFolder();
// A BMP of one colour.
void writeSolidBmp(const std::string& path, int width, int height, uint32_t rgb);
// Compiles script source text into a script file; the test fails on a compile error.
void writeScript(const std::string& path, std::string_view source);
// Writes the source text into a source file and builds it as a game maker does: the script file
// and its line table beside it.
void buildScript(const std::string& sourcePath, const std::string& scriptPath,
                 std::string_view source);

// The display, input and audio services, as the boot scene makes them.
void startServices(Harness& h);
// A new game, as the title's start item makes it (the new-game scene); returns its game scene.
GameScene* startNewGame(Harness& h);
// The first task of the update list with this name, or null.
Task* findTask(const char* name);
// Tasks of this name that are not marked for destruction.
int countLiveTasks(const char* name);

// The blends' arithmetic on 0x00RRGGBB colours: each channel from + trunc((to − from) × level /
// 256), the level capped at 255.
uint32_t mixPixel(uint32_t to, uint32_t from, int level);
uint32_t negativePixel(uint32_t rgb);

// A key, and where the program puts the pointer for it: (-1, -1) when it moves it nowhere.
struct PointerStep {
  Key key;
  bool shift;
  int x;
  int y;
};
// Presses the keys one frame apart and expects each frame's pointer warp; then lets the last move
// arrive.
void expectPointerSteps(Harness& h, std::initializer_list<PointerStep> steps);

// A case's description as a test name: spaces become underscores.
std::string testName(std::string_view what);

// A running game on the headless backend: the game folder, the services, and a new game on a
// script of the test's own.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture();
  GameScene& start(std::string_view script);
  // The presented picture at (x, y) without its alpha byte, after a paint if one is due.
  uint32_t look(int x, int y);
  // One frame, then the paint it asked for.
  uint32_t frameAndLook(int x = 100, int y = 100);
  // Columns [first, last] of row y, or rows of column x, that hold exactly this colour; −1, −1
  // when none does.
  std::pair<int, int> rowSpan(int y, uint32_t rgb);
  std::pair<int, int> columnSpan(int x, uint32_t rgb);
  // Pixels of the box (x0, y0)–(x1, y1), bounds exclusive, that hold exactly this colour, after a
  // paint if one is due.
  int count(int x0, int y0, int x1, int y1, uint32_t rgb);
  // The level of the next frames of the audio mix (left channel).
  double loudness(int frames = 4800);

  Harness h;
  GameScene* game = nullptr;
};

}  // namespace tavrin::testing
