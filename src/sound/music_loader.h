// Music files: the loaded piece and the loader that reads it and tells what kind of file it is.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrin {

// One loaded piece: the whole file in memory, and how it is to be played.
struct MusicPiece {
  enum class Kind : uint8_t {
    StandardMidiFile,  // synthesised with the General MIDI soundfont
    Sampled,           // WAV, OGG, FLAC, MP3: decoded as it plays
  };
  Kind kind = Kind::Sampled;
  std::shared_ptr<const std::vector<uint8_t>> bytes;
};

class MusicLoader {
 public:
  // Reads the file (a Shift-JIS path) whole; null when it cannot be read or is empty. Whether the
  // bytes really are music is found out when the piece is prepared for playing.
  std::unique_ptr<MusicPiece> loadObjectFromFile(const char* path);
};

}  // namespace tavrin
