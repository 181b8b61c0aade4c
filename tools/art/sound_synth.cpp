// The synthesiser's building blocks and the system sounds, encoded by libsndfile.
#include "art/sound_synth.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/file_replace.h"

namespace tavrin::art {
namespace {

// Builds sounds as float sample buffers and writes them as sound files. A sound starts either as
// decaying sine partials that go through a room, or as seeded noise shaped by filters and an
// envelope. It is then scaled to a peak, faded at its edges, made stereo where wanted and handed
// to libsndfile. The sample rate travels beside the samples as a plain argument, so synthesis and
// writing must be given the same one, or pitch and length change.
constexpr float kPi = 3.14159265f;

// The file libsndfile encodes into, in memory; it seeks back to fill in the header's sizes.
struct MemorySink {
  std::vector<uint8_t> bytes;
  sf_count_t position = 0;

  static sf_count_t length(void* self) {
    return static_cast<sf_count_t>(static_cast<MemorySink*>(self)->bytes.size());
  }
  static sf_count_t seek(sf_count_t offset, int whence, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    sf_count_t base = whence == SEEK_CUR ? s->position
                      : whence == SEEK_END ? static_cast<sf_count_t>(s->bytes.size())
                                           : 0;
    s->position = std::max<sf_count_t>(0, base + offset);
    return s->position;
  }
  static sf_count_t read(void* out, sf_count_t count, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(s->bytes.size()) - s->position, 0, count);
    std::memcpy(out, s->bytes.data() + s->position, static_cast<size_t>(n));
    s->position += n;
    return n;
  }
  static sf_count_t write(const void* in, sf_count_t count, void* self) {
    auto* s = static_cast<MemorySink*>(self);
    size_t end = static_cast<size_t>(s->position + count);
    if (s->bytes.size() < end) s->bytes.resize(end);
    std::memcpy(s->bytes.data() + s->position, in, static_cast<size_t>(count));
    s->position += count;
    return count;
  }
  static sf_count_t tell(void* self) { return static_cast<MemorySink*>(self)->position; }
};

// The two notes rise, while those of loadChime fall. The second ends at 0.09 + 1.1 = 1.19 s, and
// the default reverb tail extends the result to about 1.99 s.
std::vector<float> saveChime(float rate) {
  std::vector<float> s;
  bell(s, rate, 0, 1046.5f, 0.9f, 0.5f);   // C6
  bell(s, rate, 0.09f, 1568, 1.1f, 0.45f); // G6
  return reverb(s, rate, 0.35f);
}

std::vector<float> loadChime(float rate) {
  std::vector<float> s;
  bell(s, rate, 0, 1568, 0.8f, 0.45f);
  bell(s, rate, 0.1f, 1174.7f, 1.0f, 0.45f);  // D6
  return reverb(s, rate, 0.35f);
}

// A soft puff: band-passed noise sweeping down.
std::vector<float> windowPuff(float rate) {
  Random r(5);
  size_t n = static_cast<size_t>(0.28f * rate);
  std::vector<float> s(n);
  Biquad f;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    if (i % 32 == 0) f.retune(Biquad::bandpass(rate, 2600 - 1800 * t, 1.2f));
    s[i] = f(noise(r)) * std::sin(kPi * t) * (1 - t);
  }
  return s;
}

}  // namespace

// Dividing by a0 here lets operator() work without a division; b1 stays 0. The frequency must lie
// between 0 and half the rate, and q must be above 0.
Biquad Biquad::bandpass(float rate, float freq, float q) {
  float w = 2 * kPi * freq / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  Biquad f;
  f.b0 = alpha / a0;
  f.b2 = -alpha / a0;
  f.a1 = -2 * std::cos(w) / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::lowpass(float rate, float freq, float q) {
  float w = 2 * kPi * freq / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  Biquad f;
  f.b0 = (1 - c) / 2 / a0;
  f.b1 = (1 - c) / a0;
  f.b2 = (1 - c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::highpass(float rate, float freq, float q) {
  float w = 2 * kPi * freq / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  Biquad f;
  f.b0 = (1 + c) / 2 / a0;
  f.b1 = -(1 + c) / a0;
  f.b2 = (1 + c) / 2 / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

void Biquad::retune(const Biquad& f) {
  b0 = f.b0;
  b1 = f.b1;
  b2 = f.b2;
  a1 = f.a1;
  a2 = f.a2;
}

float Biquad::operator()(float x) {
  // Needs the two previous inputs and outputs, so the older value of each pair is overwritten
  // first below.
  float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

void bell(std::vector<float>& out, float rate, float at, float freq, float length, float gain) {
  const float ratios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
  const float amps[] = {1.0f, 0.5f, 0.35f, 0.18f, 0.1f};
  size_t start = static_cast<size_t>(at * rate), n = static_cast<size_t>(length * rate);
  if (out.size() < start + n) out.resize(start + n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate, v = 0;
    for (int k = 0; k < 5; ++k) v += amps[k] * std::sin(2 * kPi * freq * ratios[k] * t) * std::exp(-t * (2.5f + static_cast<float>(3 * k)) / length);
    float attack = std::min(1.0f, t * 400);
    out[start + i] += v * gain * attack;
  }
}

std::vector<float> reverb(const std::vector<float>& dry, float rate, float wet, float tail) {
  std::vector<float> out(dry.size() + static_cast<size_t>(tail * rate), 0);
  std::copy(dry.begin(), dry.end(), out.begin());
  const float combs[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
  std::vector<float> sum(out.size(), 0);
  for (float d : combs) {
    size_t delay = static_cast<size_t>(d * rate);
    // Chosen so that an echo has dropped to a thousandth (-60 dB) after tail seconds: with d =
    // 0.0297 and tail = 0.8, each pass keeps about 0.77.
    float fb = std::pow(0.001f, d / tail);
    std::vector<float> buf(out.size(), 0);
    for (size_t i = 0; i < out.size(); ++i) {
      float in = i < dry.size() ? dry[i] : 0;
      buf[i] = in + (i >= delay ? buf[i - delay] * fb : 0);
      sum[i] += buf[i] * 0.25f;
    }
  }
  for (float d : {0.005f, 0.0017f}) {
    size_t delay = static_cast<size_t>(d * rate);
    std::vector<float> buf(sum.size(), 0);
    for (size_t i = 0; i < sum.size(); ++i) {
      // The all-passes run in series, in place on sum: they smear the echoes in time without
      // favouring a frequency.
      float delayed = i >= delay ? buf[i - delay] : 0;
      buf[i] = sum[i] + delayed * 0.5f;
      sum[i] = delayed - buf[i] * 0.5f;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] += sum[i] * wet;
  return out;
}

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // Silence stays as it is instead of being divided by zero.
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

void fadeEdges(std::vector<float>& s, float rate, float seconds) {
  size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

std::vector<float> finished(std::vector<float> s, float rate, float peak) {
  normalise(s, peak);
  fadeEdges(s, rate, 0.005f);
  return s;
}

std::vector<float> pageTurn(float rate, uint32_t seed) {
  Random r(seed);
  size_t n = static_cast<size_t>(0.35f * rate);
  std::vector<float> s(n);
  Biquad hp = Biquad::highpass(rate, 1800), lp = Biquad::lowpass(rate, 7000);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    float env = std::exp(-std::pow((t - 0.35f) / 0.18f, 2.0f)) + 0.6f * std::exp(-std::pow((t - 0.72f) / 0.06f, 2.0f));
    float grain = r.uniform() < 0.3f ? 1.0f : 0.4f;
    s[i] = lp(hp(noise(r))) * env * grain;
  }
  return s;
}

bool writeSound(const std::string& path, const std::vector<float>& samples, int rate, int channels, int format) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  MemorySink sink;
  SF_VIRTUAL_IO io = {&MemorySink::length, &MemorySink::seek, &MemorySink::read, &MemorySink::write,
                      &MemorySink::tell};
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!f) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  bool ok = sf_writef_float(f, samples.data(), frames) == frames;
  if (sf_close(f) != 0 || !ok) return false;
  int error = 0;
  if (writeFileReplacing(path, sink.bytes.data(), sink.bytes.size(), &error)) return true;
  std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(error));
  return false;
}

std::vector<float> stereo(const std::vector<float>& mono, float spread) {
  std::vector<float> out(mono.size() * 2);
  // The spread is in samples, not seconds: 12 at 44100 Hz is about 0.27 ms.
  size_t delay = static_cast<size_t>(spread);
  for (size_t i = 0; i < mono.size(); ++i) {
    out[2 * i] = mono[i];
    out[2 * i + 1] = i >= delay ? mono[i - delay] : 0;
  }
  return out;
}

bool makeSystemSounds(const std::string& game) {
  ::mkdir((game + "/Dat").c_str(), 0755);
  ::mkdir((game + "/Dat/Sud").c_str(), 0755);
  const float hi = 44100, lo = 22050;
  std::string sud = game + "/Dat/Sud/";
  bool ok = true;
  // The &= does not short-circuit, so the remaining sounds are still written after one fails.
  ok &= writeSound(sud + "Save.wav", stereo(finished(saveChime(hi), hi, 0.7f), 12), 44100, 2,
                   SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ok &= writeSound(sud + "Load.wav", finished(loadChime(lo), lo, 0.7f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);
  ok &= writeSound(sud + "WinDel.wav", finished(windowPuff(lo), lo, 0.6f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_ULAW);
  ok &= writeSound(sud + "Log.wav", finished(pageTurn(lo, 3), lo, 0.6f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM);
  return ok;
}

}  // namespace tavrin::art
