// Every task's update and draw priority, and the range of update priorities a scene change kills.
#pragma once

#include <cstdint>

namespace tavrin {

// Where a task runs in the update pass and where it draws in the draw pass.
struct TaskPriorities {
  uint16_t update;
  uint16_t draw;
};

namespace priority {

// The bands of update priorities. Services, surfaces and sound channels survive scene changes; the
// scene's tasks lie strictly between kSceneLow and kSceneHigh; the input service runs last.
inline constexpr uint16_t kSceneLow = 0x2000;
inline constexpr uint16_t kSceneHigh = 0xEEEE;

// Services.
inline constexpr TaskPriorities kDisplay{0x1000, 0xF000};
inline constexpr TaskPriorities kAudio{0x1000, 0xE000};
inline constexpr TaskPriorities kInput{0xF000, 0xE000};
// The watch over the scene's files, which outlives every scene and draws nothing.
inline constexpr TaskPriorities kWatcher{0x1000, 0x1000};

// Owned resources: they draw nothing themselves and live until their owner marks them.
inline constexpr TaskPriorities kSurface{0x1000, 0x1000};
inline constexpr TaskPriorities kSoundChannel{0x1000, 0x1000};

// The title.
inline constexpr TaskPriorities kTitle{0x3000, 0x3000};
inline constexpr TaskPriorities kTitleMenu{0x8000, 0x8000};

// The running game, in the order a picture is composed: the background into the scene surface,
// the characters over it (one priority a slot), the scene surface onto the back buffer, the snow,
// the text window, then the screens over the game.
inline constexpr TaskPriorities kGameScene{0x3000, 0xC000};
inline constexpr TaskPriorities kBackground{0x4000, 0x3000};
inline constexpr TaskPriorities kSnowflake{0x5000, 0xC800};
inline constexpr uint16_t kCharacterBase = 0x8000;
inline constexpr TaskPriorities character(int slot) {
  return {static_cast<uint16_t>(kCharacterBase + slot),
          static_cast<uint16_t>(kCharacterBase + slot)};
}
inline constexpr TaskPriorities kTextWindow{0xC000, 0xD000};
inline constexpr TaskPriorities kBacklog{0xC100, 0xD100};
inline constexpr TaskPriorities kOptionScreen{0xC200, 0xD200};
inline constexpr TaskPriorities kSaveLoadScreen{0xC300, 0xD300};

}  // namespace priority
}  // namespace tavrin
