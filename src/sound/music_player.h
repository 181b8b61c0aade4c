// The music player: prepares a loaded piece for the mixer's music slot, plays it and stops it.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/mixer.h"
#include "sound/synth_library.h"

namespace tavrin {

struct MusicPiece;

class MusicPlayer {
 public:
  // The synthesiser's library is looked for with the first MIDI piece.
  explicit MusicPlayer(Mixer& mixer, SynthLoader synthLoader = synthLibrary);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Makes the piece playable: parses a MIDI file and makes sure the synthesiser is up, or opens
  // the decoder of a sound file. False when the bytes are not what the piece's kind says, and
  // for MIDI when the synthesiser's library or the soundfont is missing.
  bool download(const MusicPiece& piece);
  // Stops the piece and drops what download made.
  void unload(const MusicPiece& piece);
  // From the beginning, repeating without end. False when the piece was not downloaded.
  bool play(const MusicPiece& piece);
  // At once; the piece stays downloaded.
  void stop(const MusicPiece& piece);
  void setMasterVolume(int32_t volume);
  // Stops everything and lets the synthesiser go.
  void closeDown();

 private:
  bool startSynth();
  void stopSynth();
  // Takes the stream out of the mixer and frees it.
  void drop();

  Mixer& mixer_;
  SynthLoader synthLoader_;
  const SynthLibrary* fs_ = nullptr;  // while the synthesiser is up
  // Made with the first MIDI piece, for the General MIDI soundfont takes a moment to load.
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  const MusicPiece* piece_ = nullptr;
  std::unique_ptr<MusicStream> stream_;
};

}  // namespace tavrin
