// Reading game files whole: what keeping to the game folder costs beside a read of the same file
// by its name alone, for an icon and for a full-screen background.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/file_path.h"
#include "support/harness.h"
#include "support/image_fixtures.h"

namespace tavrin {
namespace {

const char* pictureOf(const benchmark::State& state) {
  return state.range(0) == 0 ? "Dat/Img/IconOpt.bmp" : "Dat/Img/bg.bmp";
}

// As every picture, sound and script of the game is read: inside the game folder only.
void BM_ReadGameFile(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(pictureOf(state), bytes));
}

// The same file by its name alone, as the save folder's files are read.
void BM_ReadAnyFile(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(readWholeHostFile(pictureOf(state), bytes));
}

BENCHMARK(BM_ReadGameFile)->ArgName("fullscreen")->Arg(0)->Arg(1);
BENCHMARK(BM_ReadAnyFile)->ArgName("fullscreen")->Arg(0)->Arg(1);

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The game folder with the two pictures, for the whole run.
  tavrin::testing::TempFolder folder;
  tavrin::testing::Harness::writeFile(
      "Dat/Img/IconOpt.bmp", tavrin::testing::bmpFile(16, 16, std::vector<uint32_t>(16 * 16)));
  tavrin::testing::Harness::writeFile(
      "Dat/Img/bg.bmp", tavrin::testing::bmpFile(640, 480, std::vector<uint32_t>(640 * 480)));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
