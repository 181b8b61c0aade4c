// Virtual I/O callbacks over byte ranges, and the fold of decoded frames to stereo.
#include "sound/sndfile_memory.h"

#include <cmath>
#include <cstring>

namespace tavrin {

// Presents separate byte ranges to libsndfile as one seekable file. append records a range without
// copying it and grows the total size; open rewinds and passes this object as the user data, which
// the static callbacks cast back. seek, read and tell share one position, so an object serves one
// open sound file at a time.
void MemoryFile::append(std::span<const uint8_t> part) {
  if (part.empty()) return;
  parts_.push_back(part);
  size_ += static_cast<sf_count_t>(part.size());
}

SNDFILE* MemoryFile::open(SF_INFO& info) {
  static SF_VIRTUAL_IO io = {&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read,
                             &MemoryFile::write, &MemoryFile::tell};
  position_ = 0;
  info = SF_INFO{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, this);
  // A file without channels or a rate is closed here, so a null result leaves the caller nothing
  // to close.
  if (file && (info.channels <= 0 || info.samplerate <= 0)) {
    sf_close(file);
    file = nullptr;
  }
  return file;
}

sf_count_t MemoryFile::length(void* self) { return static_cast<MemoryFile*>(self)->size_; }

sf_count_t MemoryFile::seek(sf_count_t offset, int whence, void* self) {
  auto* f = static_cast<MemoryFile*>(self);
  sf_count_t base = whence == SEEK_CUR ? f->position_ : whence == SEEK_END ? f->size_ : 0;
  sf_count_t to = base + offset;
  // A negative target fails and leaves the position alone; one past the end is accepted, and read
  // then returns 0.
  if (to < 0) return -1;
  f->position_ = to;
  return to;
}

sf_count_t MemoryFile::read(void* out, sf_count_t count, void* self) {
  auto* f = static_cast<MemoryFile*>(self);
  if (count <= 0 || f->position_ >= f->size_) return 0;
  if (count > f->size_ - f->position_) count = f->size_ - f->position_;
  auto* dst = static_cast<uint8_t*>(out);
  sf_count_t done = 0;
  sf_count_t partStart = 0;
  // Walks the ranges, copying where the position falls inside one. With ranges of 20 and 16 bytes,
  // position 18 and count 10, the first gives 2 bytes and the second 8.
  for (const auto& part : f->parts_) {
    const sf_count_t partSize = static_cast<sf_count_t>(part.size());
    const sf_count_t at = f->position_ + done;
    if (done < count && at < partStart + partSize) {
      const sf_count_t offset = at - partStart;
      sf_count_t n = partSize - offset;
      if (n > count - done) n = count - done;
      std::memcpy(dst + done, part.data() + offset, static_cast<size_t>(n));
      done += n;
    }
    partStart += partSize;
  }
  f->position_ += done;
  return done;
}

sf_count_t MemoryFile::write(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryFile::tell(void* self) { return static_cast<MemoryFile*>(self)->position_; }

void toStereo(const float* in, int channels, int frames, float* out) {
  for (int i = 0; i < frames; ++i) {
    const float* frame = in + static_cast<size_t>(i) * channels;
    float left = frame[0];
    float right = channels > 1 ? frame[1] : frame[0];
    out[2 * i] = std::isfinite(left) ? left : 0.0f;
    out[2 * i + 1] = std::isfinite(right) ? right : 0.0f;
  }
}

}  // namespace tavrin
