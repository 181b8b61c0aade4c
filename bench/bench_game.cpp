// What the game's own bookkeeping costs a frame: a quick save waiting for the disk as the save
// screen's save does, against one handed to the writer's thread; keeping a message for the way
// back and stepping back to one; and the memory a kept message takes (a typical scene, measured
// with the allocator's own count). The saves go to a folder on the disk of TMPDIR.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>

#include "core/application.h"
#include "game/script/game_scene.h"
#include "game/script/rollback_log.h"
#include "game/script/save_file.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using namespace testing;

// A running game waiting on its second message: between the two the background and a
// character change, so a step between them loads both pictures again.
struct RunningGame {
  RunningGame() {
    writeGameFolder();
    writeSolidBmp("Dat/Img/Room.bmp", 640, 480, 0x806040);
    writeSolidBmp("Dat/Img/Street.bmp", 640, 480, 0x406080);
    writeSolidBmp("Dat/Img/Chara.bmp", 512, 512, 0x00FF00);
    writeSolidBmp("Dat/Img/Smile.bmp", 512, 512, 0x00FF00);
    writeScript("Dat/Scr/000.dat",
                "@bg Dat/Img/Room.bmp\n@show 2 Dat/Img/Chara.bmp 200\n"
                "@show 5 Dat/Img/Chara.bmp 440\nthe first message\n\n"
                "@bg Dat/Img/Street.bmp\n@change 2 Dat/Img/Smile.bmp\nthe second message\n");
    startServices(h);
    h.application->system.textSpeed = 0;
    game = startNewGame(h);
    h.frame(8);
    h.clickAt(300, 200);
    h.frame(8);
  }
  Harness h;
  GameScene* game = nullptr;
};

// F5 as it was: the slot file and the system file each written, synced and renamed before the
// frame goes on.
void BM_QuickSaveFrame_Waiting(benchmark::State& state) {
  RunningGame g;
  for (auto _ : state) g.game->saveGame(slotFileName(g.h.application->saves, 0).c_str());
}
BENCHMARK(BM_QuickSaveFrame_Waiting)->Unit(benchmark::kMillisecond);

// F5 now: the save's bytes made and handed to the writer; the disk's wait is not the frame's.
void BM_QuickSaveFrame_Background(benchmark::State& state) {
  RunningGame g;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    g.game->saveGameInBackground(slotFileName(g.h.application->saves, 0).c_str());
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    g.h.application->writer.flush();  // one save at a time, as a player makes them
  }
}
BENCHMARK(BM_QuickSaveFrame_Background)->UseManualTime()->Unit(benchmark::kMillisecond);

// The way back: a message kept as it starts (every message, skipped ones too), and Left.
void BM_RollbackKeepMessage(benchmark::State& state) {
  RunningGame g;
  for (auto _ : state) g.game->recordMessage();
}
BENCHMARK(BM_RollbackKeepMessage)->Unit(benchmark::kMicrosecond);

void BM_RollbackStepBack(benchmark::State& state) {
  RunningGame g;
  if (g.game->rollback->size() != 2) state.SkipWithError("not on the second message");
  for (auto _ : state) {
    g.game->rollTo(0);
    g.game->rollTo(1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RollbackStepBack)->Unit(benchmark::kMicrosecond);

// A full log of the typical scene above: bytes per message by the log's own count and by the
// allocator's.
void BM_RollbackMemoryPerMessage(benchmark::State& state) {
  RunningGame g;
  SavedScene scene = g.game->captureScene();
  size_t counted = 0, allocated = 0;
  for (auto _ : state) {
    size_t before = mallinfo2().uordblks;
    auto log = std::make_unique<RollbackLog>();
    for (size_t m = 0; m < RollbackLog::kMaxMessages; ++m) {
      scene.messageIndex = static_cast<int32_t>(m);
      log->record(scene);
    }
    allocated = mallinfo2().uordblks - before;
    counted = log->memoryBytes();
  }
  state.counters["log_bytes_per_message"] =
      static_cast<double>(counted) / RollbackLog::kMaxMessages;
  state.counters["heap_bytes_per_message"] =
      static_cast<double>(allocated) / RollbackLog::kMaxMessages;
  state.counters["heap_bytes_full_log"] = static_cast<double>(allocated);
}
BENCHMARK(BM_RollbackMemoryPerMessage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
