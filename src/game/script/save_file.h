// The layout of saved games: the header the save and load screen shows, and slot file names.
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

// The file of a slot in the save folder: 0 is the quick save, 1–60 the slots of the save and load
// screen.
std::string slotFileName(int number);

}  // namespace tavrin
