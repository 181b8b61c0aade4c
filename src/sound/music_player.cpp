// The music player: the synthesiser, the piece's stream and the mixer's music slot.
#include "sound/music_player.h"

#include "platform/data_files.h"
#include "sound/midi_sequence.h"
#include "sound/music_loader.h"
#include "sound/music_streams.h"

namespace tavrin {
namespace {

// The synthesiser's own output level; the master volume is applied by the mixer on top of it.
constexpr double kSynthGain = 1.0;

void silenceSynthLog(const SynthLibrary& fs) {
  // Its messages would only go to the terminal: what matters is in the system's own log.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fs.fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

MusicPlayer::MusicPlayer(Mixer& mixer, SynthLoader synthLoader)
    : mixer_(mixer), synthLoader_(synthLoader) {}

MusicPlayer::~MusicPlayer() { closeDown(); }

bool MusicPlayer::startSynth() {
  if (synth_) return true;
  fs_ = synthLoader_();
  if (!fs_) return false;
  silenceSynthLog(*fs_);
  settings_ = fs_->new_fluid_settings();
  // A device rate the synthesiser cannot run at would play every piece at the wrong pitch and
  // tempo; then there is no MIDI music at all.
  if (settings_ && fs_->fluid_settings_setnum(settings_, "synth.sample-rate",
                                              mixer_.sampleRate()) != FLUID_FAILED) {
    fs_->fluid_settings_setnum(settings_, "synth.gain", kSynthGain);
    // One thread at a time drives it, handed over by the mixer's music slot: no locking inside,
    // no worker threads.
    fs_->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fs_->fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fs_->fluid_settings_setint(settings_, "synth.lock-memory", 0);
    synth_ = fs_->new_fluid_synth(settings_);
    // The soundfont loads on this thread alone: a team for it would stay for good, one idle
    // thread for each core, for a moment's work at the first MIDI piece.
    if (fs_->omp_set_num_threads) fs_->omp_set_num_threads(1);
    if (synth_ && fs_->fluid_synth_sfload(synth_, soundFontFile().c_str(), 1) != FLUID_FAILED) return true;
  }
  stopSynth();
  return false;
}

void MusicPlayer::stopSynth() {
  if (synth_) fs_->delete_fluid_synth(synth_);
  if (settings_) fs_->delete_fluid_settings(settings_);
  synth_ = nullptr;
  settings_ = nullptr;
  fs_ = nullptr;
}

bool MusicPlayer::download(const MusicPiece& piece) {
  drop();
  std::unique_ptr<MusicStream> stream;
  if (piece.kind == MusicPiece::Kind::StandardMidiFile) {
    MidiSequence sequence;
    if (!sequence.parse(*piece.bytes, mixer_.sampleRate()) || !startSynth()) return false;
    stream = std::make_unique<MidiStream>(*fs_, synth_, std::move(sequence));
  } else {
    stream = SampledStream::open(piece.bytes, mixer_.sampleRate());
    if (!stream) return false;
  }
  stream_ = std::move(stream);
  piece_ = &piece;
  return true;
}

void MusicPlayer::unload(const MusicPiece& piece) {
  if (piece_ == &piece) drop();
}

void MusicPlayer::drop() {
  mixer_.setMusic(nullptr);
  stream_.reset();
  piece_ = nullptr;
}

bool MusicPlayer::play(const MusicPiece& piece) {
  if (piece_ != &piece || !stream_) return false;
  mixer_.setMusic(nullptr);
  stream_->rewind();
  mixer_.setMusic(stream_.get());
  return true;
}

void MusicPlayer::stop(const MusicPiece& piece) {
  if (piece_ == &piece) mixer_.setMusic(nullptr);
}

void MusicPlayer::setMasterVolume(int32_t volume) { mixer_.setMusicVolume(volume); }

void MusicPlayer::closeDown() {
  drop();
  stopSynth();
}

}  // namespace tavrin
