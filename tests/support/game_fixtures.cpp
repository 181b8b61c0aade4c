// The game-folder fixtures: solid images, silent system sounds, compiled scripts, services.
#include "support/game_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/application.h"
#include "app/task.h"
#include "graphics/display_service.h"
#include "input/input_service.h"
#include "resources/texts.h"
#include "script/game_scene.h"
#include "script_compiler.h"
#include "sound/audio_service.h"
#include "support/harness.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin::testing {

void writeSolidBmp(const std::string& path, int width, int height, uint32_t rgb) {
  Harness::writeFile(path, bmpFile(width, height, std::vector<uint32_t>(width * height, rgb)));
}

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
  std::vector<uint8_t> click = pcm16Wave(sineWave(4800, 1, 48000, 880.0, 0.5), 1, 48000);
  for (const char* s : {"Save", "Load", "WinDel", "Log"})
    Harness::writeFile(std::string("Dat/Sud/") + s + ".wav", click);
}

void writeScript(const std::string& path, std::string_view source) {
  CompiledScript c = compileScript(source);
  for (const Diagnostic& d : c.diagnostics)
    if (d.error) ADD_FAILURE() << formatDiagnostic(path, d);
  Harness::writeFile(path, c.bytes());
}

void startServices() {
  app->display = TaskList::add(new DisplayService, text::kTaskDisplay, 0x1000, 0xF000, nullptr);
  app->input = TaskList::add(new InputService, text::kTaskInput, 0xF000, 0xE000, nullptr);
  startAudioService();
}

Task* findTask(const char* name) {
  for (Task* t = TaskList::head(); t; t = t->next)
    if (std::strcmp(t->name, name) == 0) return t;
  return nullptr;
}

GameScene* startNewGame() {
  newGameScene(app);
  return static_cast<GameScene*>(findTask(text::kTaskGameScene));
}

}  // namespace tavrin::testing
