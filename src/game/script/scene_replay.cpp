// Working out a later scene of a script: each command's lasting change to what a save holds.
#include "game/script/scene_replay.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/presentation/background.h"
#include "game/script/script_format.h"

namespace tavrin {
namespace {

template <size_t N>
void setName(char (&field)[N], const std::string& name) {
  size_t n = std::min(name.size(), N - 1);
  std::memcpy(field, name.data(), n);
  std::memset(field + n, 0, N - n);
}

void clearCharacters(SavedScene& s) {
  for (SavedScene::Character& c : s.characters) c = {};
}

// The left edge of a character whose centre is at x: the pictures are 512 wide.
int32_t leftEdge(int16_t centre) { return centre - 256; }

// What the command at `offset` leaves of itself in the scene once it has run.
void apply(const CommandRecord& c, int32_t offset, SavedScene& s, SceneOrigins& o) {
  const int n = c.slot % kCharacterSlots;
  SavedScene::Character& slot = s.characters[n];
  switch (c.number) {
    case cmd::Background:
      setName(s.backgroundName, c.path);
      o.background = offset;
      break;
    case cmd::BackgroundKeep:
      setName(s.backgroundName, c.path);
      o.background = offset;
      if (c.byte1 == 0) clearCharacters(s);
      break;
    case cmd::PlainBackground:
      setName(s.backgroundName, c.byte1 != 0 ? kWhiteImage : kBlackImage);
      o.background = -1;  // a fixed picture, not one the script names
      if (c.byte2 == 0) clearCharacters(s);
      break;
    case cmd::Snow:
      s.snowMode = c.effect;
      break;
    case cmd::ShowCharacter:
      slot.present = 1;
      setName(slot.imageName, c.path);
      slot.x = leftEdge(c.x);
      o.characters[n] = offset;
      break;
    case cmd::ChangeCharacter:
      if (slot.present != 1) break;
      setName(slot.imageName, c.path);
      o.characters[n] = offset;
      break;
    case cmd::RemoveCharacter:
      slot = {};
      break;
    case cmd::MoveCharacter:
      if (slot.present == 1) slot.x = leftEdge(c.x);
      break;
    case cmd::PlayMusic:
      s.musicOn = 1;
      setName(s.musicName, c.path);
      o.music = offset;
      break;
    case cmd::StopMusic:
      s.musicOn = 0;
      break;
    case cmd::StoryDate: {
      auto month = static_cast<int8_t>(c.byte1);
      auto day = static_cast<int8_t>(c.byte2);
      s.storyMonth = month >= 0 && month <= 12 ? static_cast<uint8_t>(month) : 0;
      s.storyDay = day >= 0 && day <= 31 ? static_cast<uint8_t>(day) : 0;
      break;
    }
    default:
      break;  // nothing of it lasts, or it leads out of the script
  }
}

}  // namespace

bool replayToMessage(std::span<const uint8_t> body, const SceneEntry& entry, int32_t to,
                     SavedScene& out, SceneOrigins* origins) {
  SceneOrigins unused;
  SceneOrigins& o = origins ? *origins : unused;
  o = SceneOrigins();
  out = entry.scene;
  out.messageIndex = to;
  // A scene entered at a message holds what the commands before that message did.
  bool applying = entry.atStart;
  const int32_t from = entry.scene.messageIndex;
  int32_t n = 0;
  RecordWalker walker(body);
  ScriptRecord r;
  while (walker.next(r)) {
    if (r.kind == RecordKind::Text) {
      if (n == to) return true;
      if (n == from) applying = true;
      ++n;
      continue;
    }
    uint8_t number = r.offset + 1 < body.size() ? body[r.offset + 1] : 0;
    if (number == cmd::Choice) {
      if (to < 0) return true;
      if (from < 0) applying = true;  // a game loaded at that choice
    }
    CommandRecord c;
    if (applying && r.complete && decodeCommand(body.subspan(r.offset, r.size), c))
      apply(c, static_cast<int32_t>(r.offset), out, o);
  }
  return false;
}

}  // namespace tavrin
