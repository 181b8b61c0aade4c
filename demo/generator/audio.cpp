// The demo's sounds: effects for the story, babbling voices made of formants, and the two pieces
// of music as Standard MIDI Files (the system sounds come from the shared synthesiser).
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets.h"
#include "platform/file_replace.h"
#include "sound.h"

namespace tavrin::demo {
namespace {

constexpr float kPi = 3.14159265f;

// ---- effects -----------------------------------------------------------------------------------

// Footsteps in fresh snow: crunchy bursts of filtered crackle.
std::vector<float> snowSteps(float rate) {
  Random r(9);
  std::vector<float> s(static_cast<size_t>(2.2f * rate), 0);
  Biquad lp = Biquad::lowpass(rate, 3500), hp = Biquad::highpass(rate, 300);
  for (int step = 0; step < 4; ++step) {
    size_t start = static_cast<size_t>((0.1f + static_cast<float>(step) * 0.5f) * rate), n = static_cast<size_t>(0.22f * rate);
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);
      float crackle = r.uniform() < 0.08f + 0.2f * (1 - t) ? noise(r) * 2 : noise(r) * 0.3f;
      s[start + i] += hp(lp(crackle)) * std::pow(1 - t, 1.5f) * std::min(1.0f, t * 30) * (step % 2 ? 0.85f : 1);
    }
  }
  return s;
}

// The little bell over a shop door.
std::vector<float> doorBell(float rate) {
  std::vector<float> s;
  Random r(13);
  for (int k = 0; k < 7; ++k) bell(s, rate, static_cast<float>(k) * 0.055f + r.uniform(0, 0.02f), 2637 * r.uniform(0.98f, 1.02f), 0.7f, 0.25f);
  return reverb(s, rate, 0.3f);
}

// The bells of the festival tower, far away.
std::vector<float> towerBell(float rate) {
  std::vector<float> s;
  bell(s, rate, 0, 392, 3.2f, 0.6f);
  bell(s, rate, 1.1f, 329.6f, 3.2f, 0.55f);
  bell(s, rate, 2.2f, 261.6f, 3.6f, 0.6f);
  return reverb(s, rate, 0.6f, 1.6f);
}

std::vector<float> wind(float rate) {
  Random r(17);
  size_t n = static_cast<size_t>(4 * rate);
  std::vector<float> s(n);
  Biquad f;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    if (i % 64 == 0) f.retune(Biquad::bandpass(rate, 500 + 350 * std::sin(t * 1.3f) + 200 * std::sin(t * 3.1f), 2.5f));
    s[i] = f(noise(r)) * (0.5f + 0.5f * std::sin(t * 1.1f)) * std::min(1.0f, t) * std::min(1.0f, (4 - t));
  }
  return s;
}

std::vector<float> sparkle(float rate) {
  std::vector<float> s;
  const float notes[] = {2093, 2637, 3136, 3951, 4186};
  for (int k = 0; k < 5; ++k) bell(s, rate, static_cast<float>(k) * 0.07f, notes[k], 0.6f, 0.25f);
  return reverb(s, rate, 0.45f);
}

std::vector<float> bookClose(float rate) {
  Random r(19);
  size_t n = static_cast<size_t>(0.3f * rate);
  std::vector<float> s(n);
  Biquad lp = Biquad::lowpass(rate, 900);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    s[i] = lp(noise(r)) * std::exp(-t * 30) * 2 + std::sin(2 * kPi * 95 * t) * std::exp(-t * 25) * 0.6f;
  }
  return s;
}

// ---- voices ----------------------------------------------------------------------------------------

struct Formants {
  // Centres of the three resonances, in Hz.
  float f1, f2, f3;
};

// Any character that is not a vowel takes the default, so the 'N' and the pause ' ' that babble
// makes land there too.
Formants vowel(char v) {
  switch (v) {
    case 'a': return {850, 1400, 2900};
    case 'i': return {330, 2600, 3300};
    case 'u': return {380, 1500, 2600};
    case 'e': return {520, 2150, 2950};
    case 'o': return {520, 900, 2800};
    default: return {300, 1200, 2700};  // the murmur of ん
  }
}

struct Voice {
  float pitch;   // Hz at the start of a phrase
  float breath;  // 0–1
  float speed;   // morae a second
};

// Babbles the morae of a romaji line with the character's voice: vowels through three
// resonators on a buzzing source, consonants as bursts and hisses, ',' a pause, '!' a lift,
// '?' a rise at the end, '-' a long vowel.
std::vector<float> babble(const std::string& line, const Voice& v, float rate, uint32_t seed) {
  Random r(seed);
  struct Mora {
    std::string consonant;
    char vowel;
    float length;
    float lift;
  };
  std::vector<Mora> morae;
  bool question = !line.empty() && line.back() == '?';
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (c == ',' || c == '.') {
      morae.push_back({"", ' ', 0.22f, 0});
      ++i;
      continue;
    }
    if (c == '!' || c == '?') {
      if (!morae.empty()) morae.back().lift += c == '!' ? 0.25f : 0;
      ++i;
      continue;
    }
    if (c == '-') {
      if (!morae.empty()) morae.back().length += 0.7f;
      ++i;
      continue;
    }
    std::string cons;
    while (i < line.size() && std::string("aiueo ,.!?-").find(line[i]) == std::string::npos) {
      if (line[i] == 'n' && (i + 1 == line.size() || std::string("aiueoy").find(line[i + 1]) == std::string::npos)) break;
      cons += line[i++];
    }
    if (cons.empty() && i < line.size() && line[i] == 'n') {
      morae.push_back({"n", 'N', 0.8f, 0});
      ++i;
      continue;
    }
    if (i >= line.size()) break;
    morae.push_back({cons, line[i++], 1, 0});
  }
  float moraSeconds = 1 / v.speed;
  float total = 0.1f;
  for (const Mora& m : morae) total += m.length * moraSeconds;
  std::vector<float> out(static_cast<size_t>((total + 0.3f) * rate), 0);
  Biquad res[3];
  Biquad hiss = Biquad::highpass(rate, 4200), burst = Biquad::bandpass(rate, 2500, 1.5f);
  Biquad tilt = Biquad::lowpass(rate, 2800);
  float phase = 0, t0 = 0.05f;
  Formants current = vowel('a');
  size_t index = static_cast<size_t>(t0 * rate);
  float elapsed = 0;
  for (size_t m = 0; m < morae.size(); ++m) {
    const Mora& mo = morae[m];
    size_t n = static_cast<size_t>(mo.length * moraSeconds * rate);
    Formants target = vowel(mo.vowel);
    const std::string& c = mo.consonant;
    bool silent = mo.vowel == ' ';
    bool stop = !c.empty() && std::string("ktpgdb").find(c[0]) != std::string::npos;
    bool fricative = !c.empty() && (c[0] == 's' || c == "sh" || c[0] == 'z' || c[0] == 'f' || c == "ch" || c == "ts");
    bool nasal = c == "n" || c == "m" || mo.vowel == 'N';
    bool breathy = c == "h";
    float consonantEnd = stop ? 0.18f : fricative ? 0.35f : breathy ? 0.3f : nasal ? 0.3f : 0.12f;
    for (size_t i = 0; i < n && index + i < out.size(); ++i) {
      float u = static_cast<float>(i) / static_cast<float>(n);
      float time = elapsed + u * mo.length * moraSeconds;
      // The pitch falls across the phrase, with a little vibrato and jitter.
      float progress = time / total;
      float f0 = v.pitch * (1.12f - 0.22f * progress + mo.lift * (1 - u) * 0.6f +
                            (question ? 0.35f * std::max(0.0f, progress - 0.8f) / 0.2f : 0)) *
                 (1 + 0.012f * std::sin(time * 2 * kPi * 5.5f)) * (1 + r.uniform(-0.004f, 0.004f));
      phase += f0 / rate;
      if (phase >= 1) phase -= 1;
      float source = (2 * phase - 1) - 0.3f * std::sin(2 * kPi * phase);
      source = tilt(source) + v.breath * noise(r) * 0.4f;
      // Glide the formants toward the vowel.
      float k = std::min(1.0f, u / 0.35f);
      Formants f{current.f1 + (target.f1 - current.f1) * k, current.f2 + (target.f2 - current.f2) * k,
                 current.f3 + (target.f3 - current.f3) * k};
      if (nasal && u < consonantEnd) f = {260, 1300, 2700};
      if (i % 32 == 0) {
        const float bw[] = {90, 110, 170};
        const float fs[] = {f.f1, f.f2, f.f3};
        for (int j = 0; j < 3; ++j) res[j].retune(Biquad::bandpass(rate, fs[j], fs[j] / bw[j]));
      }
      float voiced = res[0](source) * 1.0f + res[1](source) * 0.6f + res[2](source) * 0.25f;
      float amp = silent ? 0 : std::min(1.0f, u * 12) * std::min(1.0f, (1 - u) * 8);
      float sample = 0;
      if (u < consonantEnd && !c.empty()) {
        float cu = u / consonantEnd;
        if (stop) {
          sample = cu < 0.5f ? 0 : burst(noise(r)) * (1 - cu) * 1.6f + voiced * (c[0] >= 'b' && c[0] <= 'g' ? 0.3f : 0);
        } else if (fricative) {
          sample = hiss(noise(r)) * std::sin(kPi * cu) * 0.9f;
        } else if (breathy) {
          sample = voiced * 0.15f + res[1](noise(r)) * 0.5f;
        } else {
          sample = voiced * (nasal ? 0.45f : 0.7f);
        }
      } else {
        sample = voiced * amp;
      }
      out[index + i] += sample;
    }
    if (!silent) current = target;
    index += n;
    elapsed += mo.length * moraSeconds;
  }
  Biquad clean = Biquad::highpass(rate, 120);
  for (float& s : out) s = clean(s);
  normalise(out, 0.8f);
  out = reverb(out, rate, 0.12f, 0.4f);
  normalise(out, 0.85f);
  fadeEdges(out, rate, 0.02f);
  return out;
}

// ---- music ---------------------------------------------------------------------------------------

// Note names: "C4" … "B5", with '#' or 'b'; "-" is a rest.
int noteNumber(const std::string& name) {
  if (name == "-") return -1;
  const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = base[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') n++, i++;
  else if (name[i] == 'b') n--, i++;
  return 12 * (name[i] - '0' + 1) + n;
}

// Writes a MIDI variable-length number: seven bits a byte, highest first, with the top bit set on
// all but the last. 480 becomes 0x83 0x60. The groups are collected lowest first and then pushed
// in reverse.
void putVar(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = v & 0x7F;
  while ((v >>= 7)) bytes[n++] = 0x80 | (v & 0x7F);
  while (n) out.push_back(bytes[--n]);
}

// A whole MIDI message with its status byte. The tick counts from the start of the piece and
// becomes a difference only in Track::chunk.
struct Event {
  uint32_t tick;
  std::vector<uint8_t> bytes;
};

// Collects the events of one channel (0 to 15) in whatever order they are added; chunk sorts them
// and makes the bytes of an MTrk chunk.
class Track {
 public:
  explicit Track(uint8_t channel) : channel_(channel) {}
  // Call this before adding notes: everything here is at tick 0, and the sort keeps events of one
  // tick in the order they were added, so the instrument is set before the first note. Controllers
  // 7, 10 and 91 are volume, pan and reverb send.
  void program(uint8_t p, uint8_t volume, uint8_t pan = 64, uint8_t reverb = 70) {
    events_.push_back({0, {static_cast<uint8_t>(0xC0 | channel_), p}});
    events_.push_back({0, {static_cast<uint8_t>(0xB0 | channel_), 7, volume}});
    events_.push_back({0, {static_cast<uint8_t>(0xB0 | channel_), 10, pan}});
    events_.push_back({0, {static_cast<uint8_t>(0xB0 | channel_), 91, reverb}});
  }
  void note(uint32_t tick, int key, uint32_t length, uint8_t velocity) {
    if (key < 0) return;
    events_.push_back({tick, {static_cast<uint8_t>(0x90 | channel_), static_cast<uint8_t>(key), velocity}});
    // The release comes 10 ticks early, so a key struck again at once is let go first: a quarter
    // at tick 0 ends at 470. The length must be above 10, or the release would not follow the
    // strike.
    events_.push_back({tick + length - 10, {static_cast<uint8_t>(0x80 | channel_), static_cast<uint8_t>(key), 0}});
  }
  std::vector<uint8_t> chunk(const std::vector<Event>& meta) const {
    std::vector<Event> all = meta;
    all.insert(all.end(), events_.begin(), events_.end());
    // The sort has to be stable and the meta events stand first, so the tempo precedes the notes
    // of tick 0.
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : all) {
      putVar(body, e.tick - now);
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end-of-track event follows the last event with no delay, so the last event sets the
    // track's length.
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
    // The size is big-endian and counts the body alone, without the eight bytes of the chunk's
    // head.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(body.size() >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  uint8_t channel_;
  std::vector<Event> events_;
};

// Ticks in a quarter note, also written to the file header as its time division.
constexpr uint32_t kQuarter = 480;

// A melody written as "note:quarters" pairs, e.g. "A4:1 C5:1 F5:2".
void melody(Track& t, uint32_t start, const std::string& notes, uint8_t velocity) {
  // "A4:1 C5:1 F5:2" puts notes at ticks 0, 480 and 960 and ends at 1920. A rest moves the tick
  // and adds no note. Each item needs its colon and a number, since std::stof throws on anything
  // it cannot read.
  uint32_t tick = start;
  size_t i = 0;
  while (i < notes.size()) {
    size_t end = notes.find(' ', i);
    std::string item = notes.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? notes.size() : end + 1;
    if (item.empty()) continue;
    size_t colon = item.find(':');
    float beats = std::stof(item.substr(colon + 1));
    uint32_t length = static_cast<uint32_t>(beats * kQuarter);
    t.note(tick, noteNumber(item.substr(0, colon)), length, velocity);
    tick += length;
  }
}

struct Chord {
  std::vector<std::string> notes;  // bass first
};

// Broken chords in eighths (bass, fifth, octave, tenth…) and held strings.
void accompany(Track& piano, Track& strings, uint32_t start, const std::vector<Chord>& bars, bool arpeggio) {
  for (size_t b = 0; b < bars.size(); ++b) {
    uint32_t bar = start + static_cast<uint32_t>(b) * 4 * kQuarter;
    const auto& n = bars[b].notes;
    if (arpeggio) {
      const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
      for (int k = 0; k < 8; ++k)
        piano.note(bar + static_cast<uint32_t>(k) * kQuarter / 2, noteNumber(n[static_cast<size_t>(order[k]) % n.size()]), k == 7 ? kQuarter / 2 : kQuarter,
                   k == 0 ? 70 : 52);
    } else {
      for (size_t k = 0; k < n.size(); ++k) piano.note(bar, noteNumber(n[k]), 4 * kQuarter, k == 0 ? 64 : 50);
    }
    for (size_t k = 1; k < n.size(); ++k) strings.note(bar, noteNumber(n[k]) + 12, 4 * kQuarter, 48);
  }
}

std::vector<uint8_t> midiFile(int bpm, std::vector<Track>& tracks, uint32_t length) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks.size()),
                              static_cast<uint8_t>(kQuarter >> 8), static_cast<uint8_t>(kQuarter & 0xFF)};
  uint32_t tempo = static_cast<uint32_t>(60000000 / bpm);
  std::vector<Event> meta = {{0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                                  static_cast<uint8_t>(tempo)}},
                             {0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}},
                             {length, {0xFF, 0x01, 0x00}}};  // the loop ends after the last bar
  for (size_t k = 0; k < tracks.size(); ++k) {
    std::vector<uint8_t> c = tracks[k].chunk(k == 0 ? meta : std::vector<Event>{{length, {0xFF, 0x01, 0x00}}});
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace

std::vector<float> musicBox(float rate, float seconds) {
  // The opening bars of the theme, as a music box would play them.
  const char* notes[] = {"A4", "C5", "F5", "E5", "D5", "C5", "D5", "F5", "A5", "G5", "F5", "E5"};
  const float beats[] = {1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2};
  std::vector<float> s;
  float t = 0.3f, beat = 60.0f / 84;
  for (int i = 0; i < 12 && t < seconds; ++i) {
    float f = 440 * std::pow(2.0f, static_cast<float>(noteNumber(notes[i]) - 69) / 12.0f);
    bell(s, rate, t, f, 1.6f, 0.35f);
    if (i % 3 == 0) bell(s, rate, t, f / 2, 1.8f, 0.18f);
    t += beats[i] * beat;
  }
  s.resize(static_cast<size_t>(seconds * rate));
  std::vector<float> out = reverb(s, rate, 0.5f, 1.2f);
  out.resize(static_cast<size_t>(seconds * rate));
  return out;
}

// The game folder must exist, as mkdir makes no parents. A failed write does not stop the rest:
// the results are gathered with &= and all files are tried.
bool makeSounds(const std::string& game) {
  const int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  ::mkdir((game + "/Dat").c_str(), 0755);
  ::mkdir((game + "/Dat/Sud").c_str(), 0755);
  ::mkdir((game + "/Voice").c_str(), 0755);
  const float hi = 44100, lo = 22050;
  std::string sud = game + "/Dat/Sud/";
  bool ok = makeSystemSounds(game);
  ok &= writeSound(sud + "se_steps.wav", finished(snowSteps(lo), lo, 0.7f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_ALAW);
  ok &= writeSound(sud + "se_doorbell.wav", stereo(finished(doorBell(hi), hi, 0.6f), 18), 44100, 2, pcm16);
  ok &= writeSound(sud + "se_bell.wav", stereo(finished(towerBell(hi), hi, 0.7f), 30), 44100, 2, pcm16);
  // Rendered at 8000 Hz from the start, the rate it is stored at.
  ok &= writeSound(sud + "se_wind.wav", finished(wind(8000), 8000, 0.6f), 8000, 1, SF_FORMAT_WAV | SF_FORMAT_GSM610);
  ok &= writeSound(sud + "se_sparkle.wav", stereo(finished(sparkle(hi), hi, 0.6f), 24), 44100, 2, pcm16);
  ok &= writeSound(sud + "se_book.wav", finished(bookClose(lo), lo, 0.7f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
  ok &= writeSound(sud + "se_page.wav", finished(pageTurn(lo, 21), lo, 0.6f), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);

  const Voice yuki{300, 0.08f, 8.5f}, shino{235, 0.18f, 7};
  const struct {
    const char* file;
    const char* line;
    bool isYuki;
  } lines[] = {
      {"yuki01", "haruku-n! ohayo-", true},
      {"yuki02", "ne, kyo-wa, issho ni kaero-?", true},
      {"yuki03", "e-? honto ni?", true},
      {"yuki04", "yatta-! arigato-!", true},
      {"yuki05", "...un. chotto dake, samishii kana", true},
      {"yuki06", "zutto, issho da yo", true},
      {"shino01", "a... haruki kun", false},
      {"shino02", "kore, yonde kureru?", false},
      {"shino03", "...arigato-. ureshii", false},
      {"shino04", "yuki, kirei desu ne", false},
  };
  // The seed counts on with the list, so adding or moving a line changes the noise and the format
  // of those after it. It is raised before the format is chosen: the first line uses 100, then 101
  // is odd and picks ADPCM, the second gets 16-bit PCM, and so on in turn.
  uint32_t seed = 100;
  for (const auto& l : lines) {
    std::vector<float> v = babble(l.line, l.isYuki ? yuki : shino, lo, seed++);
    int format = (seed % 2) ? (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ok &= writeSound(game + "/Voice/" + l.file + ".wav", v, 22050, 1, format);
  }
  return ok;
}

bool makeMusic(const std::string& game) {
  ::mkdir((game + "/Bgm").c_str(), 0755);
  bool ok = true;
  {
    // The theme: a music box over broken piano chords and soft strings, F major, 16 bars.
    Track box(0), piano(1), strings(2);
    // The programs count from 0, as the file stores them: 10 is the music box of General MIDI, 0
    // the piano, 48 the strings.
    box.program(10, 127, 70, 80);
    piano.program(0, 110, 56, 60);
    strings.program(48, 84, 64, 90);
    // One chord a bar. These 16 bars, the 64 beats of the melody and the length given to midiFile
    // must agree, or the loop point falls in the wrong place.
    const std::vector<Chord> bars = {
        {{"F2", "C3", "F3", "A3"}}, {{"E2", "C3", "G3", "C4"}}, {{"D2", "A2", "D3", "F3"}}, {{"A2", "E3", "A3", "C4"}},
        {{"Bb1", "F2", "Bb2", "D3"}}, {{"A1", "F2", "A2", "C3"}}, {{"G2", "D3", "F3", "Bb3"}}, {{"C2", "G2", "Bb2", "E3"}},
        {{"F2", "C3", "F3", "A3"}}, {{"E2", "C3", "G3", "C4"}}, {{"D2", "A2", "D3", "F3"}}, {{"Bb1", "F2", "Bb2", "D3"}},
        {{"G2", "D3", "G3", "Bb3"}}, {{"C2", "G2", "C3", "E3"}}, {{"F2", "C3", "F3", "A3"}}, {{"F2", "C3", "F3", "C4"}}};
    accompany(piano, strings, 0, bars, true);
    melody(box, 0,
           "A4:1 C5:1 F5:2 E5:1 D5:1 C5:2 D5:1 F5:1 A5:2 G5:1 F5:1 E5:2 "
           "D5:1 F5:1 Bb5:1 A5:1 A5:1 G5:1 F5:2 G5:1 A5:1 Bb5:1 G5:1 A5:2 G5:2 "
           "F5:1 A4:1 C5:1 F5:1 E5:3 C5:1 D5:1 E5:1 F5:1 A5:1 G5:2 F5:1 D5:1 "
           "Bb4:1 D5:1 G5:1 F5:1 E5:1 D5:1 C5:1 E5:1 F5:4 -:4",
           108);
    std::vector<Track> tracks = {box, piano, strings};
    ok &= writeFile(game + "/Bgm/yukiakari.mid", midiFile(84, tracks, 16 * 4 * kQuarter));
  }
  {
    // The night: a flute over slow piano and strings, A minor into C, 16 bars.
    Track flute(0), piano(1), strings(2);
    flute.program(73, 120, 60, 90);
    piano.program(0, 104, 68, 70);
    strings.program(49, 84, 64, 100);
    // Eight bars, played twice; the tune below has 32 beats and is doubled to match.
    const std::vector<Chord> half = {{{"A2", "E3", "A3", "C4"}}, {{"F2", "C3", "F3", "A3"}}, {{"C3", "G3", "C4", "E4"}},
                                     {{"G2", "D3", "G3", "B3"}}, {{"A2", "E3", "A3", "C4"}}, {{"F2", "C3", "F3", "A3"}},
                                     {{"G2", "D3", "G3", "B3"}}, {{"C3", "G3", "C4", "E4"}}};
    std::vector<Chord> bars = half;
    bars.insert(bars.end(), half.begin(), half.end());
    accompany(piano, strings, 0, bars, true);
    // The space at the end is needed where the tune meets its repeat: without it "C5:4A4:1" would
    // be read as one item, a note lost and the rest a beat early.
    const char* tune =
        "A4:1 C5:1 E5:2 F5:1 E5:1 C5:2 E5:1 G5:1 C6:2 B5:1 A5:1 G5:2 "
        "A5:1 G5:1 E5:1 C5:1 D5:1 F5:1 A5:2 G5:1 F5:1 D5:1 B4:1 C5:4 ";
    melody(flute, 0, std::string(tune) + tune, 100);
    std::vector<Track> tracks = {flute, piano, strings};
    ok &= writeFile(game + "/Bgm/hoshizora.mid", midiFile(66, tracks, 16 * 4 * kQuarter));
  }
  return ok;
}

}  // namespace tavrin::demo
