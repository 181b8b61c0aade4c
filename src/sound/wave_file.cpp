// The RIFF walk over the file's bytes and the decoding of the chunks it found.
#include "sound/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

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

// Codecs whose samples carry no more than 16 bits: kept as 16-bit integers, which the decoder's
// floats are exactly, scaled.
bool sixteenBitsOrFewer(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
    case SF_FORMAT_GSM610:
    case SF_FORMAT_VOX_ADPCM:
    case SF_FORMAT_NMS_ADPCM_16:
    case SF_FORMAT_NMS_ADPCM_24:
    case SF_FORMAT_NMS_ADPCM_32:
    case SF_FORMAT_G721_32:
    case SF_FORMAT_G723_24:
    case SF_FORMAT_G723_40:
    case SF_FORMAT_DWVW_12:
    case SF_FORMAT_DWVW_16:
      return true;
    default:
      return false;
  }
}

template <typename T>
T cleanSample(T v) {
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(v) ? v : T{0};
  return v;
}

// Decodes every frame into samples, keeping out.channels of the file's channels. Refuses, with a
// log line, a sound past an hour or past the memory limit: as soon as the decoder says it will
// be, or when decoding gets there.
template <typename T, typename Read>
bool readSamples(SNDFILE* file, const SF_INFO& info, std::string* refusal, const SampleData& out,
                 std::vector<T>& samples, Read read) {
  const size_t kept = static_cast<size_t>(out.channels);
  const size_t frameBytes = kept * sizeof(T);
  const uint64_t hour = static_cast<uint64_t>(info.samplerate) * kMaxSeconds;
  const uint64_t maxFrames = std::min<uint64_t>(hour, kMaxSoundBytes / frameBytes);
  auto refuse = [&](uint64_t frames) {
    char why[96];
    if (frames > hour)
      std::snprintf(why, sizeof why, "it lasts longer than %d seconds", kMaxSeconds);
    else
      std::snprintf(why, sizeof why, "its samples would take %llu bytes, more than %zu",
                    static_cast<unsigned long long>(frames * frameBytes), kMaxSoundBytes);
    if (refusal) *refusal = why;
    return false;
  };
  if (info.frames > 0 && static_cast<uint64_t>(info.frames) > maxFrames) return refuse(static_cast<uint64_t>(info.frames));
  if (info.frames > 0) samples.reserve(static_cast<size_t>(info.frames) * kept);

  const size_t channels = static_cast<size_t>(info.channels);
  const int blockFrames = static_cast<int>(std::clamp<size_t>(65536 / channels, 1, 4096));
  std::vector<T> block(static_cast<size_t>(blockFrames) * channels);
  uint64_t frames = 0;
  for (;;) {
    const sf_count_t got = read(file, block.data(), blockFrames);
    if (got <= 0) break;
    frames += static_cast<uint64_t>(got);
    if (frames > maxFrames) return refuse(frames);
    for (sf_count_t i = 0; i < got; ++i) {
      const T* frame = block.data() + static_cast<size_t>(i) * channels;
      for (size_t c = 0; c < kept; ++c) samples.push_back(cleanSample(frame[c]));
    }
  }
  samples.shrink_to_fit();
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

uint64_t waveLengthWanted(std::span<const uint8_t> file) {
  const uint64_t fileEnd = file.size();
  uint64_t riff = 0;
  for (;;) {
    riff = findChunk(file, riff, fileEnd, "RIFF");
    if (riff + 12 > fileEnd) return 0;
    if (isId(file.data() + riff + 8, "WAVE")) break;
    riff = chunkEnd(riff, get32(file.data() + riff + 4));
  }
  const uint64_t declaredEnd = riff + 8 + get32(file.data() + riff + 4);
  const uint64_t formEnd = std::min(declaredEnd, fileEnd);
  // Past the end of the file a chunk's end is only what its size says.
  auto wanted = [&](uint64_t at) { return at + 8 <= fileEnd ? at + 8 + get32(file.data() + at + 4) : at + 8; };
  const uint64_t fmt = findChunk(file, riff + 12, formEnd, "fmt ");
  if (fmt >= formEnd) return declaredEnd > fileEnd ? declaredEnd : 0;
  if (wanted(fmt) > fileEnd) return wanted(fmt);
  const uint64_t data = findChunk(file, chunkEnd(fmt, get32(file.data() + fmt + 4)), formEnd, "data");
  if (data >= formEnd) return declaredEnd > fileEnd ? declaredEnd : 0;
  return wanted(data) > fileEnd ? wanted(data) : 0;
}

bool decodeWave(const WaveChunks& chunks, SampleData& out, std::string* refusal) {
  out = SampleData{};
  const uint64_t formatSize = chunks.format.size();
  const uint64_t dataSize = chunks.samples.size();
  const size_t pad = static_cast<size_t>(formatSize & 1);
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
  if (!file) return false;
  if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
    if (refusal)
      *refusal = "a rate of " + std::to_string(info.samplerate) + " Hz is outside " +
                 std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz";
    return false;
  }
  out.sampleRate = info.samplerate;
  out.channels = std::min(info.channels, 2);
  out.type = sixteenBitsOrFewer(info.format) ? SampleData::Type::Int16 : SampleData::Type::Float;
  const bool decoded =
      out.type == SampleData::Type::Int16
          ? readSamples(file.get(), info, refusal, out, out.int16, &sf_readf_short)
          : readSamples(file.get(), info, refusal, out, out.floats, &sf_readf_float);
  if (!decoded || out.frames() == 0) {
    out = SampleData{};
    return false;
  }
  return true;
}

}  // namespace tavrin
