// Music streams: MIDI events dispatched between synthesised runs; looping file decoding.
#include "sound/music_streams.h"

#include <algorithm>

#include "core/log.h"
#include "sound/sample_data.h"

namespace tavrin {

MidiStream::MidiStream(const SynthLibrary& fs, fluid_synth_t* synth, MidiSequence sequence)
    : fs_(fs), synth_(synth), sequence_(std::move(sequence)) {}

void MidiStream::rewind() {
  // The synthesiser carries out what it is told only as it runs. Run it over a little silence
  // once every voice is cut, so that none still feeds the effects, and once more after the
  // reset has cleared those: nothing of the last piece, its reverberation included, is left.
  constexpr int kFrames = 256;
  float scratch[2 * kFrames];
  fs_.fluid_synth_all_sounds_off(synth_, -1);
  fs_.fluid_synth_write_float(synth_, kFrames, scratch, 0, 2, scratch, 1, 2);
  fs_.fluid_synth_system_reset(synth_);
  fs_.fluid_synth_write_float(synth_, kFrames, scratch, 0, 2, scratch, 1, 2);
  position_ = 0;
  next_ = 0;
}

void MidiStream::send(const MidiEvent& e) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fs_.fluid_synth_noteoff(synth_, channel, e.data1); break;
    case 0x90: fs_.fluid_synth_noteon(synth_, channel, e.data1, e.data2); break;
    case 0xA0: fs_.fluid_synth_key_pressure(synth_, channel, e.data1, e.data2); break;
    case 0xB0: fs_.fluid_synth_cc(synth_, channel, e.data1, e.data2); break;
    case 0xC0: fs_.fluid_synth_program_change(synth_, channel, e.data1); break;
    case 0xD0: fs_.fluid_synth_channel_pressure(synth_, channel, e.data1); break;
    case 0xE0: fs_.fluid_synth_pitch_bend(synth_, channel, e.data2 << 7 | e.data1); break;
    case 0xF0:
      fs_.fluid_synth_sysex(synth_,
                        reinterpret_cast<const char*>(sequence_.sysex.data() + e.sysexOffset),
                        static_cast<int>(e.sysexLength), nullptr, nullptr, nullptr, 0);
      break;
    default: break;
  }
}

void MidiStream::read(float* stereo, int frames) {
  const std::vector<MidiEvent>& events = sequence_.events;
  const uint64_t length = sequence_.lengthFrames;
  while (frames > 0) {
    while (next_ < events.size() && events[next_].frame <= position_) send(events[next_++]);
    // An empty piece (length 0) plays its events once and then only lets them ring.
    if (length > 0 && position_ >= length) {
      position_ = 0;
      next_ = 0;
      continue;
    }
    uint64_t until = next_ < events.size() ? events[next_].frame : UINT64_MAX;
    if (length > 0) until = std::min(until, length);
    const int n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames),
                                                      until - position_));
    fs_.fluid_synth_write_float(synth_, n, stereo, 0, 2, stereo, 1, 2);
    stereo += static_cast<size_t>(n) * 2;
    frames -= n;
    position_ += static_cast<uint64_t>(n);
  }
}

std::unique_ptr<SampledStream> SampledStream::open(
    std::shared_ptr<const std::vector<uint8_t>> bytes, int outputRate) {
  std::unique_ptr<SampledStream> stream(new SampledStream);
  stream->bytes_ = std::move(bytes);
  stream->memory_.append(*stream->bytes_);
  SF_INFO info;
  stream->file_ = stream->memory_.open(info);
  if (!stream->file_) return nullptr;
  // Like a sound's: a rate far past any device's would make the resampler decode a whole file's
  // worth for every moment it plays.
  if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
    logWarning("music refused: a rate of %d Hz is outside %d to %d Hz", info.samplerate,
             kMinSampleRate, kMaxSampleRate);
    return nullptr;
  }
  stream->channels_ = info.channels;
  stream->decoded_.assign(static_cast<size_t>(Mixer::kChunkFrames) * static_cast<size_t>(info.channels), 0.0f);
  // A file that opens but yields nothing, such as one cut short, is no music either.
  float first[2];
  if (stream->decode(first, 1) <= 0 || sf_seek(stream->file_, 0, SEEK_SET) < 0) return nullptr;
  stream->resampler_.configure(info.samplerate, outputRate);
  return stream;
}

SampledStream::~SampledStream() {
  if (file_) sf_close(file_);
}

void SampledStream::rewind() {
  sf_seek(file_, 0, SEEK_SET);
  resampler_.reset();
}

int SampledStream::decode(float* stereo, int maxFrames) {
  const int n = std::min(maxFrames, Mixer::kChunkFrames);
  // At the end the file starts over; a file that yields nothing even from its start has ended.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const sf_count_t got = sf_readf_float(file_, decoded_.data(), n);
    if (got > 0) {
      toStereo(decoded_.data(), channels_, static_cast<int>(got), stereo);
      return static_cast<int>(got);
    }
    if (sf_seek(file_, 0, SEEK_SET) < 0) return 0;
  }
  return 0;
}

void SampledStream::read(float* stereo, int frames) {
  resampler_.render(stereo, frames, [this](float* out, int max) { return decode(out, max); });
}

}  // namespace tavrin
