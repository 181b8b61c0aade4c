// The RIFF walk over the file's bytes and the decoding of the chunks it found.
#include "sound/wave_file.h"

#include <cstring>
#include <memory>

#include "sound/sndfile_memory.h"

namespace tavrin {
namespace {

uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool isId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Chunks are word-aligned: an odd-sized body is followed by one pad byte.
uint64_t chunkEnd(uint64_t at, uint32_t size) { return at + 8 + size + (size & 1); }

// The position of the first chunk with the id among the chunks from `at` up to `end`, or of `end`
// when there is none.
uint64_t findChunk(std::span<const uint8_t> file, uint64_t at, uint64_t end, const char* id) {
  while (at + 8 <= end) {
    if (isId(file.data() + at, id)) return at;
    at = chunkEnd(at, get32(file.data() + at + 4));
  }
  return end;
}

// The body of the chunk at `at`, or false when the file ends before it does.
bool chunkBody(std::span<const uint8_t> file, uint64_t at, std::span<const uint8_t>& body) {
  const uint64_t size = get32(file.data() + at + 4);
  if (at + 8 + size > file.size()) return false;
  body = file.subspan(static_cast<size_t>(at + 8), static_cast<size_t>(size));
  return true;
}

}  // namespace

bool findWaveChunks(std::span<const uint8_t> file, WaveChunks& out) {
  const uint64_t fileEnd = file.size();
  uint64_t riff = 0;
  for (;;) {
    riff = findChunk(file, riff, fileEnd, "RIFF");
    if (riff + 12 > fileEnd) return false;
    if (isId(file.data() + riff + 8, "WAVE")) break;
    riff = chunkEnd(riff, get32(file.data() + riff + 4));
  }
  // The children are searched only within the form as far as the file holds it.
  const uint64_t formEnd = std::min<uint64_t>(riff + 8 + get32(file.data() + riff + 4), fileEnd);

  const uint64_t fmt = findChunk(file, riff + 12, formEnd, "fmt ");
  if (fmt >= formEnd || !chunkBody(file, fmt, out.format)) return false;
  const uint64_t data =
      findChunk(file, chunkEnd(fmt, static_cast<uint32_t>(out.format.size())), formEnd, "data");
  if (data >= formEnd || !chunkBody(file, data, out.samples)) return false;
  return true;
}

bool decodeWave(const WaveChunks& chunks, DecodedSound& out) {
  out = DecodedSound{};
  const uint64_t formatSize = chunks.format.size();
  const uint64_t dataSize = chunks.samples.size();
  const uint64_t pad = formatSize & 1;
  const uint64_t riffSize = 4 + 8 + formatSize + pad + 8 + dataSize;
  if (riffSize > 0xFFFFFFFFu) return false;

  // A minimal file of just these two chunks, so that the decoder sees what the walk chose.
  uint8_t head[12 + 8];
  std::memcpy(head, "RIFF", 4);
  put32(head + 4, static_cast<uint32_t>(riffSize));
  std::memcpy(head + 8, "WAVEfmt ", 8);
  put32(head + 16, static_cast<uint32_t>(formatSize));
  uint8_t dataHead[1 + 8] = {0};
  std::memcpy(dataHead + 1, "data", 4);
  put32(dataHead + 5, static_cast<uint32_t>(dataSize));

  MemoryFile memory;
  memory.append(head);
  memory.append(chunks.format);
  memory.append(std::span<const uint8_t>(dataHead + 1 - pad, 8 + pad));
  memory.append(chunks.samples);
  SF_INFO info;
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(memory.open(info), &sf_close);
  if (!file || info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) return false;

  const size_t maxFrames = static_cast<size_t>(info.samplerate) * kMaxSeconds;
  constexpr int kBlock = 4096;
  std::vector<float> block(static_cast<size_t>(kBlock) * info.channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlock);
    if (got <= 0) break;
    const size_t at = out.stereo.size();
    if (at / 2 + static_cast<size_t>(got) > maxFrames) return false;
    out.stereo.resize(at + static_cast<size_t>(got) * 2);
    toStereo(block.data(), info.channels, static_cast<int>(got), out.stereo.data() + at);
  }
  out.sampleRate = info.samplerate;
  return out.frames() > 0;
}

}  // namespace tavrin
