// Sound fixtures written at test time (tones encoded by libsndfile, hand-made RIFF layouts, MIDI
// files) and measurements of rendered audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {
class AudioService;
}

namespace tavrin::testing {

class Harness;

// The audio service as the boot scene creates it, registered and initialised.
AudioService* startAudioService(Harness& h);

// Interleaved frames of a sine on every channel.
std::vector<float> sineWave(int frames, int channels, int sampleRate, double frequency,
                            double amplitude);

// A whole sound file encoded by libsndfile; format is a major format with its subtype, e.g.
// SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM. Throws when libsndfile refuses.
std::vector<uint8_t> encodeSound(const std::vector<float>& interleaved, int channels,
                                 int sampleRate, int format);

// MP3 in a WAVE file: libsndfile encodes the MP3 stream, which goes into a 'data' chunk behind an
// MPEG layer 3 'fmt ' chunk.
std::vector<uint8_t> mpegLayer3Wave(const std::vector<float>& interleaved, int channels,
                                    int sampleRate);

// One page of an Ogg file as it lies: the header with its lacing values, and the body.
struct OggPage {
  std::vector<uint8_t> header;
  std::vector<uint8_t> body;
};
// The pages of an Ogg file, in order; throws when the bytes are not whole pages end to end.
std::vector<OggPage> oggPages(const std::vector<uint8_t>& file);
// The packets that end on the page, from its first that begins there.
std::vector<std::vector<uint8_t>> oggPackets(const OggPage& page);
// A page of whole packets of the stream: flags 2 first page, 4 last page.
OggPage oggPage(const std::vector<std::vector<uint8_t>>& packets, uint8_t flags, int64_t granule,
                uint32_t serial, uint32_t sequence);
// The page's serial number; its page number, set.
uint32_t oggSerial(const OggPage& page);
void setOggSequence(OggPage& page, uint32_t sequence);
// The pages end to end, each with its checksum made anew.
std::vector<uint8_t> oggFile(std::vector<OggPage> pages);

// One chunk of a hand-made RIFF file. A declared size of -1 is the body's true size.
struct RiffChunk {
  std::string id;
  std::vector<uint8_t> body;
  int64_t declaredSize = -1;
};
// "RIFF", the size (true when declaredSize is -1), the form and the chunks, word-aligned.
std::vector<uint8_t> riffFile(const std::string& form, const std::vector<RiffChunk>& chunks,
                              int64_t declaredSize = -1);
// The 16-byte 'fmt ' body of integer PCM.
std::vector<uint8_t> pcmFormat(int channels, int sampleRate, int bitsPerSample);
// 16-bit little-endian samples.
std::vector<uint8_t> pcm16Samples(const std::vector<float>& interleaved);
// A plain 16-bit PCM WAVE file of the samples.
std::vector<uint8_t> pcm16Wave(const std::vector<float>& interleaved, int channels,
                               int sampleRate);

struct MidiNote {
  uint32_t start;   // ticks
  uint32_t length;  // ticks
  uint8_t key;
  uint8_t velocity;
};
// A format-0 Standard MIDI File: 480 ticks per quarter at 120 beats per minute (a quarter lasts
// half a second), the program on channel 0, the notes, and the end of the track at endTick.
std::vector<uint8_t> midiFile(const std::vector<MidiNote>& notes, uint32_t endTick,
                              uint8_t program = 0);

// Measurements of rendered interleaved stereo, over frames [first, first + count) of a channel.
double rms(const std::vector<float>& stereo, int channel, size_t first, size_t count);
float peak(const std::vector<float>& stereo, int channel, size_t first, size_t count);
// The amplitude of the component at frequency (a single-bin Fourier transform).
double toneAmplitude(const std::vector<float>& stereo, int channel, size_t first, size_t count,
                     double frequency, int sampleRate);

}  // namespace tavrin::testing
