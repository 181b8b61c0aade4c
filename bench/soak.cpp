// A long play of the demo game on the headless backend: auto and skip play in turns from the
// title through every ending and back, a quick save and a quick load every few hundred frames,
// the sound mixed as a device would pull it. Resident memory is printed at intervals and must
// stay flat once the demo has been played through: a frame that keeps a little each time shows
// here long before a player notices. Under the address sanitizer the leak check at the end does
// that job instead (its quarantine of freed blocks grows the resident memory on its own); under
// the thread sanitizer the heap is its allocator's, which the figures do not see, and the
// resident memory holds its shadow of every page touched.
//
//   soak [--frames N] [--game FOLDER] [--bound MB] [--title-bound MB]
//
// --bound is the growth of the resident memory allowed (4 MB), --title-bound that of the bytes
// in use (0.25 MB), both measured each time the title starts a game.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <string>

#include "core/application.h"
#include "core/task.h"
#include "game/menus/title_screen.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRIN_SOAK_SANITIZED 1
#else
#define TAVRIN_SOAK_SANITIZED 0
#endif

namespace tavrin {
namespace {

using testing::findTask;
using testing::Harness;
using testing::HarnessOptions;

struct Options {
  long frames = 1'000'000;
  std::string game = TAVRIN_SOAK_GAME;
  double boundMb = 4.0;        // growth of the resident memory allowed after the warm-up
  double titleBoundMb = 0.25;  // growth of the heap allowed after the warm-up
};

// Resident memory in megabytes, as the system counts it.
double residentMb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return static_cast<double>(kb) / 1024.0;
}

// What the program holds from the allocator, in megabytes: it moves with every block kept, where
// the resident memory moves by pages.
double heapInUseMb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The highest figures of a stretch of the run.
struct Peaks {
  double rss = 0, heap = 0;
  void take(double r, double h) {
    rss = std::max(rss, r);
    heap = std::max(heap, h);
  }
};

// Plays as a player who leaves the game running: whatever the screen waits for, it gets.
class Player {
 public:
  explicit Player(Harness& h) : h_(h) {}

  // True in the frame the player starts a game from the title: the game before it is gone, the
  // next not made, and the memory in use is the same each time unless something is kept.
  bool atTitle() const { return atTitle_; }

  void frame(long n) {
    atTitle_ = false;
    HeadlessPlatform& p = h_.platform;
    // The sound device pulls a frame's worth, so that voices end and music runs.
    p.renderAudio(p.audioSampleRate / 60);
    // What the backend keeps for tests would grow without end.
    p.dialogs.clear();
    p.urls.clear();
    p.clipboard.clear();
    p.warps.clear();
    if (n < busyUntil_) return;
    if (!keys_.empty()) {
      press(n, keys_.front(), keys_.size() == 1 ? 10 : 2);
      keys_.pop_front();
      return;
    }

    GameScene* game = h_.session.runningGame();
    if (!game) {
      // The title, once it has faded in: the first Down goes to the start item, and Return
      // starts. Once for each time the title comes.
      auto* title = static_cast<TitleScreen*>(findTask(text::kTaskTitle));
      if (title && title->fade == 0 && !started_) {
        keys_ = {Key::Down, Key::Return};
        started_ = true;
        atTitle_ = true;
      }
      return;
    }
    started_ = false;
    if (game->choice.surface && game->choice.count > 0) {
      // Each choice takes the next option in turn: so many Downs, a frame apart, then Return.
      const long option = choices_++ % game->choice.count;
      keys_.assign(static_cast<size_t>(option) + 1, Key::Down);
      keys_.push_back(Key::Return);
      return;
    }

    // A quick save every few hundred frames, and half-way to the next one its quick load.
    if (n >= nextSave_) {
      nextSave_ = n + kSaveEvery;
      nextLoad_ = n + kSaveEvery / 2;
      return press(n, Key::F5, 2);
    }
    if (nextLoad_ && n >= nextLoad_) {
      nextLoad_ = 0;
      return press(n, Key::F7, 2);
    }

    // Auto play and skip play in turns; a load, a choice or a click stops either.
    const bool skip = (n / kModeTurn) % 2 == 1;
    if (skip && !game->modes.skipMode) return press(n, Key::F3, 5);
    if (!skip && !game->modes.autoMode) return press(n, Key::F2, 5);
  }

 private:
  static constexpr long kSaveEvery = 400;
  static constexpr long kModeTurn = 3000;

  void press(long n, Key key, long wait) {
    h_.platform.queueKey(key);
    busyUntil_ = n + wait;
  }

  Harness& h_;
  std::deque<Key> keys_;  // the keys of a choice still to press
  long busyUntil_ = 0;
  long nextSave_ = kSaveEvery;
  long nextLoad_ = 0;
  long choices_ = 0;
  bool started_ = false;  // the keys that start a game were given at this title
  bool atTitle_ = false;
};

int run(const Options& options) {
  if (!std::filesystem::exists(options.game + "/Dat/Scr/000.dat")) {
    std::fprintf(stderr, "soak: no game in %s\n", options.game.c_str());
    return 2;
  }
  // The harness works in a folder of its own.
  const std::filesystem::path game = std::filesystem::absolute(options.game);
  HarnessOptions harnessOptions;
  harnessOptions.runBootScene = true;
  Harness h(harnessOptions);
  std::filesystem::copy(
      game, h.folder.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  // Skip play passes messages not yet read as well: every turn of it plays on.
  h.application->system.skipReadOnly = 0;

  Player player(h);
  // After the warm-up every picture, sound and script of the demo has been through the caches
  // and the allocator has grown to what the play needs. What is compared is the memory each time
  // the title starts a game, the highest of the rest's first half and of its second: there the
  // last game is gone and the next not made, the heap is the same every time to a few kilobytes,
  // and a little kept from each play shows at once. The peaks of the whole play are told too;
  // they vary with the scene and the moment each sample falls on.
  const long warmUp = options.frames / 5;
  const long half = warmUp + (options.frames - warmUp) / 2;
  const long report = std::max(1L, options.frames / 20);
  constexpr long kSampleEvery = 1000;
  Peaks first, second, titleFirst, titleSecond;
  long titles = 0;
  bool atTitle = false;
  for (long n = 1; n <= options.frames; ++n) {
    player.frame(n);
    if (!h.frame()) {
      std::fprintf(stderr, "soak: the program quit at frame %ld\n", n);
      return 1;
    }
    const bool title = h.session.runningGame() == nullptr;
    titles += title && !atTitle;
    atTitle = title;
    if (player.atTitle() && n > warmUp) {
      // A quick save still on its way to the disk holds its bytes until it is written.
      h.application->writer.flush();
      (n <= half ? titleFirst : titleSecond).take(residentMb(), heapInUseMb());
    }
    if (n % kSampleEvery != 0 && n % report != 0) continue;
    const double rss = residentMb(), heap = heapInUseMb();
    if (n > warmUp) (n <= half ? first : second).take(rss, heap);
    if (n % report == 0) {
      std::printf("frame %8ld  resident %7.1f MB  heap %7.1f MB  titles %ld\n", n, rss, heap,
                  titles);
      std::fflush(stdout);
    }
  }
  h.application->writer.flush();
  const double rssGrowth = second.rss - first.rss, heapGrowth = second.heap - first.heap;
  const double titleRssGrowth = titleSecond.rss - titleFirst.rss;
  const double titleGrowth = titleSecond.heap - titleFirst.heap;
  std::printf(
      "peaks of the play after the warm-up: resident %.1f then %.1f MB (%+.1f), heap %.2f "
      "then %.2f MB (%+.2f); %ld titles\n",
      first.rss, second.rss, rssGrowth, first.heap, second.heap, heapGrowth, titles);
  std::printf(
      "at the title after the warm-up: resident at most %.1f then %.1f MB (%+.1f, bound "
      "%.1f), heap at most %.3f then %.3f MB (%+.3f, bound %.2f)\n",
      titleFirst.rss, titleSecond.rss, titleRssGrowth, options.boundMb, titleFirst.heap,
      titleSecond.heap, titleGrowth, options.titleBoundMb);
  // The demo played through to an ending and back to its title: the play did not stall.
  if (titles < 2 && options.frames >= 20000) {
    std::fprintf(stderr, "soak: the play never came back to the title\n");
    return 1;
  }
  if (!TAVRIN_SOAK_SANITIZED &&
      (titleRssGrowth > options.boundMb || titleGrowth > options.titleBoundMb)) {
    std::fprintf(stderr, "soak: memory grew after the warm-up\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  tavrin::Options options;
  CLI::App cli("The demo played for a long while on the headless backend, its memory watched.",
               "soak");
  cli.add_option("--frames", options.frames, "Frames to play")->check(CLI::Range(1L, std::numeric_limits<long>::max()));
  cli.add_option("--game", options.game, "The game folder");
  cli.add_option("--bound", options.boundMb, "Growth of the resident memory allowed, in MB");
  cli.add_option("--title-bound", options.titleBoundMb,
                 "Growth of the heap allowed at the title, in MB");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  return tavrin::run(options);
}
