// The fuzz targets' running game: the game folder it plays in, and the player's schedule.
#include "fuzz_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/log.h"
#include "core/task.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/display_service.h"
#include "platform/platform.h"
#include "resources/texts.h"
#include "script_compiler.h"
#include "sound/audio_service.h"
#include "support/game_fixtures.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin::fuzz {
namespace {

// Where the player clicks: the text, the icon bar and the places the choices take.
constexpr int kClicks[][2] = {{320, 400}, {320, 160}, {320, 200}, {320, 240},
                              {563, 348}, {545, 348}, {320, 280}, {598, 348}};

// The game folder: tiny pictures and sounds, for loading them is not what is fuzzed here, and a
// fixed picture the game cannot find shows the error image. The scripts of the seeds name these
// files, so that loading finds files as well as misses.
void writeAssets() {
  // Every fixed picture, found where the game looks: a miss costs a search of the folders.
  const char* bmps[] = {"Error",          "Black",      "White",     "Title",       "TextStart",
                        "TextStartS",     "TextLoad",   "TextLoadS", "TextHome",    "TextHomeS",
                        "TextExit",       "TextExitS",  "Select",    "SaveBack",    "LoadBack",
                        "NoData",         "Option",     "OptSave",   "OptLoad",     "OptGoTitle",
                        "OptEndOption",   "OptEndGame", "Next",      "IconSkip",    "IconQSave",
                        "IconQLoad",      "IconOpt",    "IconHide",  "IconBackLog", "IconAuto",
                        "Calander12Month"};
  for (int page = 1; page <= 5; ++page)
    for (const char* suffix : {"", "Opt"})
      testing::writeSolidBmp("Dat/Img/Page" + std::to_string(page) + suffix + ".bmp", 8, 8,
                             0x808080);
  for (const char* name : bmps)
    testing::writeSolidBmp(std::string("Dat/Img/") + name + ".bmp", 8, 8, 0x808080);
  for (const char* name : {"Error", "TextWin", "SaveOpt", "Snow00", "Snow01", "Snow02", "Snow03"})
    testing::Harness::writeFile(std::string("Dat/Img/") + name + ".tga",
                                testing::tgaFile(8, 8, std::vector<uint32_t>(64, 0x80FFFFFF)));
  testing::writeSolidBmp("Dat/Img/bg.bmp", 8, 8, 0x304060);
  std::vector<uint32_t> character(16 * 16, 0x00FF00);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) character[static_cast<size_t>(y) * 16 + static_cast<size_t>(x)] = 0xC08060;
  testing::Harness::writeFile("Dat/Img/chara.bmp", testing::bmpFile(16, 16, character));
  const std::vector<uint8_t> tone =
      testing::pcm16Wave(testing::sineWave(64, 1, 22050, 440.0, 0.3), 1, 22050);
  for (const char* s : {"Save", "Load", "WinDel", "Log", "se"})
    testing::Harness::writeFile(std::string("Dat/Sud/") + s + ".wav", tone);
  testing::Harness::writeFile("Voice/v.wav", tone);
  testing::Harness::writeFile(
      "Bgm/bgm.wav", testing::pcm16Wave(testing::sineWave(256, 2, 44100, 220.0, 0.3), 2, 44100));
  // Where the inputs go, and a script for their jumps and choices to land in.
  testing::Harness::writeFile("Dat/Scr/001.dat", compileScript("次の台本。\n\n@end\n").bytes());
}

}  // namespace

FuzzGame& FuzzGame::get() {
  static FuzzGame game;
  return game;
}

FuzzGame::FuzzGame() {
  // Refusals of odd files are the point of fuzzing; their log lines are not.
  setLogLevel(LogLevel::Error);
  writeAssets();
  testing::startServices(harness);
  // One yield makes a whole frame pass on the virtual clock: the frame wait costs nothing.
  harness.platform.yieldTicks = HeadlessPlatform::kFrequency / 60 + 1;
  harness.pump();

  // The save every input starts from: a game on a script of one message, saved at it.
  testing::Harness::writeFile("Dat/Scr/000.dat", compileScript("はじめ。\n").bytes());
  newGameScene(harness.application);
  harness.application->switchScene(idleScene);
  auto* game = static_cast<GameScene*>(testing::findTask(text::kTaskGameScene));
  harness.platform.validate();
  harness.frame(2);
  game->saveGame(slotFileName(harness.application->saves, 0).c_str());
  startSave_ = testing::Harness::readFile(slotFileName(harness.application->saves, 0));
  if (startSave_.empty()) std::abort();
}

void FuzzGame::writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void FuzzGame::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  writeFile(path, bytes.data(), bytes.size());
}

void FuzzGame::reset() {
  HeadlessPlatform& p = harness.platform;
  for (ModifierKey key :
       {ModifierKey::Shift, ModifierKey::Ctrl, ModifierKey::Alt, ModifierKey::LeftButton})
    p.setKey(key, false);
  p.queueLeftButton(false);
  p.dialogAnswers.clear();
  p.dialogs.clear();
  p.urls.clear();
  harness.pump();
  harness.application->system = SystemData();
  if (harness.application->display) harness.application->display->closeMovie();
  writeFile(slotFileName(harness.application->saves, 0), startSave_.data(), startSave_.size());
}

bool FuzzGame::quickLoadToStart() {
  auto* game = static_cast<GameScene*>(testing::findTask(text::kTaskGameScene));
  if (!game || game->killed()) return false;
  // A game that has just ended asks for the title; that input is over, and the quick load
  // takes the game on instead.
  if (harness.application->nextScene == titleScene) harness.application->sceneFlags = 0;
  harness.application->scene = idleScene;
  if (harness.application->sceneFlags != 0) return false;
  HeadlessPlatform& p = harness.platform;
  // F7 is taken where the player could press it: not while an effect runs (a choice waits in
  // that state and takes it) nor under a screen, which Esc closes.
  for (int wait = 0; wait < 40 && !game->killed(); ++wait) {
    const bool effect = game->state == EffectWait && game->command != 20;
    if (!effect && game->sleep == 0) break;
    if (game->sleep != 0) p.queueKey(Key::Escape);
    p.validate();
    harness.frame();
  }
  if (game->killed() || game->sleep != 0 || (game->state == EffectWait && game->command != 20) ||
      harness.application->sceneFlags != 0)
    return false;
  p.queueKey(Key::F7);
  p.validate();
  harness.frame();
  // The script may have ended at once and asked for the title: that is the input's own doing.
  return !game->killed() && std::strcmp(game->scriptName, "Dat/Scr/000.dat") == 0;
}

void FuzzGame::startAtFirstMessage() {
  reset();
  if (quickLoadToStart()) return;
  harness.application->scene = idleScene;
  harness.application->sceneFlags = 0;
  newGameScene(harness.application);
  harness.application->switchScene(idleScene);
}

bool FuzzGame::ended() const {
  return harness.application->nextScene == titleScene &&
         (harness.application->sceneFlags & kSceneSwitchFlag);
}

void FuzzGame::press(Key key, bool shift) {
  if (ended()) return;
  harness.platform.queueKey(key, shift);
  harness.platform.validate();
  harness.frame();
}

void FuzzGame::paint() {
  harness.platform.invalidate();
  harness.pump();
}

void FuzzGame::listen() { harness.platform.renderAudio(512); }

void FuzzGame::play(int frames) {
  HeadlessPlatform& p = harness.platform;
  for (int f = 0; f < frames && !harness.quit; ++f) {
    if (ended()) return;
    if (f % 5 == 0) {
      const auto& at = kClicks[static_cast<size_t>(f / 5) % (sizeof kClicks / sizeof kClicks[0])];
      p.queueMouseMove(at[0], at[1]);
      p.queueLeftButton(true);
    } else if (f % 5 == 1) {
      p.queueLeftButton(false);
    }
    switch (f) {
      case 60:
        p.setKey(ModifierKey::Ctrl, true);
        break;
      case 100:
        p.setKey(ModifierKey::Ctrl, false);
        break;
      case 120:
        p.queueKey(Key::F2);
        break;  // auto mode on
      case 170:
        p.queueKey(Key::F2);
        break;  // and off
      case 180:
        p.queueKey(Key::Prior);
        break;  // the backlog
      case 185:
        p.queueWheel(120);
        break;
      case 190:
        p.queueKey(Key::Next);
        break;
      case 195:
        p.queueKey(Key::Escape);
        break;
      case 210:
        p.queueKey(Key::F8);
        break;  // the option screen
      case 230:
        p.queueKey(Key::Escape);
        break;
      case 240:
        p.queueKey(Key::F3);
        break;  // skip mode
      case 260:
        p.queueKey(Key::F3);
        break;
      default:
        break;
    }
    // Painting is most of what a frame costs under the sanitizers: the targets paint once, at
    // the end.
    p.validate();
    harness.frame();
  }
}

}  // namespace tavrin::fuzz
