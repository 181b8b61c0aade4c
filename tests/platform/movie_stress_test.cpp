// Movies one after the other, as a long game plays them, with MIDI music started and stopped
// around and during them: no thread of the player is left when one closes and its library goes
// each time, while a sound device's thread of this program pulls the music all along. A fault
// here is a thread running the library after it was unmapped, which ends the program.
//
// TAVRIN_MOVIE_ROUNDS sets how many movies play (a soak: TAVRIN_MOVIE_ROUNDS=5000).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_seam.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/movie_player.h"
#include "platform/thread_list.h"
#include "sound/mixer.h"
#include "sound/music_loader.h"
#include "sound/music_player.h"
#include "support/harness.h"
#include "support/movie_fixtures.h"
#include "support/scoped_environment.h"
#include "support/sound_fixtures.h"

namespace tavrin {
namespace {

constexpr char kPlayerThreads[] = "mpv/";
constexpr int kDefaultRounds = 300;

int rounds() {
  const char* set = std::getenv("TAVRIN_MOVIE_ROUNDS");
  const int n = set ? std::atoi(set) : 0;
  return n > 0 ? n : kDefaultRounds;
}

bool playerLoaded() {
  void* handle = ::dlopen("libmpv.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// What the mixer gives the device, looked at on the way: whether any of it was not silence.
class Listener : public AudioSource {
 public:
  explicit Listener(Mixer& mixer) : mixer_(mixer) {}
  void render(float* stereo, int frames) override {
    mixer_.render(stereo, frames);
    for (int i = 0; i < 2 * frames; ++i)
      if (stereo[i] != 0.0f) heard_.store(true);
  }
  bool heard() const { return heard_.load(); }

 private:
  Mixer& mixer_;
  std::atomic<bool> heard_{false};
};

// MIDI pieces one after another: each call stops the one playing or starts the next.
class Jukebox {
 public:
  explicit Jukebox(Mixer& mixer) : player_(mixer) {}
  ~Jukebox() { player_.closeDown(); }
  void next() {
    if (piece_) {
      player_.stop(*piece_);
      player_.unload(*piece_);
      piece_.reset();
      return;
    }
    piece_ = std::make_unique<MusicPiece>();
    piece_->kind = MusicPiece::Kind::StandardMidiFile;
    const uint8_t key = static_cast<uint8_t>(60 + count_++ % 12);
    const uint8_t third = static_cast<uint8_t>(key + 4);
    piece_->bytes = std::make_shared<const std::vector<uint8_t>>(
        testing::midiFile({{0, 240, key, 100}, {240, 480, third, 100}}, 960));
    ASSERT_TRUE(player_.download(*piece_));
    ASSERT_TRUE(player_.play(*piece_));
  }

 private:
  MusicPlayer player_;
  std::unique_ptr<MusicPiece> piece_;
  int count_ = 0;
};

TEST(MovieStressTest, MoviesComeAndGoAmongMidiPiecesAndNoThreadOfThePlayerOutlivesOne) {
  testing::TempFolder folder;
  const std::vector<uint8_t> movie = testing::mpegMovie(64, 48, 0.4);
  ASSERT_FALSE(movie.empty()) << "ffmpeg made no movie";
  testing::Harness::writeFile("short.mpg", movie);
  const std::string path = folder.path() + "/short.mpg";

  // The sound device on SDL's own thread, as the game has it while movies play; SDL's silent
  // driver pulls at a real device's pace.
  testing::ScopedEnvironment driver({{"SDL_AUDIODRIVER", std::string("dummy")}});
  Mixer mixer;
  mixer.setSampleRate(48000);
  Listener listener(mixer);
  AudioDevice device;
  int rate = 0;
  ASSERT_TRUE(device.open(&listener, rate));
  ASSERT_EQ(rate, 48000);
  Jukebox jukebox(mixer);
  const int total = rounds();
  for (int round = 0; round < total; ++round) {
    SCOPED_TRACE(round);
    // The music changes between movies and while one is open: the synthesiser's library is
    // opened at the first piece, with a movie open.
    if (round % 3 == 1) jukebox.next();
    const bool musicDuringMovie = round % 5 == 0;
    if (round % 7 == 3) {
      // A probe uses the library as a player does.
      if (musicDuringMovie) jukebox.next();
      MoviePlayer::Probe probe = MoviePlayer::probe(path, 15000);
      EXPECT_TRUE(probe.opened) << probe.problem;
    } else {
      // Before the player, so that it outlives the player's last wake while it closes.
      std::atomic<int> wakes{0};
      MoviePlayer player;
      ASSERT_TRUE(player.open(path, [&wakes] { ++wakes; }));
      if (musicDuringMovie) jukebox.next();
      // Most are closed while they start, as a player skips them; every sixteenth plays until
      // its picture moves, and every fourth of those to its end.
      if (round % 16 == 0) {
        const bool toTheEnd = round % 64 == 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        int64_t position = 0, end = 0;
        while (std::chrono::steady_clock::now() < deadline) {
          player.renderFrame();
          ASSERT_TRUE(player.positions(position, end));
          if (player.hasFrame() && position > 0 && (!toTheEnd || position == end)) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(player.hasFrame());
        EXPECT_GT(position, 0);
        if (toTheEnd) {
          EXPECT_EQ(position, end);
        }
        EXPECT_GT(wakes.load(), 0);
      }
    }
    ASSERT_EQ(ThreadList::countNamed(kPlayerThreads), 0);
    ASSERT_FALSE(playerLoaded());
  }
  EXPECT_TRUE(listener.heard());
}

}  // namespace
}  // namespace tavrin
