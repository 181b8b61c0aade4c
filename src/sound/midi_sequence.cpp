// The Standard MIDI File reader: chunks, variable-length numbers, running status, the tempo map.
#include "sound/midi_sequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavrin {
namespace {

// Turns the bytes of a Standard MIDI File into one list of events, each stamped with its output
// frame. parse() finds the MIDI data, checks the header and gives each track chunk to a
// TrackReader, which appends events in ticks, tempo changes and system exclusive bytes to shared
// lists. Ticks become frames only after the last track is read, because a tempo change in one
// track governs them all. The byte helpers check no bounds, so their callers first make sure that
// enough bytes remain.
uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// RIFF stores its sizes low byte first, unlike the MIDI chunks inside it: 10 02 00 00 is 0x210, or
// 528.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The MIDI data of the bytes: the bytes themselves, or the 'data' chunk of a RIFF 'RMID' form.
std::span<const uint8_t> midiData(std::span<const uint8_t> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "RMID", 4) != 0)
    return file;
  // The stated size leaves out the first 8 bytes. The sum is made in 64 bits so that a size near 4
  // GB cannot wrap, then capped by the bytes there are.
  const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(le32(file.data() + 4)),
                                          file.size());
  for (uint64_t at = 12; at + 8 <= end;) {
    const uint32_t size = le32(file.data() + at + 4);
    if (std::memcmp(file.data() + at, "data", 4) == 0) {
      const uint64_t body = std::min<uint64_t>(size, file.size() - (at + 8));
      return file.subspan(static_cast<size_t>(at + 8), static_cast<size_t>(body));
    }
    // A chunk of odd size is followed by a pad byte: size 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<uint64_t>(size) + (size & 1);
  }
  return {};
}

struct TempoChange {
  uint64_t tick;
  uint32_t microsPerQuarter;
};

struct TimedEvent {
  uint64_t tick;
  MidiEvent event;
};

class TrackReader {
 public:
  TrackReader(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

  // Reads the whole track; returns the tick at which it ends.
  uint64_t read(std::vector<TimedEvent>& events, std::vector<TempoChange>& tempos,
                std::vector<uint8_t>& sysex) {
    uint64_t tick = 0;
    uint8_t running = 0;
    uint32_t delta;
    // Each round takes one delta time and one event. A malformed number or event ends the track
    // there, and what was read before it is kept.
    while (number(delta) && p_ < end_) {
      tick += delta;
      const uint8_t b = *p_;
      if (b == 0xFF) {
        ++p_;
        uint32_t length;
        if (p_ >= end_) break;
        const uint8_t type = *p_++;
        // The length is compared with the bytes left before p_ moves, so p_ cannot pass end_.
        if (!number(length) || length > static_cast<size_t>(end_ - p_)) break;
        if (type == 0x2F) return tick;
        // Three bytes, high first: 07 A1 20 is 500000 microseconds per quarter note, or 120 beats
        // a minute.
        if (type == 0x51 && length == 3)
          tempos.push_back({tick, static_cast<uint32_t>(p_[0]) << 16 |
                                      static_cast<uint32_t>(p_[1]) << 8 | p_[2]});
        p_ += length;
        running = 0;
      } else if (b == 0xF0 || b == 0xF7) {
        ++p_;
        uint32_t length;
        if (!number(length) || length > static_cast<size_t>(end_ - p_)) break;
        if (b == 0xF0) {
          // Only complete messages are sent; a 0xF7 continuation packet is dropped.
          uint32_t body = length;
          if (body > 0 && p_[body - 1] == 0xF7) --body;
          MidiEvent e;
          e.status = 0xF0;
          // An offset rather than a pointer, for the vector may move its bytes as later messages
          // are appended.
          e.sysexOffset = static_cast<uint32_t>(sysex.size());
          e.sysexLength = body;
          sysex.insert(sysex.end(), p_, p_ + body);
          events.push_back({tick, e});
        }
        p_ += length;
        running = 0;
      } else {
        if (b >= 0xF0) break;  // no other system message belongs in a file
        if (b & 0x80) {
          // Kept so that following channel events may leave out their status byte; meta and system
          // exclusive events clear it.
          running = b;
          ++p_;
        } else if (!running) {
          break;
        }
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two.
        const uint8_t kind = running & 0xF0;
        const size_t size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (static_cast<size_t>(end_ - p_) < size) break;
        MidiEvent e;
        e.status = running;
        e.data1 = p_[0] & 0x7F;
        e.data2 = size == 2 ? p_[1] & 0x7F : 0;
        p_ += size;
        events.push_back({tick, e});
      }
    }
    return tick;
  }

 private:
  // A variable-length number of at most four bytes.
  bool number(uint32_t& out) {
    // Seven bits a byte, high group first, with the top bit set on each byte but the last: 81 48
    // is 1 << 7 | 0x48 = 200. A fourth byte that still has its top bit set makes the number fail.
    out = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ >= end_) return false;
      const uint8_t b = *p_++;
      out = out << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

}  // namespace

bool looksLikeMidi(std::span<const uint8_t> file) {
  std::span<const uint8_t> data = midiData(file);
  return data.size() >= 4 && std::memcmp(data.data(), "MThd", 4) == 0;
}

bool MidiSequence::parse(std::span<const uint8_t> file, int sampleRate) {
  // Cleared before any check, so a failed parse leaves nothing of an earlier one.
  events.clear();
  sysex.clear();
  lengthFrames = 0;
  std::span<const uint8_t> data = midiData(file);
  if (data.size() < 14 || std::memcmp(data.data(), "MThd", 4) != 0) return false;
  const uint32_t headerSize = be32(data.data() + 4);
  if (headerSize < 6 || headerSize > data.size() - 8) return false;
  const uint16_t format = be16(data.data() + 8);
  const uint16_t division = be16(data.data() + 12);
  if (format > 2 || division == 0 || sampleRate <= 0) return false;

  // Seconds per tick: from the tempo for musical time, fixed for time code.
  double ticksPerQuarter = 0.0, secondsPerTick = 0.5 / division;
  if (division & 0x8000) {
    // The high byte is a negative frame rate: 0xE728 means 25 frames of 40 ticks, so a tick lasts
    // one millisecond.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (fps <= 0 || ticksPerFrame == 0) return false;
    secondsPerTick = 1.0 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
  } else {
    ticksPerQuarter = division;
  }

  std::vector<TimedEvent> timed;
  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;
  int tracks = 0;
  for (uint64_t at = 8 + static_cast<uint64_t>(headerSize); at + 8 <= data.size();) {
    const uint32_t size = be32(data.data() + at + 4);
    const uint64_t bodyEnd = std::min<uint64_t>(at + 8 + size, data.size());
    if (std::memcmp(data.data() + at, "MTrk", 4) == 0) {
      // Where this track's events begin. Both sides of it are in tick order, as the merge needs,
      // since deltas are never negative.
      const size_t first = timed.size();
      TrackReader reader(data.data() + at + 8, data.data() + bodyEnd);
      endTick = std::max(endTick, reader.read(timed, tempos, sysex));
      // Tracks play together: merged by time, earlier tracks first within a tick.
      std::inplace_merge(timed.begin(), timed.begin() + static_cast<std::ptrdiff_t>(first),
                         timed.end(),
                         [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
      ++tracks;
    }
    at += 8 + static_cast<uint64_t>(size);
  }
  if (tracks == 0) return false;
  // Stable, so of two changes on the same tick the one read later takes effect.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

  size_t nextTempo = 0;
  uint64_t tempoTick = 0;
  double tempoSeconds = 0.0;
  // Calls must come with ticks that never fall, for tempo changes already passed are not
  // revisited. With 480 ticks a quarter and a change to 250000 at tick 960, tick 1440 is 1.0 + 480
  // × 0.25 / 480 = 1.25 seconds, frame 55125 at 44100 Hz. Measuring from the last change keeps
  // rounding from adding up over events.
  auto frameAt = [&](uint64_t tick) {
    while (ticksPerQuarter > 0 && nextTempo < tempos.size() && tempos[nextTempo].tick <= tick) {
      tempoSeconds += static_cast<double>(tempos[nextTempo].tick - tempoTick) * secondsPerTick;
      tempoTick = tempos[nextTempo].tick;
      secondsPerTick = tempos[nextTempo].microsPerQuarter / 1e6 / ticksPerQuarter;
      ++nextTempo;
    }
    const double frames =
        (tempoSeconds + static_cast<double>(tick - tempoTick) * secondsPerTick) * sampleRate;
    // Far beyond any real piece; keeps the conversion defined for absurd files.
    constexpr double kLimit = 4e18;
    return static_cast<uint64_t>(std::llround(std::min(frames, kLimit)));
  };
  events.reserve(timed.size());
  for (const TimedEvent& t : timed) {
    MidiEvent e = t.event;
    e.frame = frameAt(t.tick);
    events.push_back(e);
  }
  lengthFrames = frameAt(endTick);
  return true;
}

}  // namespace tavrin
