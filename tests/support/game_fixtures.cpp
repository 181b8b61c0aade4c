// The game-folder fixtures: solid images, silent system sounds, compiled scripts, services.
#include "support/game_fixtures.h"

#include <cstring>
#include <filesystem>

#include "core/application.h"
#include "core/task.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/services.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "script_compiler.h"
#include "sound/audio_service.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin::testing {

void writeSolidBmp(const std::string& path, int width, int height, uint32_t rgb) {
  Harness::writeFile(path, bmpFile(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), rgb)));
}

// Paths are relative to the working directory. Each picture has a fixed size and colour, so a test
// can recognise it by reading a single pixel.
void writeGameFolder() {
  writeSolidBmp("Dat/Img/Black.bmp", 640, 480, kBlackColor);
  writeSolidBmp("Dat/Img/White.bmp", 640, 480, kWhiteColor);
  Harness::writeFile("Dat/Img/TextWin.tga",
                     tgaFile(640, 150, std::vector<uint32_t>(640 * 150, 0x80202040)));
  writeSolidBmp("Dat/Img/Next.bmp", 64, 48, 0x00FF00);
  const char* icons[] = {"IconQSave", "IconQLoad", "IconBackLog", "IconAuto",
                         "IconSkip",  "IconHide",  "IconOpt"};
  for (const char* icon : icons) writeSolidBmp(std::string("Dat/Img/") + icon + ".bmp", 16, 16, 0xC0C0C0);
  for (int i = 0; i < 4; ++i)
    Harness::writeFile("Dat/Img/Snow0" + std::to_string(i) + ".tga",
                       tgaFile(32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFF)));
  // A tenth of a second of an audible 880 Hz tone, encoded once and written under the four names.
  std::vector<uint8_t> click = pcm16Wave(sineWave(4800, 1, 48000, 880.0, 0.5), 1, 48000);
  for (const char* s : {"Save", "Load", "WinDel", "Log"})
    Harness::writeFile(std::string("Dat/Sud/") + s + ".wav", click);
}

// Only diagnostics marked as errors fail the test; the others are passed over. ADD_FAILURE does
// not stop the function, so the file is written even after an error.
void writeScript(const std::string& path, std::string_view source) {
  CompiledScript c = compileScript(source);
  for (const Diagnostic& d : c.diagnostics)
    if (d.error) ADD_FAILURE() << formatDiagnostic(path, d);
  Harness::writeFile(path, c.bytes());
}

// Unlike writeScript, this goes through the compiler's file interface, so the source has to be on
// disk and the target folder has to exist first. The report is shown only if the build fails.
void buildScript(const std::string& sourcePath, const std::string& scriptPath,
                 std::string_view source) {
  Harness::writeFile(sourcePath, std::vector<uint8_t>(source.begin(), source.end()));
  std::filesystem::create_directories(std::filesystem::path(scriptPath).parent_path());
  std::vector<std::string> report;
  if (!compileScriptFile(sourcePath, scriptPath, report))
    for (const std::string& line : report) ADD_FAILURE() << line;
}

void startServices(Harness& h) {
  startDisplayService(*h.application);
  startInputService(*h.application);
  tavrin::startAudioService(*h.application);
}

// Compares names by content and also finds tasks already killed but not yet taken off the list;
// countLiveTasks leaves those out.
Task* findTask(const char* name) {
  for (Task* t = TaskList::head(); t; t = t->next)
    if (std::strcmp(t->name, name) == 0) return t;
  return nullptr;
}

int countLiveTasks(const char* name) {
  int n = 0;
  for (Task* t = TaskList::head(); t; t = t->next)
    if (std::strcmp(t->name, name) == 0 && !t->killed()) ++n;
  return n;
}

GameScene* startNewGame(Harness& h) {
  newGameScene(h.application);
  return static_cast<GameScene*>(findTask(text::kTaskGameScene));
}

uint32_t mixPixel(uint32_t to, uint32_t from, int level) {
  if (level > 255) level = 255;
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    int t = static_cast<int>((to >> shift) & 0xFF), f = static_cast<int>((from >> shift) & 0xFF);
    // Multiplies before dividing, and the division truncates towards zero, so rising and falling
    // channels differ: 0 to 255 at level 128 gives 127, while 255 to 0 gives 255 - 127 = 128. Even
    // level 255 stops short of the target: 0 to 255 ends at 254.
    out |= static_cast<uint32_t>(f + (t - f) * level / 256) << shift;
  }
  return out;
}

uint32_t negativePixel(uint32_t rgb) { return ~rgb & 0xFFFFFF; }

void expectPointerSteps(Harness& h, std::initializer_list<PointerStep> steps) {
  int n = 0;
  for (const PointerStep& step : steps) {
    const size_t before = h.platform.warps.size();
    h.platform.queueKey(step.key, step.shift);
    h.frame();
    const std::string which = "step " + std::to_string(n++) + ": key " +
                              std::to_string(static_cast<int>(step.key)) +
                              (step.shift ? " with Shift" : "");
    if (step.x < 0) {
      EXPECT_EQ(h.platform.warps.size(), before) << which << " moved the pointer";
      continue;
    }
    ASSERT_EQ(h.platform.warps.size(), before + 1) << which;
    EXPECT_EQ(h.platform.warps.back().x, step.x) << which;
    EXPECT_EQ(h.platform.warps.back().y, step.y) << which;
  }
  h.pump();
}

std::string testName(std::string_view what) {
  std::string s(what);
  // Only spaces are replaced. GoogleTest accepts letters, digits and underscores in a test name,
  // so the description must hold no other punctuation.
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

GameFixture::GameFixture() {
  writeGameFolder();
  startServices(h);
}

GameScene& GameFixture::start(std::string_view script) {
  writeScript("Dat/Scr/000.dat", script);
  game = startNewGame(h);
  return *game;
}

uint32_t GameFixture::look(int x, int y) {
  h.pump();
  return h.platform.pixel(x, y) & 0xFFFFFF;
}

uint32_t GameFixture::frameAndLook(int x, int y) {
  h.frame();
  return look(x, y);
}

namespace {

// The first and last of n positions whose pixel holds exactly this colour.
template <typename PixelAt>
std::pair<int, int> spanOf(int n, uint32_t rgb, PixelAt pixelAt) {
  std::pair<int, int> span{-1, -1};
  for (int i = 0; i < n; ++i)
    if ((pixelAt(i) & 0xFFFFFF) == rgb) {
      // The first match is kept and the last one overwritten, so gaps go unnoticed: matches at 3
      // and 9 alone give 3 and 9.
      if (span.first < 0) span.first = i;
      span.second = i;
    }
  return span;
}

}  // namespace

std::pair<int, int> GameFixture::rowSpan(int y, uint32_t rgb) {
  h.pump();
  return spanOf(h.platform.frameWidth, rgb, [&](int x) { return h.platform.pixel(x, y); });
}

std::pair<int, int> GameFixture::columnSpan(int x, uint32_t rgb) {
  h.pump();
  return spanOf(h.platform.frameHeight, rgb, [&](int y) { return h.platform.pixel(x, y); });
}

int GameFixture::count(int x0, int y0, int x1, int y1, uint32_t rgb) {
  h.pump();
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += (h.platform.pixel(x, y) & 0xFFFFFF) == rgb;
  return n;
}

double GameFixture::loudness(int frames) {
  // Rendering moves playback on, so calls in a row measure successive stretches of the mix and not
  // the same one twice.
  std::vector<float> out = h.platform.renderAudio(frames);
  return rms(out, 0, 0, static_cast<size_t>(frames));
}

}  // namespace tavrin::testing
