// Speed of the blit family on full 640×480 surfaces and of a busy paint, each beside memcpy.
//
// Every primitive runs beside a memcpy that moves as many bytes as the primitive reads and
// writes (a copy of N bytes reads N and writes N); the table printed at the end gives the ratio
// of the two times. Build in Release without sanitizers to measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/task.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "platform/headless/headless_platform.h"
#include "platform/sjis.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

constexpr int kW = 640, kH = 480;
constexpr size_t kSurfaceBytes = size_t{kW} * kH * 4;

void randomise(Surface& s, uint32_t seed, int keyEvery) {
  std::mt19937 rng(seed);
  for (int i = 0; i < s.width * s.height; ++i) {
    uint32_t p = static_cast<uint32_t>(rng());
    if (keyEvery && rng() % static_cast<unsigned>(keyEvery) == 0) p = (p & 0xFF000000u) | colorKey;
    s.bits[i] = p;
  }
}

struct Surfaces {
  Surface source{kW, kH}, other{kW, kH}, destination{kW, kH};
  Surfaces() {
    randomise(source, 1, 4);
    randomise(other, 2, 0);
    randomise(destination, 3, 0);
  }
};

Surfaces& surfaces() {
  static Surfaces s;
  return s;
}

// One primitive: its call and how many surfaces' worth of bytes it reads and writes.
struct Primitive {
  const char* name;
  double surfacesMoved;
  void (*call)(Surfaces&);
};

const Primitive kPrimitives[] = {
    {"Blit", 2, [](Surfaces& s) { s.source.Blit(0, 0, &s.destination); }},
    {"BlitKeyed", 3, [](Surfaces& s) { s.source.BlitKeyed(0, 0, colorKey, &s.destination); }},
    {"BlitAlpha", 3, [](Surfaces& s) { s.source.BlitAlpha(0, 0, &s.destination); }},
    {"BlitNegative", 3, [](Surfaces& s) { s.source.BlitNegative(0, 0, &s.destination); }},
    {"BlitCrossfade", 4,
     [](Surfaces& s) { s.source.BlitCrossfade(0, 0, 100, &s.other, &s.destination); }},
    {"BlitFadeColor", 3,
     [](Surfaces& s) { s.source.BlitFadeColor(0, 0, 100, 0xFFFFFF, &s.destination); }},
    {"BlitCrossfadeKeyed", 4,
     [](Surfaces& s) {
       s.source.BlitCrossfadeKeyed(0, 0, 100, colorKey, &s.other, &s.destination);
     }},
    {"BlitBlendKeyed", 3,
     [](Surfaces& s) { s.source.BlitBlendKeyed(0, 0, 100, colorKey, &s.destination); }},
    {"BlitRect", 2,
     [](Surfaces& s) {
       s.source.BlitRect(0, 0, {0, 0, kW, kH}, &s.destination);
     }},
    {"BlitRectKeyed", 3,
     [](Surfaces& s) {
       s.source.BlitRectKeyed(0, 0, colorKey, {0, 0, kW, kH}, &s.destination);
     }},
    // One wedge of 32 moves about a 32nd of the screen; the whole wipe is 32 calls.
    {"BlitWedge (whole wipe)", 2,
     [](Surfaces& s) {
       for (int step = 0; step < 32; ++step) s.source.BlitWedge(0, 0, step, 32, &s.destination);
     }},
    {"StretchBlit to 160x120", 2.0 / 16,
     [](Surfaces& s) {
       static Surface thumbnail(160, 120);
       s.source.StretchBlit(&thumbnail);
     }},
};

void runPrimitive(benchmark::State& state, const Primitive* p) {
  Surfaces& s = surfaces();
  for (auto _ : state) {
    p->call(s);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(static_cast<double>(state.iterations()) * p->surfacesMoved * kSurfaceBytes));
}

void runMemcpy(benchmark::State& state, double surfacesMoved) {
  // A copy of N bytes reads N and writes N.
  size_t n = static_cast<size_t>(surfacesMoved / 2 * kSurfaceBytes);
  std::vector<uint8_t> from(n, 1), to(n, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(static_cast<size_t>(state.iterations()) * 2 * n));
}

// --- a busy paint
// ---------------------------------------------------------------------------------

// One draw call of the scene, as a task in the draw list.
class SceneLayer : public Task {
 public:
  explicit SceneLayer(std::function<void()> f) : draw_(std::move(f)) {}
  void draw() override { draw_(); }

 private:
  std::function<void()> draw_;
};

// Screens' worth of the bytes a picture of w×h at (x, y) covers on the 640×480 screen.
double screensCovered(int x, int y, int w, int h) {
  const int cols = std::max(0, std::min(kW, x + w) - std::max(0, x));
  const int rows = std::max(0, std::min(kH, y + h) - std::max(0, y));
  return static_cast<double>(cols) * rows / (static_cast<double>(kW) * kH);
}

struct BusyScene {
  HeadlessPlatform platform;
  Application* application = nullptr;
  std::vector<Surface*> owned;
  // What the paint reads and writes, in screens: a copy reads and writes each pixel (2), a keyed
  // or alpha blit reads source and destination and writes (3); the text's few glyph pixels are
  // left out. The finished picture is presented, a copy of the whole screen.
  double surfacesMoved = 2;

  Surface* make(int w, int h, uint32_t seed, int keyEvery) {
    auto* s = new Surface(w, h, application->display);
    randomise(*s, seed, keyEvery);
    owned.push_back(s);
    return s;
  }

  BusyScene() {
    application = new Application(&platform, text::kProductTitle, kW, kH);
    TaskList::init();
    application->createMainWindow(text::kProductTitle);
    startDisplayService(*application);

    Surface* background = make(kW, kH, 10, 0);
    Surface* characters[3] = {make(512, 512, 11, 3), make(512, 512, 12, 3), make(512, 512, 13, 3)};
    Surface* flake = make(32, 32, 14, 0);
    Surface* frame = make(kW, 160, 15, 0);
    auto layer = [](uint16_t priority, std::function<void()> f) {
      TaskList::add(new SceneLayer(std::move(f)), "layer", 0x3000, priority, nullptr);
    };
    layer(0x3000, [=] { background->Blit(0, 0, nullptr); });
    surfacesMoved += 2 * screensCovered(0, 0, kW, kH);
    for (int k = 0; k < 3; ++k) {
      layer(static_cast<uint16_t>(0x8000 + k),
            [=] { characters[k]->BlitKeyed(-64 + 192 * k, -32, colorKey, nullptr); });
      surfacesMoved += 3 * screensCovered(-64 + 192 * k, -32, 512, 512);
    }
    for (int k = 0; k < 16; ++k) {
      layer(0xC800, [=] { flake->BlitAlpha((k * 97) % 620, (k * 53) % 460, nullptr); });
      surfacesMoved += 3 * screensCovered((k * 97) % 620, (k * 53) % 460, 32, 32);
    }
    layer(0xD000, [=] { frame->BlitAlpha(0, 320, nullptr); });
    surfacesMoved += 3 * screensCovered(0, 320, kW, 160);
    static const std::string lines[3] = {
        utf8ToSjis("雪の降る夜、駅前の広場で彼女は立ち止まった。"),
        utf8ToSjis("「ねえ、覚えてる？　去年もこうして待っていたこと」"),
        utf8ToSjis("答えの代わりに、白い息がふたりの間を流れていく。")};
    const Screen& screen = *application->display;
    layer(0xD001, [&screen] {
      SetBackBufferTextColor(screen, 0xFFFFFF);
      for (int k = 0; k < 3; ++k)
        DrawBackBufferText(screen, lines[k].c_str(), 40, 352 + 28 * k, 12, 24, text::kFaceGothic);
    });
  }

  ~BusyScene() {
    TaskList::destroyAll();
    for (Surface* s : owned) delete s;
    delete application;
  }
};

void runBusyPaint(benchmark::State& state, BusyScene* scene) {
  scene->application->display->paintWindow();  // the glyphs are cached after the first paint
  for (auto _ : state) {
    scene->application->display->paintWindow();
    benchmark::ClobberMemory();
  }
}

// --- the ratio table
// ------------------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
  using namespace tavrin;
  // The application gives the wedge its centre and the paint its display service.
  BusyScene scene;
  for (const Primitive& p : kPrimitives) {
    benchmark::RegisterBenchmark(p.name, runPrimitive, &p)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("memcpy beside ") + p.name).c_str(), runMemcpy,
                                 p.surfacesMoved)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("busy paint", runBusyPaint, &scene)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("memcpy beside busy paint", runMemcpy, scene.surfacesMoved)
      ->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-26s %12s %12s %8s\n", "operation", "time (us)", "memcpy (us)", "ratio");
  auto row = [&](const std::string& name) {
    auto a = reporter.times.find(name), b = reporter.times.find("memcpy beside " + name);
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) return;
    std::printf("%-26s %12.1f %12.1f %8.2f\n", name.c_str(), a->second, b->second,
                a->second / b->second);
  };
  for (const Primitive& p : kPrimitives) row(p.name);
  row("busy paint");
  std::printf("(the busy paint moves %.2f screens of bytes)\n", scene.surfacesMoved);
  return 0;
}
