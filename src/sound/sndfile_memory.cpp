// Virtual I/O callbacks over byte ranges, and the fold of decoded frames to stereo.
#include "sound/sndfile_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/ogg_vorbis_headers.h"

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
  // libsndfile would refuse it too, but keep the Vorbis decoder state it had begun.
  if (vorbisHeadersBroken(*this)) return nullptr;
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, this);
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
  const size_t done =
      f->copy(static_cast<uint64_t>(f->position_), out,
              static_cast<size_t>(std::min<sf_count_t>(count, f->size_ - f->position_)));
  f->position_ += static_cast<sf_count_t>(done);
  return static_cast<sf_count_t>(done);
}

size_t MemoryFile::copy(uint64_t at, void* out, size_t count) const {
  auto* dst = static_cast<uint8_t*>(out);
  size_t done = 0;
  uint64_t partStart = 0;
  for (const auto& part : parts_) {
    if (done == count) break;
    const uint64_t from = at + done;
    if (from < partStart + part.size()) {
      const size_t offset = static_cast<size_t>(from - partStart);
      const size_t n = std::min(part.size() - offset, count - done);
      std::memcpy(dst + done, part.data() + offset, n);
      done += n;
    }
    partStart += part.size();
  }
  return done;
}

sf_count_t MemoryFile::write(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryFile::tell(void* self) { return static_cast<MemoryFile*>(self)->position_; }

void toStereo(const float* in, int channels, int frames, float* out) {
  for (int i = 0; i < frames; ++i) {
    const float* frame = in + static_cast<size_t>(i) * static_cast<size_t>(channels);
    float left = frame[0];
    float right = channels > 1 ? frame[1] : frame[0];
    out[2 * i] = std::isfinite(left) ? left : 0.0f;
    out[2 * i + 1] = std::isfinite(right) ? right : 0.0f;
  }
}

}  // namespace tavrin
