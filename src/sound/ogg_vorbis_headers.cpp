// Reads an Ogg Vorbis file's headers the way libsndfile does, with the same page library, to tell
// whether it would stop inside them.
#include "sound/ogg_vorbis_headers.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>

namespace tavrin {
namespace {

// Where libsndfile reads the twelve bytes it tells a file's kind by: past the ID3v2 tags it
// skips, each as long as the file goes on after it. It goes past a tag by reading on from where
// it read the tag's first bytes, to the tag's end or past those twelve bytes if the tag is
// shorter; a tag too long for its header buffer it seeks past instead, to the tag's length as an
// offset into the file.
uint64_t kindBytesAt(const MemoryFile& file) {
  constexpr uint64_t kLongestTagRead = 51200;
  uint64_t at = 0, tags = 0;
  uint8_t bytes[12];
  while (file.copy(at, bytes, sizeof bytes) == sizeof bytes && std::memcmp(bytes, "ID3", 3) == 0 &&
         bytes[3] >= 2 && bytes[3] <= 4) {
    const uint64_t length =
        10 + (uint64_t{bytes[6] & 0x7Fu} << 21 | uint64_t{bytes[7] & 0x7Fu} << 14 |
              uint64_t{bytes[8] & 0x7Fu} << 7 | uint64_t{bytes[9] & 0x7Fu});
    if (tags + length >= file.size()) break;
    at = length > kLongestTagRead ? length : at + std::max<uint64_t>(length, 12);
    tags += length;
  }
  return at;
}

// The pages libsndfile's Ogg reader finds: it hands the page library the twelve bytes it told the
// kind by, then reads the file on from its thirteenth byte, tags or none (for a file without tags
// that is the file as it lies).
class Pages {
 public:
  Pages(const MemoryFile& file, uint64_t kindAt) : file_(file) {
    ogg_sync_init(&sync_);
    char* buffer = ogg_sync_buffer(&sync_, kKindBytes);
    if (buffer) ogg_sync_wrote(&sync_, static_cast<long>(file.copy(kindAt, buffer, kKindBytes)));
  }
  ~Pages() { ogg_sync_clear(&sync_); }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  // The next whole page with a good checksum, bytes that are none skipped; false at the end.
  bool next(ogg_page& page) {
    for (;;) {
      const long found = ogg_sync_pageseek(&sync_, &page);
      if (found > 0) return true;
      if (found < 0) continue;
      constexpr long kRead = 4096;
      char* buffer = ogg_sync_buffer(&sync_, kRead);
      const size_t got = buffer ? file_.copy(read_, buffer, kRead) : 0;
      if (got == 0) return false;
      ogg_sync_wrote(&sync_, static_cast<long>(got));
      read_ += got;
    }
  }

 private:
  static constexpr size_t kKindBytes = 12;
  const MemoryFile& file_;
  ogg_sync_state sync_;
  uint64_t read_ = kKindBytes;
};

// A logical stream set up as libsndfile sets it up: reset to the serial number, so that its first
// page may carry any page number.
class Stream {
 public:
  explicit Stream(int serial) {
    ogg_stream_init(&state, 0);
    ogg_stream_reset_serialno(&state, serial);
  }
  ~Stream() { ogg_stream_clear(&state); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ogg_stream_state state;
};

// How libsndfile tells a Vorbis stream's first page: the flag, and the body's first bytes.
bool beginsVorbisStream(ogg_page& page) {
  return ogg_page_bos(&page) && page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
}

// The checks libvorbis makes of an identification header, on its fields as the format lays
// them out (least significant bit first): version 0, at least one channel, a rate, block sizes
// of 64 to 8192 samples, the short one no longer, and the framing bit.
bool identificationAccepted(const ogg_packet& packet) {
  if (packet.bytes < 30) return false;
  const uint8_t* p = packet.packet;
  auto le32 = [](const uint8_t* q) {
    return uint32_t{q[0]} | uint32_t{q[1]} << 8 | uint32_t{q[2]} << 16 | uint32_t{q[3]} << 24;
  };
  const int shortBlock = p[28] & 0x0F, longBlock = p[28] >> 4;
  return p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0 && le32(p + 7) == 0 && p[11] != 0 &&
         le32(p + 12) != 0 && shortBlock >= 6 && longBlock >= shortBlock && longBlock <= 13 &&
         (p[29] & 1) != 0;
}

}  // namespace

bool vorbisHeadersBroken(const MemoryFile& file) {
  const uint64_t kindAt = kindBytesAt(file);
  char kind[12];
  if (file.copy(kindAt, kind, sizeof kind) != sizeof kind || std::memcmp(kind, "OggS", 4) != 0)
    return false;
  Pages pages(file, kindAt);
  ogg_page page;
  // Behind ID3 tags libsndfile reads an Ogg stream's headers and then refuses the file as
  // embedded. Which of the pages it meets it takes for the first matters little then: any that
  // begins a Vorbis stream counts.
  if (kindAt > 0) {
    while (pages.next(page))
      if (beginsVorbisStream(page)) return true;
    return false;
  }

  // libsndfile takes the first page for the stream's and reads it as Vorbis when it begins a
  // stream with an identification header; anything else it refuses, or reads as another codec,
  // without ever starting a Vorbis decoder.
  if (!pages.next(page) || !beginsVorbisStream(page)) return false;
  Stream stream(ogg_page_serialno(&page));
  ogg_packet packet;
  if (ogg_stream_pagein(&stream.state, &page) < 0 ||
      ogg_stream_packetout(&stream.state, &packet) != 1)
    return false;

  // From here on every failure is one libsndfile does not clean up after.
  if (!packet.b_o_s || ogg_stream_packetpeek(&stream.state, nullptr) != 0 ||
      !identificationAccepted(packet))
    return true;
  // The comment and setup headers, over as many pages as they take; pages of other streams are
  // passed over, and the stream's last page ends it.
  bool ended = false;
  for (int headers = 0; headers < 2;) {
    const int got = ogg_stream_packetout(&stream.state, &packet);
    if (got < 0) return true;  // a page is missing
    if (got > 0) {
      ++headers;
      continue;
    }
    if (ended) return true;
    do {
      if (!pages.next(page)) return true;
    } while (ogg_page_serialno(&page) != stream.state.serialno);
    ended = ogg_page_eos(&page) != 0;
    if (ogg_stream_pagein(&stream.state, &page) < 0) return true;
  }
  return false;
}

}  // namespace tavrin
