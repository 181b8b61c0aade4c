// Background music on the headless device: endless gapless loops, restarts, the master volume
// with its boost and clipping, stopping and unloading, MIDI synthesis and files that are not music.
#include <sndfile.h>

#include <cmath>

#include "sound_test_fixture.h"

namespace tavrin::testing {
namespace {

// A ramp from −0.5 to 0.5: a restart or a gap shows as a jump at a known place.
std::vector<float> ramp(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    out[static_cast<size_t>(2 * i)] = out[static_cast<size_t>(2 * i + 1)] = -0.5f + static_cast<float>(i) / static_cast<float>(frames);
  return out;
}

class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ASSERT_TRUE(audio->setMusicVolume(0));
  }
  // A 16-bit file of the samples, and the samples as its decoder gives them back.
  static std::vector<float> writePcm16(const char* path, const std::vector<float>& stereo) {
    write(path, pcm16Wave(stereo, 2, kRate));
    std::vector<float> out;
    for (float v : stereo) out.push_back(static_cast<float>(std::lround(v * 32767.0f)) / 32768.0f);
    return out;
  }
  // The largest step between neighbouring frames of a channel: a gap or a click stands out.
  static float largestStep(const std::vector<float>& stereo, size_t first, size_t count) {
    float step = 0.0f;
    for (size_t i = first + 1; i < first + count; ++i)
      step = std::max(step, std::fabs(stereo[2 * i] - stereo[2 * i - 2]));
    return step;
  }
};

TEST_F(MusicTest, WavMusicLoopsWithoutAGapAndRestartsWhenAskedAgain) {
  const int length = 3000;
  const std::vector<float> decoded = writePcm16("Dat/Bgm/ramp.wav", ramp(length));
  ASSERT_TRUE(audio->loadAndPlayMusic("Dat\\Bgm\\ramp.wav"));

  // Pulled in pieces that do not divide the piece's length.
  std::vector<float> out = renderInPieces(length * 3 + 500, 1024);
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(out[i], decoded[i % decoded.size()]) << "sample " << i;

  // Asked again, it starts over from its first frame.
  ASSERT_TRUE(audio->playMusic());
  EXPECT_EQ(render(100), std::vector<float>(decoded.begin(), decoded.begin() + 200));
  ASSERT_TRUE(audio->loadAndPlayMusic("Dat\\Bgm\\ramp.wav"));
  EXPECT_EQ(render(100), std::vector<float>(decoded.begin(), decoded.begin() + 200));
}

// A tone of a whole number of cycles loops seamlessly, through the codec and the resampler.
TEST_F(MusicTest, CompressedMusicLoopsWithoutAGap) {
  struct Case {
    const char* name;
    int format;
    int rate;
  };
  const Case cases[] = {
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int length = c.rate / 2;  // 220 cycles of 440 Hz
    write("music.bin", encodeSound(sineWave(length, 2, c.rate, 440.0, 0.5), 2, c.rate, c.format));
    ASSERT_TRUE(audio->loadAndPlayMusic("music.bin"));
    const int frames = kRate * 2;
    std::vector<float> out = renderInPieces(frames, 512);
    EXPECT_NEAR(toneAmplitude(out, 0, kRate / 10, kRate * 18 / 10, 440.0, kRate), 0.5, 0.01);
    // No gap and no click anywhere, the loop points included: a 440 Hz tone at 0.5 moves by at
    // most 0.029 between frames.
    EXPECT_LT(largestStep(out, kRate / 100, frames - kRate / 100), 0.05f);
    for (int loop = 1; loop <= 3; ++loop)
      EXPECT_NEAR(rms(out, 1, static_cast<size_t>(loop * kRate / 2 - 240), 480),
                  0.5 / std::sqrt(2.0), 0.03)
          << "loop point " << loop;
  }
}

TEST_F(MusicTest, MasterVolumeBoostsUpToTenDecibelsAndClipsAtFullScale) {
  write("quiet.wav", encodeSound(sineWave(kRate, 2, kRate, 1000.0, 0.2), 2, kRate,
                                 SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  ASSERT_TRUE(audio->loadAndPlayMusic("quiet.wav"));
  struct Case {
    int32_t volume;
    double peak;
  };
  for (Case c : {Case{0, 0.2}, Case{-1000, 0.0632456}, Case{-2000, 0.02}, Case{1000, 0.632456},
                 Case{2000, 0.632456}, Case{kSilentVolume, 0.0}}) {
    ASSERT_TRUE(audio->setMusicVolume(c.volume));
    std::vector<float> out = render(4800);
    EXPECT_NEAR(peak(out, 0, 0, 4800), c.peak, c.peak * 0.01 + 1e-9) << c.volume;
  }

  write("loud.wav", encodeSound(sineWave(kRate, 2, kRate, 1000.0, 0.5), 2, kRate,
                                SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  ASSERT_TRUE(audio->loadAndPlayMusic("loud.wav"));
  ASSERT_TRUE(audio->setMusicVolume(0));
  const double plain = rms(render(4800), 0, 0, 4800);
  ASSERT_TRUE(audio->setMusicVolume(1000));
  std::vector<float> boosted = render(4800);
  EXPECT_GT(rms(boosted, 0, 0, 4800), plain * 1.5);
  EXPECT_EQ(peak(boosted, 0, 0, 4800), 1.0f);
  size_t clipped = 0;
  for (float v : boosted) clipped += std::fabs(v) == 1.0f;
  EXPECT_GT(clipped, boosted.size() / 4);
}

TEST_F(MusicTest, InitAppliesTheStoredMusicVolume) {
  write("tone.wav", encodeSound(sineWave(kRate, 2, kRate, 1000.0, 1.0), 2, kRate,
                                SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  // Closed: the option screen's value stays in the system data for the next start.
  h.platform.audioAvailable = false;
  EXPECT_FALSE(audio->init());
  h.application->system.musicVolume = -2000;
  EXPECT_FALSE(audio->setMusicVolume(h.application->system.musicVolume));
  h.platform.audioAvailable = true;
  ASSERT_TRUE(audio->init());
  ASSERT_TRUE(audio->loadAndPlayMusic("tone.wav"));
  EXPECT_NEAR(peak(render(4800), 0, 0, 4800), 0.1, 0.001);
}

TEST_F(MusicTest, StopSilencesAtOnceAndUnloadDropsThePiece) {
  writePcm16("tone.wav", ramp(4800));
  ASSERT_TRUE(audio->loadAndPlayMusic("tone.wav"));
  ASSERT_FALSE(silent(render(100)));

  audio->stopMusic();
  EXPECT_TRUE(silent(render(1000)));
  EXPECT_NE(audio->segment, nullptr);
  ASSERT_TRUE(audio->playMusic());
  EXPECT_NEAR(render(1)[0], -0.5f, 1e-4f);  // from the start

  audio->unloadMusic();
  EXPECT_EQ(audio->segment, nullptr);
  EXPECT_TRUE(silent(render(1000)));
  EXPECT_FALSE(audio->playMusic());
  audio->stopMusic();
  audio->unloadMusic();

  // A failed load leaves no music at all: the piece that played is gone.
  ASSERT_TRUE(audio->loadAndPlayMusic("tone.wav"));
  EXPECT_FALSE(audio->loadAndPlayMusic("missing.ogg"));
  EXPECT_EQ(audio->segment, nullptr);
  EXPECT_TRUE(silent(render(1000)));
}

TEST_F(MusicTest, FilesThatAreNotMusicLoadNothing) {
  const std::vector<uint8_t> ogg = encodeSound(sineWave(kRate, 2, kRate, 440.0, 0.5), 2, kRate,
                                               SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  const std::vector<uint8_t> midi = midiFile({{0, 480, 60, 100}}, 960);
  std::vector<uint8_t> noTracks(midi.begin(), midi.begin() + 14);
  std::vector<uint8_t> noDivision = midi;
  noDivision[12] = noDivision[13] = 0;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"text", std::vector<uint8_t>(300, 'a')},
      {"Ogg cut inside its headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40)},
      {"Ogg cut after its headers",
       std::vector<uint8_t>(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(ogg.size() * 9 / 10))},
      {"MIDI header alone", noTracks},
      {"MIDI header cut short", std::vector<uint8_t>(midi.begin(), midi.begin() + 10)},
      {"MIDI without a time division", noDivision},
      {"RIFF MIDI without data", riffFile("RMID", {{"LIST", {1, 2}}})},
  };
  writePcm16("good.wav", ramp(4800));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad.mus", c.bytes);
    ASSERT_TRUE(audio->loadAndPlayMusic("good.wav"));
    EXPECT_FALSE(audio->loadAndPlayMusic("bad.mus"));
    EXPECT_EQ(audio->segment, nullptr);
    EXPECT_TRUE(silent(render(2000)));
  }

}

// An Ogg Vorbis piece as libsndfile writes it, in its parts: the identification header alone on
// the first page, the comment and setup headers on the second, then the pages of audio.
struct VorbisPieces {
  VorbisPieces() {
    file = encodeSound(sineWave(24000, 2, 48000, 440.0, 0.5), 2, 48000,
                       SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    pages = oggPages(file);
    const auto first = oggPackets(pages.at(0)), second = oggPackets(pages.at(1));
    if (first.size() != 1 || second.size() != 2) throw std::runtime_error("unexpected paging");
    identification = first[0];
    comment = second[0];
    setup = second[1];
    serial = oggSerial(pages[0]);
  }
  // The header pages given, then the audio pages numbered on from the stream's among them.
  std::vector<uint8_t> withAudio(std::vector<OggPage> front) const {
    uint32_t next = 0;
    for (const OggPage& p : front) next += oggSerial(p) == serial;
    for (size_t i = 2; i < pages.size(); ++i) {
      front.push_back(pages[i]);
      setOggSequence(front.back(), next++);
    }
    return oggFile(std::move(front));
  }
  // The file's pages, numbered from first on.
  std::vector<OggPage> numberedFrom(uint32_t first) const {
    std::vector<OggPage> out = pages;
    for (OggPage& p : out) setOggSequence(p, first++);
    return out;
  }
  OggPage page(const std::vector<std::vector<uint8_t>>& packets, uint32_t sequence,
               uint8_t flags = 0) const {
    return oggPage(packets, flags, 0, serial, sequence);
  }
  static constexpr uint8_t kFirst = 2;

  std::vector<uint8_t> file;
  std::vector<OggPage> pages;
  std::vector<uint8_t> identification, comment, setup;
  uint32_t serial = 0;
};

// An ID3v2.3 tag of that many bytes after its ten-byte header.
std::vector<uint8_t> id3Tag(uint32_t size) {
  std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
  for (int shift = 21; shift >= 0; shift -= 7) tag.push_back((size >> shift) & 0x7F);
  tag.resize(10 + size, 0);
  return tag;
}

std::vector<uint8_t> joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// libsndfile gives up on each of these inside the Vorbis headers. The load fails, and leaves
// nothing behind: the leak check at the end of the test under the sanitizers sees to that.
TEST_F(MusicTest, OggVorbisBrokenInItsHeadersLoadsNothing) {
  const VorbisPieces v;
  const size_t firstPage = v.pages[0].header.size() + v.pages[0].body.size();
  const size_t secondPage = v.pages[1].header.size() + v.pages[1].body.size();
  std::vector<uint8_t> otherVersion = v.identification;
  otherVersion[7] = 1;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"cut after its first page", {v.file.begin(), v.file.begin() + static_cast<ptrdiff_t>(firstPage)}},
      {"cut after its first page, numbered 7", oggFile({v.numberedFrom(7)[0]})},
      {"cut in its setup header", {v.file.begin(), v.file.begin() + static_cast<ptrdiff_t>(firstPage + secondPage / 2)}},
      {"cut after its comment header",
       oggFile({v.page({v.identification}, 0, v.kFirst), v.page({v.comment}, 1)})},
      {"a page missing after its comment header",
       oggFile({v.page({v.identification}, 0, v.kFirst), v.page({v.comment}, 1),
                v.page({v.setup}, 3)})},
      {"two headers on its first page",
       v.withAudio({v.page({v.identification, v.comment}, 0, v.kFirst), v.page({v.setup}, 1)})},
      {"an identification header of another version",
       v.withAudio({v.page({otherVersion}, 0, v.kFirst), v.page({v.comment, v.setup}, 1)})},
      {"behind an ID3 tag", joined(id3Tag(100), v.file)},
      {"cut, behind an ID3 tag", joined(id3Tag(100), {v.file.begin(), v.file.begin() + static_cast<ptrdiff_t>(firstPage)})},
  };
  writePcm16("good.wav", ramp(4800));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad.ogg", c.bytes);
    ASSERT_TRUE(audio->loadAndPlayMusic("good.wav"));
    EXPECT_FALSE(audio->loadAndPlayMusic("bad.ogg"));
    EXPECT_EQ(audio->segment, nullptr);
    EXPECT_TRUE(silent(render(2000)));
  }
}

// The same headers and audio laid out over the pages otherwise, as other encoders and muxers
// write them, play sample for sample as the file libsndfile wrote.
TEST_F(MusicTest, OggVorbisHeadersOverOtherPagesPlayTheSame) {
  const VorbisPieces v;
  const int frames = kRate;  // past the loop point
  write("plain.ogg", v.file);
  ASSERT_TRUE(audio->loadAndPlayMusic("plain.ogg"));
  const std::vector<float> expected = renderInPieces(frames, 1024);
  ASSERT_FALSE(silent(expected));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"each header on a page of its own",
       v.withAudio({v.page({v.identification}, 0, v.kFirst), v.page({v.comment}, 1),
                    v.page({v.setup}, 2)})},
      {"a page of another stream between the headers",
       v.withAudio({v.page({v.identification}, 0, v.kFirst),
                    oggPage({{'d', 'a', 't', 'a'}}, v.kFirst, 0, v.serial + 1, 0),
                    v.page({v.comment, v.setup}, 1)})},
      {"its pages numbered from 7", oggFile(v.numberedFrom(7))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("paged.ogg", c.bytes);
    ASSERT_TRUE(audio->loadAndPlayMusic("paged.ogg"));
    EXPECT_EQ(renderInPieces(frames, 1024), expected);
  }
}

// Music takes the rates sounds take: a file claiming a rate past any device's would make the
// resampler decode the whole file for every moment it plays.
TEST_F(MusicTest, MusicRatesAreThoseOfSounds) {
  struct Case {
    int rate;
    bool plays;
  };
  for (Case c : {Case{99, false}, Case{100, true}, Case{384000, true}, Case{384001, false},
                 Case{2147483647, false}}) {
    SCOPED_TRACE(c.rate);
    LogCapture log;
    write("rate.wav", riffFile("WAVE", {{"fmt ", pcmFormat(2, c.rate, 16)},
                                        {"data", pcm16Samples(sineWave(4800, 2, kRate, 200.0, 0.5))}}));
    EXPECT_EQ(audio->loadAndPlayMusic("rate.wav"), c.plays);
    EXPECT_EQ(silent(render(4800)), !c.plays);
    EXPECT_EQ(log.count("music refused: a rate of " + std::to_string(c.rate) + " Hz"),
              c.plays ? 0 : 1);
  }
}

// A one-second piece with one short note at its start.
class MidiMusicTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    write("Dat/Bgm/note.mid", midiFile({{0, 120, 72, 110}}, 960));
  }
};

TEST_F(MidiMusicTest, MidiRendersTheNoteAndLoopsOnTheTracksEnd) {
  ASSERT_TRUE(audio->loadAndPlayMusic("Dat/Bgm/note.mid"));
  EXPECT_EQ(audio->segment->kind, MusicPiece::Kind::StandardMidiFile);
  std::vector<float> out = renderInPieces(kRate * 5 / 2, 1024);
  const size_t window = kRate / 10;
  const double start = rms(out, 0, 0, window);
  EXPECT_GT(start, 0.01);
  // The note has died away before the loop point, and sounds again at each one.
  for (int loop = 1; loop <= 2; ++loop) {
    SCOPED_TRACE(loop);
    EXPECT_LT(rms(out, 0, static_cast<size_t>(loop) * kRate - window, window), start / 10);
    EXPECT_NEAR(rms(out, 0, static_cast<size_t>(loop) * kRate, window), start, start * 0.2);
  }
}

TEST_F(MidiMusicTest, MidiRestartsFromItsBeginning) {
  ASSERT_TRUE(audio->loadAndPlayMusic("Dat/Bgm/note.mid"));
  const int frames = kRate / 5;
  std::vector<float> first = render(frames);
  // Cut while the note sounds loudly.
  render(kRate / 10);
  ASSERT_TRUE(audio->playMusic());
  std::vector<float> again = render(frames);
  // Nothing of the cut note, its reverberation included, is left: the onset repeats. Later the
  // reverberation's own modulation makes small differences.
  const size_t onset = kRate / 25;
  for (size_t i = 0; i < onset * 2; ++i) ASSERT_NEAR(again[i], first[i], 1e-3) << i / 2;
  for (size_t at = onset; at < static_cast<size_t>(frames); at += onset) {
    const double level = rms(first, 0, at, onset);
    EXPECT_NEAR(rms(again, 0, at, onset), level, level * 0.1);
  }

  audio->stopMusic();
  EXPECT_TRUE(silent(render(1000)));
  audio->unloadMusic();
  EXPECT_TRUE(silent(render(1000)));
}

// A machine without the synthesiser's library: MIDI music is music that does not load, again at
// the next piece, and the other kinds still play.
TEST_F(MidiMusicTest, WithoutTheSynthesiserLibraryMidiLoadsNothingAndSampledMusicPlays) {
  audio->performance = std::make_unique<MusicPlayer>(
      *audio->device, []() -> const SynthLibrary* { return nullptr; });
  EXPECT_FALSE(audio->loadAndPlayMusic("Dat/Bgm/note.mid"));
  EXPECT_TRUE(silent(render(4800)));
  const std::vector<float> decoded = writePcm16("tone.wav", ramp(4800));
  ASSERT_TRUE(audio->loadAndPlayMusic("tone.wav"));
  EXPECT_EQ(render(100), std::vector<float>(decoded.begin(), decoded.begin() + 200));
  EXPECT_FALSE(audio->loadAndPlayMusic("Dat/Bgm/note.mid"));
  EXPECT_TRUE(silent(render(4800)));
}

TEST_F(MidiMusicTest, DeviceRateTheSynthesiserCannotRunAtLoadsNoMidi) {
  h.platform.audioSampleRate = 192000;
  ASSERT_TRUE(audio->init());
  EXPECT_FALSE(audio->loadAndPlayMusic("Dat/Bgm/note.mid"));
  writePcm16("tone.wav", ramp(4800));
  EXPECT_TRUE(audio->loadAndPlayMusic("tone.wav"));
}

}  // namespace
}  // namespace tavrin::testing
