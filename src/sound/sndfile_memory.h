// libsndfile reading from bytes in memory through its virtual I/O, and the fold to stereo.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavrin {

// A read-only file made of byte ranges laid end to end. The ranges, and this object, must stay
// where they are while a sound file opened on it is open.
class MemoryFile {
 public:
  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void append(std::span<const uint8_t> part);
  // Null when libsndfile cannot read the bytes as any format it knows.
  SNDFILE* open(SF_INFO& info);

  uint64_t size() const { return static_cast<uint64_t>(size_); }
  // Copies up to count bytes from offset at; the number copied, 0 at or past the end.
  size_t copy(uint64_t at, void* out, size_t count) const;

 private:
  static sf_count_t length(void* self);
  static sf_count_t seek(sf_count_t offset, int whence, void* self);
  static sf_count_t read(void* out, sf_count_t count, void* self);
  static sf_count_t write(const void* in, sf_count_t count, void* self);
  static sf_count_t tell(void* self);

  std::vector<std::span<const uint8_t>> parts_;
  sf_count_t size_ = 0;
  sf_count_t position_ = 0;
};

// Interleaved frames of any channel count as stereo: one channel goes to both sides, of more
// channels the first two are kept. A sample that is not finite becomes silence.
void toStereo(const float* in, int channels, int frames, float* out);

}  // namespace tavrin
