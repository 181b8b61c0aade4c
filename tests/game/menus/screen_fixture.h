// The menu screens' game folder: their fixed images as solid pictures of known colours, slot
// files written header by header, and a running game whose own keys open the option screen and
// the save and load screens.
#pragma once

#include <cstdint>
#include <string>

#include "support/game_fixtures.h"

namespace tavrin {
class OptionScreen;
class SaveLoadScreen;
}  // namespace tavrin

namespace tavrin::testing {

// 0x00RRGGBB colours of the images; none is the key colour, so each covers its whole size.
inline constexpr uint32_t kSaveBackColor = 0x203040;
inline constexpr uint32_t kLoadBackColor = 0x402010;
inline constexpr uint32_t kHighlightColor = 0xE0F0FF;
inline constexpr uint8_t kHighlightAlpha = 0x80;
inline constexpr uint32_t kNoDataColor = 0x505A64;
inline constexpr uint32_t kOptionColor = 0x304860;
inline constexpr uint32_t kMarkColor = 0xF0A020;
inline constexpr uint32_t kSaveButtonColor = 0xC0D0E0;
inline constexpr uint32_t kLoadButtonColor = 0xB0C0D0;
inline constexpr uint32_t kCloseButtonColor = 0xA0B0C0;
inline constexpr uint32_t kTitleButtonColor = 0x90A0B0;
inline constexpr uint32_t kQuitButtonColor = 0x8090A0;
uint32_t pageColor(int page);
uint32_t pageHoverColor(int page);

// The save and load screens', the option screen's and the NoData image.
void writeScreenImages();

// The header part of a save file: what the save and load screen reads of a slot.
struct SlotHeader {
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  uint32_t thumbnailColor = 0x102030;  // 0x00RRGGBB
  // The lowest rows, which come first in the file, in a colour of their own.
  int bottomRows = 0;
  uint32_t bottomColor = 0;
  std::string lines[4];                // Shift-JIS, each at most 64 bytes
};
void writeSlotHeader(const std::string& path, const SlotHeader& header);

// The top-left corner of slot k (0 to 12) of the screen.
int slotLeft(int k);
int slotTop(int k);

// A game at its first message with the screens' images in place.
class ScreenFixture : public GameFixture {
 protected:
  ScreenFixture();
  // Starts the script and waits until its first message is shown whole.
  void play(std::string_view script);
  // The option screen opened by the option key (F8), with its fade-in still to run.
  OptionScreen* openOption();
  // A save (1) or load (0) screen over its option screen, opened by Shift+F5 or Shift+F7.
  SaveLoadScreen* openSaveLoad(uint8_t mode);

  OptionScreen* option = nullptr;
};

}  // namespace tavrin::testing
