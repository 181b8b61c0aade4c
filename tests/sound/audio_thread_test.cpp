// The main thread changes sounds and music while the audio thread pulls the mix, as on a device.
#include <sndfile.h>

#include <atomic>
#include <thread>

#include "sound_test_fixture.h"

namespace tavrin::testing {
namespace {

TEST_F(SoundTest, MainThreadChangesWhileTheAudioThreadPulls) {
  write("se.wav", pcm16Wave(sineWave(2205, 1, 22050, 440.0, 0.5), 1, 22050));
  write("bgm.wav", pcm16Wave(sineWave(4800, 2, kRate, 220.0, 0.5), 2, kRate));
  write("bgm.mid", midiFile({{0, 240, 60, 100}, {240, 240, 64, 100}}, 960));
  SoundBuffer* channels[3] = {channel(), channel(text::kTaskVoiceBuffer),
                              channel(text::kTaskHideSound)};

  std::atomic<bool> done{false};
  std::atomic<int> pulls{0};
  Mixer* mixer = audio->device.get();
  std::thread device([&] {
    std::vector<float> block(512 * 2);
    while (!done.load()) {
      mixer->render(block.data(), 512);
      for (float v : block)
        if (!(v >= -1.0f && v <= 1.0f)) ADD_FAILURE() << "sample outside full scale";
      pulls.fetch_add(1);
    }
  });

  for (int round = 0; round < 60; ++round) {
    SoundBuffer* c = channels[round % 3];
    switch (round % 5) {
      case 0: c->loadAndPlay("se.wav", -1000); break;
      case 1: c->play(SoundBuffer::kKeepVolume); break;
      case 2: c->release(); break;
      case 3: c->play(kSilentVolume); break;
      default: c->load("missing.wav"); break;
    }
    switch (round % 6) {
      case 0: audio->loadAndPlayMusic(round % 12 ? "bgm.wav" : "bgm.mid"); break;
      case 1: audio->setMusicVolume(1000); break;
      case 2: audio->stopMusic(); break;
      case 3: audio->playMusic(); break;
      case 4: audio->setMusicVolume(-3000); break;
      default: audio->unloadMusic(); break;
    }
    // Let the device pull at least once between changes.
    for (int seen = pulls.load(); pulls.load() == seen;) std::this_thread::yield();
  }
  audio->releaseAllSoundBuffers();
  audio->unloadMusic();
  done = true;
  device.join();
  EXPECT_TRUE(audio->liveSoundBuffers.empty());
}

}  // namespace
}  // namespace tavrin::testing
