// The mixer's cost with six sound channels playing and music (MIDI or Ogg) or none, pulled in
// device-sized blocks: an iteration renders one second of output, so its time over one second is
// the share of a core the mixing takes. Also the cost of loading a voice, and what failed music
// loads cost and leave behind.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>

#include <cstdio>
#include <vector>

#include "core/log.h"
#include "core/task.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "sound/sound_buffer.h"
#include "support/harness.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

using testing::Harness;

constexpr int kRate = 48000;
constexpr int kBlock = 1024;  // frames a pull, as a desktop device asks

enum class Music { None, Midi, Ogg };

// A four-second phrase: a melody over sustained four-note chords, looped.
std::vector<uint8_t> busyMidi() {
  std::vector<testing::MidiNote> notes;
  const uint8_t melody[] = {72, 76, 79, 84, 83, 79, 76, 74};
  const uint8_t chords[][4] = {{48, 55, 60, 64}, {45, 52, 57, 60}, {41, 48, 53, 57}, {43, 50, 55, 59}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int i = 0; i < 8; ++i)
      notes.push_back({static_cast<uint32_t>(bar * 960 + i * 120), 110, melody[i], 100});
    for (uint8_t key : chords[bar]) notes.push_back({static_cast<uint32_t>(bar * 960), 940, key, 80});
  }
  return testing::midiFile(notes, 3840);
}

class SoundScene {
 public:
  explicit SoundScene(Music music) {
    audio = testing::startAudioService(h);
    // Ten seconds each, so that every channel plays through a whole iteration.
    const int seconds = 10;
    Harness::writeFile("se.wav", testing::pcm16Wave(
                                     testing::sineWave(22050 * seconds, 1, 22050, 440.0, 0.3), 1,
                                     22050));
    Harness::writeFile("voice.wav", testing::pcm16Wave(
                                        testing::sineWave(kRate * seconds, 2, kRate, 220.0, 0.3),
                                        2, kRate));
    const char* names[] = {text::kTaskSeBuffer,   text::kTaskVoiceBuffer, text::kTaskSaveSound,
                           text::kTaskLoadSound,  text::kTaskHideSound,   text::kTaskBacklogSound};
    for (int i = 0; i < 6; ++i) {
      channels[i] = TaskList::add(new SoundBuffer(*audio), names[i], 0x1000, 0x1000, nullptr);
      channels[i]->load(i % 2 ? "voice.wav" : "se.wav");
    }
    if (music == Music::Midi) {
      Harness::writeFile("bgm.mid", busyMidi());
      audio->loadAndPlayMusic("bgm.mid");
    } else if (music == Music::Ogg) {
      Harness::writeFile("bgm.ogg", testing::encodeSound(
                                        testing::sineWave(44100 * 4, 2, 44100, 330.0, 0.3), 2,
                                        44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
      audio->loadAndPlayMusic("bgm.ogg");
    }
  }

  void playChannels(int count) {
    for (int i = 0; i < count; ++i) channels[i]->play(-1000);
  }

  // One second of output, in blocks.
  void renderSecond() {
    for (int done = 0; done < kRate; done += kBlock) {
      audio->device->render(block.data(), kBlock);
      benchmark::DoNotOptimize(block.data());
    }
  }

  Harness h;
  AudioService* audio = nullptr;
  SoundBuffer* channels[6] = {};
  std::vector<float> block = std::vector<float>(kBlock * 2);
};

void mixSeconds(benchmark::State& state, Music music, int voices) {
  SoundScene scene(music);
  for (auto _ : state) {
    state.PauseTiming();
    scene.playChannels(voices);
    state.ResumeTiming();
    scene.renderSecond();
  }
}

void BM_SixVoices(benchmark::State& state) { mixSeconds(state, Music::None, 6); }
void BM_SixVoicesAndMidiMusic(benchmark::State& state) { mixSeconds(state, Music::Midi, 6); }
void BM_MidiMusicAlone(benchmark::State& state) { mixSeconds(state, Music::Midi, 0); }
void BM_SixVoicesAndOggMusic(benchmark::State& state) { mixSeconds(state, Music::Ogg, 6); }
BENCHMARK(BM_SixVoices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixVoicesAndMidiMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiMusicAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixVoicesAndOggMusic)->Unit(benchmark::kMillisecond);

// A five-second voice at 22050 Hz in IMA ADPCM: reading, decoding and resampling on the main
// thread, the hitch a voice command causes.
void BM_LoadVoice(benchmark::State& state) {
  SoundScene scene(Music::None);
  Harness::writeFile("adpcm.wav", testing::encodeSound(
                                      testing::sineWave(22050 * 5, 1, 22050, 440.0, 0.3), 1,
                                      22050, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM));
  for (auto _ : state) benchmark::DoNotOptimize(scene.channels[1]->load("adpcm.wav"));
}
BENCHMARK(BM_LoadVoice)->Unit(benchmark::kMillisecond);

// Resident memory in kilobytes, as the system counts it.
double residentKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return static_cast<double>(kb);
}

// What the program holds from the allocator, in kilobytes.
double heapInUseKb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// Music files that libsndfile takes up but cannot open: an iteration loads one 500 times, each
// load failing, as a game that asks again and again for a damaged piece. The counters are what
// the 500 loads leave behind, in resident memory and in the heap.
enum class Broken { OggCutAfterItsFirstPage, OggCutInItsHeaders, FlacCutInItsHeaders, Text };

void BM_FiveHundredFailedMusicLoads(benchmark::State& state) {
  SoundScene scene(Music::None);
  const std::vector<float> tone = testing::sineWave(44100, 2, 44100, 440.0, 0.3);
  std::vector<uint8_t> bytes;
  switch (static_cast<Broken>(state.range(0))) {
    case Broken::OggCutAfterItsFirstPage:
      bytes = testing::encodeSound(tone, 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
      bytes.resize(58);  // the page of its identification header alone
      state.SetLabel("Ogg Vorbis cut after its first page");
      break;
    case Broken::OggCutInItsHeaders:
      bytes = testing::encodeSound(tone, 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
      bytes.resize(2000);
      state.SetLabel("Ogg Vorbis cut in its setup header");
      break;
    case Broken::FlacCutInItsHeaders:
      bytes = testing::encodeSound(tone, 2, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
      bytes.resize(30);
      state.SetLabel("FLAC cut in its stream info");
      break;
    case Broken::Text:
      bytes.assign(2000, 'a');
      state.SetLabel("text");
      break;
  }
  Harness::writeFile("broken.ogg", bytes);
  setLogLevel(LogLevel::Error);  // each load's warning would flood the output
  // The first load brings in what any load needs for good: libraries' tables, the log's buffers.
  scene.audio->loadAndPlayMusic("broken.ogg");
  const double resident = residentKb(), heap = heapInUseKb();
  for (auto _ : state)
    for (int i = 0; i < 500; ++i)
      benchmark::DoNotOptimize(scene.audio->loadAndPlayMusic("broken.ogg"));
  const double runs = static_cast<double>(state.iterations());
  state.counters["resident_kB"] = (residentKb() - resident) / runs;
  state.counters["heap_kB"] = (heapInUseKb() - heap) / runs;
  setLogLevel(LogLevel::Warning);
}
BENCHMARK(BM_FiveHundredFailedMusicLoads)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
