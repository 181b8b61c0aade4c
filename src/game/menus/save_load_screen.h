// The save and load screen: the quick-save slot and five pages of twelve slots with their dates,
// thumbnails and messages; saving into a slot, or loading one in place of whatever runs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/task.h"
#include "game/game_services.h"
#include "game/keyboard_navigator.h"
#include "game/script/save_file.h"

namespace tavrin {

class Surface;
class GameScene;

// What a slot shows of its save: the header's dates, its thumbnail and its text.
struct SlotInfo {
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  SaveDate saved;
  Surface* thumbnail = nullptr;
  char text[256] = {};
};

class SaveLoadScreen : public Task {
 public:
  // mode 1 saves; any other value loads. The screen stands on base (an option screen or the
  // title), which sleeps while it is open; game is the running game a save is made of, null at
  // the title, where the screen only loads.
  SaveLoadScreen(const GameServices& services, uint8_t mode, Task& base, GameScene* game);
  ~SaveLoadScreen() override;
  void update() override;
  void draw() override;

  void loadPage(int32_t page);
  // Takes a save file's header into a slot: dates, the thumbnail's pixels and the text.
  static void readSlotHeader(SlotInfo& target, const std::vector<uint8_t>& file);
  void drawSlot(int k);
  // The number of slot k on the shown page: 0 for the quick-save slot, else page × 12 + k.
  int slotNumber(int k) const;

  Surface* background = nullptr;
  Surface* slotHighlight = nullptr;
  Surface* pageImages[5] = {};
  Surface* pageHoverImages[5] = {};
  const GameServices services;
  uint8_t mode = 0;
  int32_t page = 0;
  SlotInfo slots[13];
  // The arrows and Tab among the slots, tabs and close mark.
  KeyboardNavigator navigator;

 private:
  bool overSlot(int k) const;
  bool overTab(int p) const;
  bool overCloseButton() const;
  // Asks a Yes/No question; a box that cannot be shown counts as Yes.
  bool confirmed(const char* question) const;

  Task& base_;
  GameScene* game_;
};

}  // namespace tavrin
