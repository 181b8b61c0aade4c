// The layout of saved games: the header the save and load screen shows, the scene they hold, and
// slot file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
inline constexpr size_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 4;
inline constexpr size_t kSaveTextBytes = 256;  // four lines of 64 bytes
// Story month and day, four time integers, the thumbnail and the text.
inline constexpr size_t kSaveHeaderBytes = 2 + 16 + kThumbnailBytes + kSaveTextBytes;

// The header of a save file. A file shorter than the header gives zeros past its end.
struct SaveHeader {
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  uint8_t thumbnail[kThumbnailBytes] = {};  // blue, green, red, fourth byte; rows bottom-up
  char text[kSaveTextBytes] = {};
};
void readSaveHeader(const std::vector<uint8_t>& file, SaveHeader& out);

// What a save holds of the running game: enough to rebuild the scene. Names are whole 256-byte
// fields, as the file has them.
struct SavedScene {
  struct Character {
    uint8_t present = 0;
    char imageName[256] = {};
    int32_t x = 0;  // the left edge
  };
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  int32_t messageIndex = 0;
  char scriptName[256] = {};
  uint8_t musicOn = 0;
  char musicName[256] = {};
  char backgroundName[256] = {};
  uint8_t snowMode = 0;
  Character characters[16];
  int32_t historyLength = 0;
  int32_t historyCount = 0;
  std::vector<uint8_t> history;
};

// Reads the scene of a save file; past the file's end every field reads as zeros, and a history
// longer than what is left is cut to it. False when a field lay past the end of the file.
bool readSavedScene(const std::vector<uint8_t>& file, SavedScene& out);

// How a saved scene is put back: as a load does, or as a reload of the scene from changed files,
// which lets the piece of music that already plays go on.
enum class Restore : uint8_t { Load, Reload };

// The file of a slot in the save folder: 0 is the quick save, 1–60 the slots of the save and load
// screen.
std::string slotFileName(int number);

}  // namespace tavrin
