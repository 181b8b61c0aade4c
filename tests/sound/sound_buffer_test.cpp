// Sound channels on the headless device: levels, the special volumes, restarts, the RIFF rules,
// the codecs, resampling, the registry and a missing device.
#include <sndfile.h>

#include <cmath>

#include "sound/wave_file.h"

#include "sound_test_fixture.h"
#include "support/outside_folder.h"

namespace tavrin::testing {
namespace {

// A pseudo-random sound: any offset in it is recognisable, unlike in a periodic tone.
std::vector<float> noise(int frames) {
  // Two interleaved samples per frame, left then right, so noise(4800) returns 9600 values.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  uint32_t x = 12345;
  for (float& v : out) {
    // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so each call yields the same
    // sequence. The top 16 bits minus 32768, over 65536, give values from -0.5 up to just under
    // 0.5: the first x is 87628868, whose top half is 1337, which gives (1337 - 32768) / 65536,
    // about -0.48.
    x = x * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int32_t>(x >> 16) - 32768) / 65536.0f;
  }
  return out;
}

class SoundBufferTest : public SoundTest {
 protected:
  // A full-scale 1 kHz tone of half a second, at the device's rate.
  void writeTone(const char* path) {
    write(path, pcm16Wave(sineWave(kRate / 2, 2, kRate, 1000.0, 1.0), 2, kRate));
  }
};

// The expected gain is 10^(volume / 2000): -2000 is -20 dB and gives 0.1, -1000 is -10 dB and
// gives 0.316. The tone is full scale, so its peak is the gain itself.
TEST_F(SoundBufferTest, VolumeSetsTheLevelInHundredthsOfADecibel) {
  writeTone("tone.wav");
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->load("tone.wav"));
  struct Case {
    int32_t volume;
    double gain;
  };
  for (Case c : {Case{0, 1.0}, Case{-2000, 0.1}, Case{-1000, 0.316228}, Case{-4000, 0.01}}) {
    // Each case renders 12000 of the tone's 24000 frames, so play() has to take it back to the
    // start for the next case to have enough sound left to measure.
    ASSERT_TRUE(se->play(c.volume));
    std::vector<float> out = render(kRate / 4);
    EXPECT_NEAR(peak(out, 0, 0, kRate / 4), c.gain, c.gain * 0.01) << c.volume;
    // The right side is measured here and the left one above. 12000 frames hold 250 whole periods
    // of 48 frames, so a sine's RMS is its peak over the square root of two.
    EXPECT_NEAR(rms(out, 1, 0, kRate / 4), c.gain / std::sqrt(2.0), c.gain * 0.01) << c.volume;
  }
}

TEST_F(SoundBufferTest, SilentVolumeIsSetButNeverStartsAndOneKeepsTheVolume) {
  writeTone("tone.wav");
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->load("tone.wav"));

  // Setting the silent volume succeeds, yet nothing starts: the channel is not merely playing
  // inaudibly, which is why playing() is checked as well as the output.
  EXPECT_TRUE(se->play(kSilentVolume));
  EXPECT_FALSE(se->buffer->playing());
  EXPECT_TRUE(silent(render(1000)));
  // Started now, but at the −10000 just set.
  EXPECT_TRUE(se->play(SoundBuffer::kKeepVolume));
  EXPECT_TRUE(se->buffer->playing());
  EXPECT_TRUE(silent(render(1000)));

  // An audible volume replaces the silent one. After the sound has run to its end, kKeepVolume
  // must still find -2000 in place, hence a peak of 0.1 on the second start.
  ASSERT_TRUE(se->play(-2000));
  render(kRate);  // to its end
  EXPECT_FALSE(se->buffer->playing());
  ASSERT_TRUE(se->play(SoundBuffer::kKeepVolume));
  EXPECT_NEAR(peak(render(4800), 0, 0, 4800), 0.1, 0.001);
}

// Noise is used because an exact comparison then proves the position: the second start must give
// the very samples of the first.
TEST_F(SoundBufferTest, PlayRestartsFromTheStartAndPlaysOnce) {
  const int frames = kRate / 10;
  write("noise.wav", pcm16Wave(noise(frames), 2, kRate));
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->load("noise.wav"));

  ASSERT_TRUE(se->play(0));
  std::vector<float> first = render(1000);
  // Moves the position to frame 2500, well inside the sound's 4800 frames, so the next play()
  // interrupts a sound that is still running.
  render(1500);
  ASSERT_TRUE(se->play(0));
  EXPECT_EQ(render(1000), first);

  // One pass: the rest of the sound, then silence.
  std::vector<float> rest = render(frames);
  // 1000 frames of the second pass are already rendered, so 3800 of the 4800 rendered here are
  // sound and the last 1000 must be silence. The iterator offset below is doubled because a frame
  // is two samples.
  EXPECT_GT(peak(rest, 0, 0, frames - 1000), 0.1f);
  EXPECT_TRUE(silent(std::vector<float>(rest.begin() + (frames - 1000) * 2, rest.end())));
  EXPECT_FALSE(se->buffer->playing());
}

TEST_F(SoundBufferTest, ChannelsMixAndPlayAtOnce) {
  write("a.wav", pcm16Wave(sineWave(kRate, 2, kRate, 1000.0, 0.25), 2, kRate));
  write("b.wav", pcm16Wave(sineWave(kRate, 2, kRate, 1500.0, 0.25), 2, kRate));
  SoundBuffer* se = channel();
  SoundBuffer* voice = channel(text::kTaskVoiceBuffer);
  ASSERT_TRUE(se->loadAndPlay("a.wav", 0));
  // This channel has had no volume set, so the 0.25 expected of it below also shows that a new
  // channel starts at full level.
  ASSERT_TRUE(voice->loadAndPlay("b.wav", SoundBuffer::kKeepVolume));
  std::vector<float> out = render(kRate / 10);
  // A tenth of a second holds 100 periods of one tone and 150 of the other, so each can be
  // measured apart from the other. At 0.25 each, their sum stays within 0.5 and cannot clip.
  EXPECT_NEAR(toneAmplitude(out, 0, 0, kRate / 10, 1000.0, kRate), 0.25, 0.005);
  EXPECT_NEAR(toneAmplitude(out, 1, 0, kRate / 10, 1500.0, kRate), 0.25, 0.005);
}

// Every way a file can break the loader's rules; each one empties a channel that was playing.
TEST_F(SoundBufferTest, FailedLoadEmptiesTheChannel) {
  const std::vector<uint8_t> fmt = pcmFormat(2, kRate, 16);
  const std::vector<uint8_t> data = pcm16Samples(sineWave(4800, 2, kRate, 1000.0, 0.5));
  std::vector<uint8_t> unknownCodec = fmt;
  unknownCodec[0] = 0x34;
  unknownCodec[1] = 0x12;
  const std::vector<uint8_t> good = riffFile("WAVE", {{"fmt ", fmt}, {"data", data}});
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 300);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"header cut short", {'R', 'I', 'F', 'F', 0x10}},
      {"not RIFF", std::vector<uint8_t>(64, 'x')},
      {"RIFF of another form", riffFile("AVI ", {{"fmt ", fmt}, {"data", data}})},
      {"no fmt chunk", riffFile("WAVE", {{"data", data}})},
      {"no data chunk", riffFile("WAVE", {{"fmt ", fmt}})},
      {"data before fmt", riffFile("WAVE", {{"data", data}, {"fmt ", fmt}})},
      {"fmt runs past the end", riffFile("WAVE", {{"fmt ", fmt, 0x7FFFFFF0}})},
      {"data runs past the end",
       riffFile("WAVE", {{"fmt ", fmt}, {"data", data, static_cast<int64_t>(data.size()) + 2}})},
      {"file cut inside data", truncated},
      {"form smaller than its chunks", riffFile("WAVE", {{"fmt ", fmt}, {"data", data}}, 4)},
      {"unknown codec", riffFile("WAVE", {{"fmt ", unknownCodec}, {"data", data}})},
      {"fmt too short", riffFile("WAVE", {{"fmt ", {1, 0, 2, 0}}, {"data", data}})},
      {"rate no device plays", riffFile("WAVE", {{"fmt ", pcmFormat(2, 50, 16)}, {"data", data}})},
      {"no samples", riffFile("WAVE", {{"fmt ", fmt}, {"data", {}}})},
  };
  writeTone("tone.wav");
  SoundBuffer* se = channel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("bad.wav", c.bytes);
    ASSERT_TRUE(se->loadAndPlay("tone.wav", 0));
    ASSERT_FALSE(silent(render(100)));
    EXPECT_FALSE(se->load("bad.wav"));
    EXPECT_EQ(se->buffer, nullptr);
    EXPECT_TRUE(audio->liveSoundBuffers.empty());
    EXPECT_TRUE(silent(render(1000)));
    EXPECT_FALSE(se->play(0));
  }
  EXPECT_FALSE(se->load("missing.wav"));
  EXPECT_FALSE(se->loadAndPlay(nullptr, 0));
}

// Sounds and music outside the game folder are missing: silence, and a log line that says why.
TEST_F(SoundBufferTest, SoundsAndMusicOutsideTheGameFolderAreSilent) {
  OutsideFolder outside;
  const std::vector<uint8_t> tone = pcm16Wave(sineWave(kRate / 2, 2, kRate, 1000.0, 1.0), 2, kRate);
  outside.writeFile("tone.wav", tone);
  write("Dat/Sud/tone.wav", tone);
  makeLink(outside.path() + "/tone.wav", "Dat/Sud/linked.wav");
  makeLink("tone.wav", "Dat/Sud/same.wav");
  struct Case {
    std::string path;
    bool plays;
  };
  // The one that plays comes last: a failed load leaves its channel silent.
  const Case cases[] = {
      {outside.path() + "/tone.wav", false},
      {"Dat\\..\\" + outside.fromGame() + "\\tone.wav", false},
      {"Dat/Sud/linked.wav", false},
      {"dat/sud/../SUD/same.wav", true},
  };
  SoundBuffer* se = channel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(se->loadAndPlay(c.path.c_str(), 0), c.plays);
    EXPECT_EQ(audio->loadAndPlayMusic(c.path.c_str()), c.plays);
    EXPECT_EQ(silent(render(1000)), !c.plays);
    const int told = c.plays ? 0 : 1;
    EXPECT_EQ(log.count("outside the game folder; treated as missing; nothing played"), told);
    EXPECT_EQ(log.count("outside the game folder; treated as missing; no music"), told);
  }
}

TEST_F(SoundBufferTest, ChunkWalkFindsTheSoundAmongOtherChunks) {
  const std::vector<uint8_t> fmt = pcmFormat(2, kRate, 16);
  const std::vector<float> tone = sineWave(4800, 2, kRate, 1000.0, 0.5);
  const std::vector<uint8_t> data = pcm16Samples(tone);
  // An empty RIFF form of another type stands before the real one in the same file, so the loader
  // has to step over it instead of judging the file by its first header.
  std::vector<uint8_t> junkFirst = riffFile("JUNK", {});
  std::vector<uint8_t> wave = riffFile("WAVE", {{"fmt ", fmt}, {"data", data}});
  junkFirst.insert(junkFirst.end(), wave.begin(), wave.end());
  std::vector<uint8_t> longFmt = fmt;
  longFmt.insert(longFmt.end(), {0, 0, 0x55});  // cbSize and one odd extra byte: padded

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Chunks of odd size are followed by a pad byte that their size does not count: the 19-byte fmt
  // and the 5-byte fact both need it skipped, or the next chunk would be read one byte off. A form
  // size beyond the file's end is tolerated, unlike a chunk size that is.
  const std::vector<Case> cases = {
      {"chunks before, between and after",
       riffFile("WAVE", {{"LIST", {1, 2, 3, 4}}, {"fmt ", fmt}, {"fact", {5, 0, 0, 0, 0}},
                         {"data", data}, {"cue ", {0, 0, 0, 0}}})},
      {"odd-sized fmt with its pad byte", riffFile("WAVE", {{"fmt ", longFmt}, {"data", data}})},
      {"another RIFF form first", junkFirst},
      {"form size larger than the file",
       riffFile("WAVE", {{"fmt ", fmt}, {"data", data}}, 0x7FFFFFFF)},
  };
  SoundBuffer* se = channel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("layout.wav", c.bytes);
    ASSERT_TRUE(se->loadAndPlay("layout.wav", 0));
    std::vector<float> out = render(4800);
    EXPECT_NEAR(toneAmplitude(out, 0, 0, 4800, 1000.0, kRate), 0.5, 0.001);
  }
}

// Every codec decodes to the same tone, at the device's rate whatever the file's.
TEST_F(SoundBufferTest, CodecsDecodeToTheSameTone) {
  // libsndfile reads MP3 in WAV but does not write it: that file is wrapped by hand.
  constexpr int kMpegLayer3Wave = -1;
  struct Case {
    const char* name;
    int format;
    int rate;
    int channels;
    double tolerance;  // of the tone's amplitude 0.5
  };
  // The tolerances follow the codec's loss: 0.005 for the wider PCM and float formats, more for
  // 8-bit and the compressed ones. The 440 Hz tone lies far below half of even the lowest rate,
  // 8000.
  const Case cases[] = {
      {"PCM 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 0.01},
      {"PCM 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.005},
      {"PCM 24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 0.005},
      {"PCM 32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 22050, 1, 0.005},
      {"IEEE float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 2, 0.005},
      {"IEEE double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 48000, 1, 0.005},
      {"extensible PCM", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 44100, 2, 0.005},
      {"MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 22050, 2, 0.02},
      {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 0.02},
      {"GSM 6.10", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1, 0.1},
      {"mu-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 0.02},
      {"A-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 8000, 2, 0.02},
      {"MP3", kMpegLayer3Wave, 44100, 2, 0.05},
  };
  SoundBuffer* se = channel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One second of sound at the file's own rate, whatever that is; the 1.2 seconds rendered below
    // therefore include its end and some silence after it.
    const std::vector<float> tone = sineWave(c.rate, c.channels, c.rate, 440.0, 0.5);
    write("codec.wav", c.format == kMpegLayer3Wave ? mpegLayer3Wave(tone, c.channels, c.rate)
                                                   : encodeSound(tone, c.channels, c.rate, c.format));
    ASSERT_TRUE(se->loadAndPlay("codec.wav", 0));
    std::vector<float> out = render(kRate * 12 / 10);
    // Away from the edges, where codecs and the resampler take a moment to settle.
    const size_t from = kRate / 5, count = kRate / 2;
    // Both sides are checked because a mono file has to be heard at the same level on the left and
    // the right.
    for (int side = 0; side < 2; ++side) {
      EXPECT_NEAR(toneAmplitude(out, side, from, count, 440.0, kRate), 0.5, c.tolerance);
      // Nothing but the tone: its whole energy is in it.
      EXPECT_NEAR(rms(out, side, from, count), 0.5 / std::sqrt(2.0), c.tolerance);
    }
    // A second long (GSM rounds up to its blocks): the length is kept through the conversion.
    EXPECT_GT(peak(out, 0, kRate * 95 / 100, kRate / 50), 0.3f);
    // From 1.1 s to 1.2 s the sound must be over. The limit is small but not zero, as block codecs
    // may run a little past the second.
    EXPECT_LT(peak(out, 0, kRate * 11 / 10, kRate / 10), 0.02f);
  }
}

TEST_F(SoundBufferTest, SoundsAreResampledToTheDevicesRate) {
  // The fixture has already started the service at its usual rate, so the new device rate takes
  // effect only through another init(), and that has to come before the sound is loaded.
  h.platform.audioSampleRate = 44100;
  ASSERT_TRUE(audio->init());
  const int rate = 8000;
  // 3000 Hz is close under the 4000 Hz limit of an 8000 Hz file, which makes it a hard tone for
  // the resampler: a mirror image of it would lie at 5000 Hz.
  write("low.wav", pcm16Wave(sineWave(rate, 1, rate, 3000.0, 0.5), 1, rate));
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->loadAndPlay("low.wav", 0));
  ASSERT_EQ(se->buffer->frames(), 44100u);
  std::vector<float> out = render(44100);
  // Leaves out a tenth of a second at either end and measures the 0.8 s between. The RMS below
  // would rise above 0.354 if an image at 5000 Hz were left in the output beside the tone.
  EXPECT_NEAR(toneAmplitude(out, 0, 4410, 35280, 3000.0, 44100), 0.5, 0.01);
  EXPECT_NEAR(rms(out, 0, 4410, 35280), 0.5 / std::sqrt(2.0), 0.01);
}

// A sound keeps what its file holds: its own rate, no more than the two channels the mix hears,
// 16-bit integers where the file has no more precision, floats otherwise.
TEST_F(SoundBufferTest, SoundsKeepTheirFilesRateChannelsAndPrecision) {
  using Type = SampleData::Type;
  struct Case {
    const char* name;
    int format;
    int rate;
    int channels;
    int keptChannels;
    Type type;
  };
  const Case cases[] = {
      {"8-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 1, Type::Int16},
      {"16-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 2, Type::Int16},
      {"16-bit, six channels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 6, 2, Type::Int16},
      {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 1, Type::Int16},
      {"mu-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 2, 2, Type::Int16},
      {"24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 2, 2, Type::Float},
      {"IEEE float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 1, 1, Type::Float},
  };
  SoundBuffer* se = channel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("kept.wav", encodeSound(sineWave(c.rate, c.channels, c.rate, 440.0, 0.5), c.channels,
                                  c.rate, c.format));
    ASSERT_TRUE(se->load("kept.wav"));
    const SampleData& kept = se->buffer->samples();
    EXPECT_EQ(kept.sampleRate, c.rate);
    EXPECT_EQ(kept.channels, c.keptChannels);
    EXPECT_EQ(kept.type, c.type);
    const size_t frames = kept.frames();
    EXPECT_GE(frames, static_cast<size_t>(c.rate));
    EXPECT_LT(frames, static_cast<size_t>(c.rate) * 11 / 10);  // ADPCM rounds up to its blocks
    EXPECT_EQ(se->buffer->bytes(),
              frames * static_cast<size_t>(c.keptChannels) * (c.type == Type::Int16 ? 2 : 4));
    const uint64_t rate = static_cast<uint64_t>(c.rate);
    EXPECT_EQ(se->buffer->frames(), (uint64_t{frames} * kRate + rate - 1) / rate);
  }
}

// An 8-bit file of 360,044 bytes that claims one hour at 100 Hz costs what it holds, and plays.
TEST_F(SoundBufferTest, AnHourAtAHundredHertzTakesWhatItsFileHolds) {
  const int rate = 100, frames = rate * 3600;
  std::vector<uint8_t> samples(frames);
  for (int i = 0; i < frames; ++i)
    samples[static_cast<size_t>(i)] = static_cast<uint8_t>(128 + std::lround(100 * std::sin(2 * M_PI * 5 * i / rate)));
  const std::vector<uint8_t> file =
      riffFile("WAVE", {{"fmt ", pcmFormat(1, rate, 8)}, {"data", samples}});
  ASSERT_EQ(file.size(), 360044u);
  write("hour.wav", file);
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->loadAndPlay("hour.wav", 0));
  EXPECT_EQ(se->buffer->bytes(), 720000u);
  EXPECT_EQ(se->buffer->frames(), size_t{3600} * kRate);
  std::vector<float> out = render(kRate);
  EXPECT_NEAR(toneAmplitude(out, 0, kRate / 5, kRate * 4 / 5, 5.0, kRate), 100.0 / 128, 0.01);
  EXPECT_TRUE(se->buffer->playing());
}

// A small file whose codec would decode past 64 MB is refused, and the log says why.
TEST_F(SoundBufferTest, SoundPastTheMemoryLimitIsRefusedWithALogLine) {
  // GSM 6.10 packs 320 samples into 65 bytes; these blocks decode to 70 MB of 16-bit samples.
  const int rate = 16000;
  WaveChunks gsm;
  // This short file is encoded just to borrow its fmt chunk, which is then put in front of a much
  // longer run of blocks.
  const std::vector<uint8_t> small =
      encodeSound(sineWave(rate, 1, rate, 440.0, 0.5), 1, rate, SF_FORMAT_WAV | SF_FORMAT_GSM610);
  ASSERT_TRUE(findWaveChunks(small, gsm));
  const std::vector<uint8_t> fmt(gsm.format.begin(), gsm.format.end());
  // 110000 blocks of 65 bytes make a file of about 7 MB. They decode to 35,200,000 samples, or
  // 70,400,000 bytes at two bytes each, past the limit of 67,108,864.
  write("long.wav", riffFile("WAVE", {{"fmt ", fmt}, {"data", std::vector<uint8_t>(110000 * 65)}}));
  LogCapture log;
  SoundBuffer* se = channel();
  writeTone("tone.wav");
  // A good sound goes in first, so the null buffer below shows that the refusal emptied the
  // channel and not that it was empty all along.
  ASSERT_TRUE(se->load("tone.wav"));
  EXPECT_FALSE(se->load("long.wav"));
  EXPECT_EQ(se->buffer, nullptr);
  EXPECT_EQ(log.count("refused: its samples would take 70400000 bytes, more than 67108864"), 1);
  EXPECT_GE(log.count("long.wav"), 1);
}

TEST_F(SoundBufferTest, RegistryHoldsExactlyTheChannelsWithASound) {
  writeTone("tone.wav");
  SoundBuffer* a = channel();
  SoundBuffer* b = channel(text::kTaskVoiceBuffer);
  SoundBuffer* c = channel(text::kTaskSaveSound);
  ASSERT_TRUE(a->load("tone.wav"));
  ASSERT_TRUE(b->load("tone.wav"));
  ASSERT_TRUE(c->load("tone.wav"));
  ASSERT_TRUE(b->load("tone.wav"));  // a reload leaves and re-enters
  EXPECT_EQ(audio->liveSoundBuffers, (std::list<SoundBuffer*>{a, c, b}));
  c->release();
  EXPECT_EQ(audio->liveSoundBuffers, (std::list<SoundBuffer*>{a, b}));

  // A killed channel stops and leaves when the update pass destroys it.
  ASSERT_TRUE(a->play(0));
  killTask(a);
  h.frame();
  EXPECT_EQ(audio->liveSoundBuffers, (std::list<SoundBuffer*>{b}));
  EXPECT_TRUE(silent(render(1000)));
}

TEST_F(SoundBufferTest, RepeatedInitReleasesEverySoundFirst) {
  writeTone("tone.wav");
  SoundBuffer* se = channel();
  SoundBuffer* voice = channel(text::kTaskVoiceBuffer);
  ASSERT_TRUE(se->loadAndPlay("tone.wav", 0));
  ASSERT_TRUE(voice->loadAndPlay("tone.wav", 0));

  ASSERT_TRUE(audio->init());
  EXPECT_EQ(se->buffer, nullptr);
  EXPECT_EQ(voice->buffer, nullptr);
  EXPECT_TRUE(audio->liveSoundBuffers.empty());
  EXPECT_TRUE(silent(render(1000)));
  EXPECT_FALSE(se->play(0));
  // Until they are loaded again.
  EXPECT_TRUE(se->loadAndPlay("tone.wav", 0));
  EXPECT_FALSE(silent(render(1000)));
}

TEST_F(SoundBufferTest, InactiveProgramIsSilentWhilePlaybackGoesOn) {
  writeTone("tone.wav");  // half a second
  SoundBuffer* se = channel();
  ASSERT_TRUE(se->loadAndPlay("tone.wav", 0));
  EXPECT_FALSE(silent(render(kRate / 10)));

  // The change of activity is only queued here; the pump delivers it before the next render.
  h.platform.queueActivate(false);
  h.pump();
  EXPECT_TRUE(silent(render(kRate / 4)));
  EXPECT_TRUE(se->buffer->playing());

  h.platform.queueActivate(true);
  h.pump();
  // The sound went on while nothing was heard: only its last 0.15 s remain.
  std::vector<float> out = render(kRate / 4);
  // 0.1 s and 0.25 s of the half second have passed, which leaves 0.15 s, or 7200 frames. The loud
  // window stops at 0.14 s, just short of the end, and the silence is checked from sample 14400,
  // two per frame.
  EXPECT_GT(peak(out, 0, 0, kRate * 14 / 100), 0.9f);
  EXPECT_TRUE(silent(std::vector<float>(out.begin() + kRate * 15 / 100 * 2, out.end())));
}

TEST(SoundWithoutDevice, EverythingFailsSilently) {
  Harness h;
  h.platform.audioAvailable = false;
  Harness::writeFile("tone.wav",
                     pcm16Wave(sineWave(4800, 2, 48000, 1000.0, 0.5), 2, 48000));
  Harness::writeFile("music.wav",
                     pcm16Wave(sineWave(4800, 2, 48000, 1000.0, 0.5), 2, 48000));
  AudioService* audio = startAudioService(h);
  EXPECT_FALSE(h.platform.audioOpen());
  EXPECT_FALSE(audio->device || audio->primaryBuffer || audio->loader || audio->performance ||
               audio->segment);
  EXPECT_FALSE(audio->init());

  SoundBuffer* se =
      TaskList::add(new SoundBuffer(*audio), text::kTaskSeBuffer, 0x1000, 0x1000, nullptr);
  EXPECT_FALSE(se->load("tone.wav"));
  EXPECT_FALSE(se->play(0));
  EXPECT_FALSE(se->loadAndPlay("tone.wav", 0));
  EXPECT_FALSE(se->createBuffer(PcmFormat{48000, 2}, 800));
  EXPECT_TRUE(audio->liveSoundBuffers.empty());

  EXPECT_FALSE(audio->setMusicVolume(0));
  EXPECT_FALSE(audio->loadMusic("music.wav"));
  EXPECT_FALSE(audio->loadAndPlayMusic("music.wav"));
  EXPECT_FALSE(audio->playMusic());
  audio->stopMusic();
  audio->unloadMusic();
  EXPECT_EQ(audio->segment, nullptr);
  h.frame(3);  // and the game runs on
}

}  // namespace
}  // namespace tavrin::testing
