// A small game folder for behaviour tests: every fixed image as a solid picture of its size, the
// system sounds, scripts compiled from source text by the project's own compiler, and the
// services and game tasks built the way the scene functions build them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// A 640×480 BMP of one colour.
void writeSolidBmp(const std::string& path, int width, int height, uint32_t rgb);
// Compiles script source text into a script file; the test fails on a compile error.
void writeScript(const std::string& path, std::string_view source);

// The display, input and audio services, as the boot scene makes them.
void startServices();
// A new game, as the title's start item makes it (the new-game scene); returns its game scene.
GameScene* startNewGame();
// The first task of the update list with this name, or null.
Task* findTask(const char* name);

}  // namespace tavrin::testing
