// Opening the backlog at the end of a long script: 40,000 messages (1.3 MB) with a voice before
// every tenth, the game waiting at the last one. An iteration is what the backlog key does: the
// backlog made over the message shown and scrolled three entries back, then gone again.
#include <benchmark/benchmark.h>

#include <string>

#include "core/priorities.h"
#include "core/task.h"
#include "game/presentation/backlog.h"
#include "game/script/game_scene.h"
#include "resources/texts.h"
#include "script_compiler.h"
#include "support/game_fixtures.h"

namespace tavrin {
namespace {

constexpr int kMessages = 40000;

std::string longScript() {
  std::string source;
  for (int m = 0; m < kMessages; ++m) {
    if (m % 10 == 0) source += "@voice Voice/v" + std::to_string(m) + ".wav\n";
    source += "これは" + std::to_string(m) + "番目の短い台詞です。\n\n";
  }
  return source;
}

void BM_OpenBacklog(benchmark::State& state) {
  testing::Harness h;
  testing::writeGameFolder();
  testing::startServices(h);
  const CompiledScript compiled = compileScript(longScript());
  testing::Harness::writeFile("Dat/Scr/000.dat", compiled.bytes());
  GameScene* game = testing::startNewGame(h);
  game->cursor.messageIndex = kMessages - 1;
  state.counters["script bytes"] = static_cast<double>(compiled.bytes().size());
  for (auto _ : state) {
    auto* backlog = TaskList::add(new Backlog(game->cursor.messageIndex, *game), text::kTaskBacklog,
                                  priority::kBacklog, game);
    for (int i = 0; i < 3; ++i) backlog->scrollOlder();
    benchmark::DoNotOptimize(backlog->lines);
    state.PauseTiming();
    killTask(backlog);
    TaskList::runUpdates();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenBacklog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
