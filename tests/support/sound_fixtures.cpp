// Sound fixture writers and audio measurements for the tests.
#include "support/sound_fixtures.h"

#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "core/application.h"
#include "core/task.h"
#include "game/services.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace tavrin::testing {
namespace {

// A growable in-memory file for libsndfile to write into.
struct MemorySink {
  std::vector<uint8_t> bytes;
  // Shared by reads and writes, as in an ordinary file; it may lie past the end of bytes after a
  // seek.
  sf_count_t position = 0;

  static sf_count_t length(void* self) {
    return static_cast<sf_count_t>(static_cast<MemorySink*>(self)->bytes.size());
  }
  static sf_count_t seek(sf_count_t offset, int whence, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    sf_count_t base = whence == SEEK_CUR ? s->position
                      : whence == SEEK_END ? static_cast<sf_count_t>(s->bytes.size())
                                           : 0;
    // A target before the start becomes 0; one past the end is kept, and the next write fills the
    // gap.
    s->position = std::max<sf_count_t>(0, base + offset);
    return s->position;
  }
  static sf_count_t read(void* out, sf_count_t count, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    // Short reads at the end: with 10 bytes, position 8 and count 4 this gives 2, and from
    // position 12 the negative remainder becomes 0.
    sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(s->bytes.size()) - s->position,
                                          0, count);
    std::memcpy(out, s->bytes.data() + s->position, static_cast<size_t>(n));
    s->position += n;
    return n;
  }
  static sf_count_t write(const void* in, sf_count_t count, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    size_t end = static_cast<size_t>(s->position + count);
    // Grows only when the write passes the end, so that going back to fill in a header overwrites
    // it and leaves the sound data behind it alone. Bytes skipped by a seek become zeros.
    if (s->bytes.size() < end) s->bytes.resize(end);
    std::memcpy(s->bytes.data() + s->position, in, static_cast<size_t>(count));
    s->position += count;
    return count;
  }
  static sf_count_t tell(void* self) { return static_cast<MemorySink*>(self)->position; }
};

// Most significant byte first, the order MIDI files use, unlike the little-endian RIFF fields.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// MIDI's variable-length number: 7 bits a byte, highest group first, the top bit set on all but
// the last byte. 960 splits into 0x40 and 7, and is written as 0x87 0x40. Four bytes carry 28
// bits; anything above them is dropped.
void putNumber(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[4];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v && n < 4);
  while (n > 1) out.push_back(bytes[--n] | 0x80);
  out.push_back(bytes[0]);
}

}  // namespace

AudioService* startAudioService(Harness& h) { return tavrin::startAudioService(*h.application); }

std::vector<float> sineWave(int frames, int channels, int sampleRate, double frequency,
                            double amplitude) {
  std::vector<float> out(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (int i = 0; i < frames; ++i) {
    float v = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

std::vector<uint8_t> encodeSound(const std::vector<float>& interleaved, int channels,
                                 int sampleRate, int format) {
  MemorySink sink;
  SF_VIRTUAL_IO io = {&MemorySink::length, &MemorySink::seek, &MemorySink::read,
                      &MemorySink::write, &MemorySink::tell};
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  // No handle exists after a failed open, so the reason is asked for with a null one.
  if (!file) throw std::runtime_error(std::string("libsndfile cannot write: ") + sf_strerror(nullptr));
  // Counts frames, not samples: 200 floats in 2 channels are 100 frames.
  sf_writef_float(file, interleaved.data(),
                  static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels)));
  // Closing completes the file through the callbacks, so the bytes are taken only afterwards, and
  // sink has to outlive the handle.
  sf_close(file);
  return sink.bytes;
}

std::vector<uint8_t> mpegLayer3Wave(const std::vector<float>& interleaved, int channels,
                                    int sampleRate) {
  const std::vector<uint8_t> stream =
      encodeSound(interleaved, channels, sampleRate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  std::vector<uint8_t> fmt;
  put16(fmt, 0x55);  // MPEG layer 3
  put16(fmt, static_cast<uint16_t>(channels));
  put32(fmt, static_cast<uint32_t>(sampleRate));
  put32(fmt, 16000);  // average bytes a second
  put16(fmt, 1);      // block alignment
  put16(fmt, 0);      // bits per sample
  // The five fields that follow: 2 + 4 + 2 + 2 + 2 = 12 bytes after the 18 of the common part.
  put16(fmt, 12);     // extra bytes
  put16(fmt, 1);      // id: MPEG
  put32(fmt, 2);      // flags: no padding
  put16(fmt, 418);    // block size
  put16(fmt, 1);      // frames a block
  put16(fmt, 1393);   // codec delay
  return riffFile("WAVE", {{"fmt ", fmt}, {"data", stream}});
}

std::vector<OggPage> oggPages(const std::vector<uint8_t>& file) {
  std::vector<OggPage> pages;
  for (size_t at = 0; at < file.size();) {
    if (file.size() - at < 27 || std::memcmp(file.data() + at, "OggS", 4) != 0 ||
        file.size() - at < 27u + file[at + 26])
      throw std::runtime_error("not an Ogg page at " + std::to_string(at));
    const size_t headerSize = 27u + file[at + 26];
    size_t bodySize = 0;
    for (size_t i = at + 27; i < at + headerSize; ++i) bodySize += file[i];
    if (file.size() - at - headerSize < bodySize)
      throw std::runtime_error("an Ogg page cut short at " + std::to_string(at));
    const auto begin = file.begin() + static_cast<ptrdiff_t>(at);
    pages.push_back({std::vector<uint8_t>(begin, begin + static_cast<ptrdiff_t>(headerSize)),
                     std::vector<uint8_t>(begin + static_cast<ptrdiff_t>(headerSize),
                                          begin + static_cast<ptrdiff_t>(headerSize + bodySize))});
    at += headerSize + bodySize;
  }
  return pages;
}

std::vector<std::vector<uint8_t>> oggPackets(const OggPage& page) {
  std::vector<std::vector<uint8_t>> packets;
  size_t segment = 27, at = 0;
  // A page that goes on with the packet of the one before begins with that packet's end.
  if (page.header[5] & 1) {
    while (segment < page.header.size() && page.header[segment] == 255)
      at += page.header[segment++];
    if (segment < page.header.size()) at += page.header[segment++];
  }
  std::vector<uint8_t> packet;
  for (; segment < page.header.size(); ++segment) {
    const uint8_t lace = page.header[segment];
    packet.insert(packet.end(), page.body.begin() + static_cast<ptrdiff_t>(at),
                  page.body.begin() + static_cast<ptrdiff_t>(at + lace));
    at += lace;
    if (lace < 255) {
      packets.push_back(std::move(packet));
      packet.clear();
    }
  }
  return packets;
}

OggPage oggPage(const std::vector<std::vector<uint8_t>>& packets, uint8_t flags, int64_t granule,
                uint32_t serial, uint32_t sequence) {
  OggPage page;
  page.header = {'O', 'g', 'g', 'S', 0, flags};
  for (int i = 0; i < 8; ++i)
    page.header.push_back(static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i)));
  put32(page.header, serial);
  put32(page.header, sequence);
  put32(page.header, 0);  // the checksum, made by oggFile
  page.header.push_back(0);
  for (const std::vector<uint8_t>& packet : packets) {
    for (size_t left = packet.size();; left -= 255) {
      page.header.push_back(static_cast<uint8_t>(std::min<size_t>(left, 255)));
      if (left < 255) break;
    }
    page.body.insert(page.body.end(), packet.begin(), packet.end());
  }
  if (page.header.size() - 27 > 255) throw std::runtime_error("too many segments for one page");
  page.header[26] = static_cast<uint8_t>(page.header.size() - 27);
  return page;
}

uint32_t oggSerial(const OggPage& page) {
  uint32_t serial = 0;
  for (int i = 3; i >= 0; --i) serial = serial << 8 | page.header[14 + static_cast<size_t>(i)];
  return serial;
}

void setOggSequence(OggPage& page, uint32_t sequence) {
  for (size_t i = 0; i < 4; ++i) page.header[18 + i] = static_cast<uint8_t>(sequence >> (8 * i));
}

std::vector<uint8_t> oggFile(std::vector<OggPage> pages) {
  std::vector<uint8_t> out;
  for (OggPage& p : pages) {
    ogg_page page{p.header.data(), static_cast<long>(p.header.size()), p.body.data(),
                  static_cast<long>(p.body.size())};
    ogg_page_checksum_set(&page);
    out.insert(out.end(), p.header.begin(), p.header.end());
    out.insert(out.end(), p.body.begin(), p.body.end());
  }
  return out;
}

std::vector<uint8_t> riffFile(const std::string& form, const std::vector<RiffChunk>& chunks,
                              int64_t declaredSize) {
  std::vector<uint8_t> body(form.begin(), form.end());
  for (const RiffChunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    put32(body, c.declaredSize < 0 ? static_cast<uint32_t>(c.body.size()) : static_cast<uint32_t>(c.declaredSize));
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put32(out, declaredSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declaredSize));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> pcmFormat(int channels, int sampleRate, int bitsPerSample) {
  std::vector<uint8_t> out;
  // Bytes in one frame: 2 channels of 16 bits make 4, so 44100 Hz gives 176400 bytes a second.
  const int blockAlign = channels * bitsPerSample / 8;
  put16(out, 1);
  put16(out, static_cast<uint16_t>(channels));
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * static_cast<uint32_t>(blockAlign));
  put16(out, static_cast<uint16_t>(blockAlign));
  put16(out, static_cast<uint16_t>(bitsPerSample));
  return out;
}

std::vector<uint8_t> pcm16Samples(const std::vector<float>& interleaved) {
  std::vector<uint8_t> out;
  out.reserve(interleaved.size() * 2);
  // Clamping first keeps loud samples from wrapping round. The scale is symmetric: 1 becomes
  // 32767, -1 becomes -32767, and 0.5 rounds to 16384.
  for (float v : interleaved)
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(
                   std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  return out;
}

std::vector<uint8_t> pcm16Wave(const std::vector<float>& interleaved, int channels,
                               int sampleRate) {
  return riffFile("WAVE", {{"fmt ", pcmFormat(channels, sampleRate, 16)},
                           {"data", pcm16Samples(interleaved)}});
}

std::vector<uint8_t> midiFile(const std::vector<MidiNote>& notes, uint32_t endTick,
                              uint8_t program) {
  struct Event {
    uint32_t tick;
    uint8_t bytes[3];
  };
  std::vector<Event> events;
  for (const MidiNote& n : notes) {
    events.push_back({n.start, {0x90, n.key, n.velocity}});
    events.push_back({n.start + n.length, {0x80, n.key, 0}});
  }
  // Note-offs before note-ons at the same tick, so that repeated keys sound again.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    // At equal ticks the status byte decides, and 0x80 (off) is less than 0x90 (on).
    return a.tick != b.tick ? a.tick < b.tick : a.bytes[0] < b.bytes[0];
  });
  // The program change comes at delta time 0, ahead of every note.
  std::vector<uint8_t> track = {0x00, 0xC0, program};
  uint32_t tick = 0;
  for (const Event& e : events) {
    // Times are stored as distances from the previous event, which is why the events must be
    // sorted: one note from 0 to 480 with endTick 960 gives 0, 480 and 480.
    putNumber(track, e.tick - tick);
    tick = e.tick;
    track.insert(track.end(), e.bytes, e.bytes + 3);
  }
  // An endTick before the last event gives 0, so the track then ends with that event.
  putNumber(track, endTick > tick ? endTick - tick : 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  // Format 0, one track, 0x01E0 = 480 ticks a quarter. No tempo event is written, so the
  // standard's default of 120 beats a minute holds.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                              'M', 'T', 'r', 'k'};
  putBe32(out, static_cast<uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// Frame i of a channel is at i * 2 + channel; at() throws when the range runs past the buffer. A
// steady sine of amplitude 0.5 measures about 0.354, and an empty range 0.
double rms(const std::vector<float>& stereo, int channel, size_t first, size_t count) {
  double sum = 0.0;
  for (size_t i = first; i < first + count; ++i) {
    double v = stereo.at(i * 2 + static_cast<size_t>(channel));
    sum += v * v;
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

float peak(const std::vector<float>& stereo, int channel, size_t first, size_t count) {
  float p = 0.0f;
  for (size_t i = first; i < first + count; ++i)
    p = std::max(p, std::fabs(stereo.at(i * 2 + static_cast<size_t>(channel))));
  return p;
}

// Correlates the range with a cosine and a sine, and hypot joins the two so that the tone's phase
// does not matter. The factor 2 / count turns the sum into an amplitude, so a sine of 0.5 measures
// about 0.5 when the range spans whole cycles; a partial cycle lets other components leak in.
double toneAmplitude(const std::vector<float>& stereo, int channel, size_t first, size_t count,
                     double frequency, int sampleRate) {
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double v = stereo.at((first + i) * 2 + static_cast<size_t>(channel));
    double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
    re += v * std::cos(phase);
    im -= v * std::sin(phase);
  }
  return count ? 2.0 * std::hypot(re, im) / static_cast<double>(count) : 0.0;
}

}  // namespace tavrin::testing
