// The layout of saved games: the header the save and load screen shows, the scene they hold,
// their check before a load, and slot file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

class SaveFolder;
class SaveStorage;
struct GameServices;

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
inline constexpr size_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 4;
inline constexpr size_t kSaveTextBytes = 256;  // four lines of 64 bytes
// Story month and day, four time integers, the thumbnail and the text.
inline constexpr size_t kSaveHeaderBytes = 2 + 16 + kThumbnailBytes + kSaveTextBytes;

// When a game was saved, by the machine's clock in its local time: month 1–12, day, hour and
// minute, four integers of the header. A month of 0 is no save.
struct SaveDate {
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;

  // The clock's local time now.
  static SaveDate now();
};

// The header of a save file. A file shorter than the header gives zeros past its end.
struct SaveHeader {
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  SaveDate saved;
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
// longer than what is left is cut to it. False when the file is not whole: cut short, or with a
// history length it cannot hold.
bool readSavedScene(const std::vector<uint8_t>& file, SavedScene& out);

// Why a save would not load.
enum class SaveProblem : uint8_t {
  None,
  Missing,   // no file to read
  Cut,       // shorter than its fields
  NoScript,  // the script it names cannot be read
  PastEnd,   // its message lies past the end of that script
};

// Reads the whole save and checks everything a load relies on, before anything of the running
// game is touched; writes still queued are finished first. detail says what is wrong.
SaveProblem checkSavedGame(SaveStorage& storage, const char* path, SavedScene& out,
                           std::string& detail);
// checkSavedGame for a load the player asked for: a file that is there but would not load is told
// in a box of its own and in the log.
SaveProblem checkSaveToLoad(const GameServices& services, const char* path, SavedScene& out);

// The file of a slot in the save folder: 0 is the quick save, 1–60 the slots of the save and load
// screen.
std::string slotFileName(const SaveFolder& saves, int number);
// The autosave in the save folder, written at every choice, on the return to the title and on
// quitting; beside the slots, never one of them.
std::string autoSaveFileName(const SaveFolder& saves);
// In the save folder while a game runs: found at the start, it tells that the last run ended
// inside a game.
std::string runningMarkFileName(const SaveFolder& saves);

}  // namespace tavrin
