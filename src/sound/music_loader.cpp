// Reading a music file and marking a Standard MIDI File as one.
#include "sound/music_loader.h"

#include "platform/file_path.h"
#include "sound/midi_sequence.h"

namespace tavrin {

std::unique_ptr<MusicPiece> MusicLoader::loadObjectFromFile(const char* path) {
  if (!path) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!readWholeFile(path, *bytes) || bytes->empty()) return nullptr;
  auto piece = std::make_unique<MusicPiece>();
  piece->kind = looksLikeMidi(*bytes) ? MusicPiece::Kind::StandardMidiFile
                                      : MusicPiece::Kind::Sampled;
  piece->bytes = std::move(bytes);
  return piece;
}

}  // namespace tavrin
