// The interpreter: loading and descrambling scripts, the history, one record per step, seeking a
// message, the read marks and the effect clock.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/application.h"
#include "core/log.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/line_table.h"
#include "game/script/save_file.h"
#include "game/script/scene_replay.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "platform/file_path.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "sound/sound_buffer.h"

namespace tavrin {
uint8_t GameScene::scriptByte(int32_t offset) const {
  int64_t at = static_cast<int64_t>(pos) + offset;
  if (at < 0 || at >= static_cast<int64_t>(script.size())) return 0;
  return script[static_cast<size_t>(at)];
}

void GameScene::takeString(char* field, size_t size) {
  size_t n = 0;
  while (pos < scriptLength) {
    uint8_t b = scriptByte();
    ++pos;
    if (b == 0) break;
    if (n + 1 < size) field[n++] = static_cast<char>(b);
  }
  std::memset(field + n, 0, size - n);
}

void GameScene::loadScript(const char* path) {
  // The path may lie inside the script bytes that this load replaces.
  char name[256];
  std::strncpy(name, path, sizeof name - 1);
  name[sizeof name - 1] = 0;
  std::memcpy(scriptName, name, sizeof scriptName);

  script.clear();
  scriptLength = 0;
  scriptMessages = 0;
  std::vector<uint8_t> file;
  if (readWholeFile(scriptName, file)) {
    ScriptFile parsed;
    // A file cut short of its length is taken as no script at all: the game then ends at
    // once instead of running into bytes that are not there.
    if (!readScriptFile(file, parsed)) {
      logFileProblem("script", scriptName, "not a script file", "the game ends here");
    } else if (parsed.truncated()) {
      logFileProblem("script", scriptName, "cut short", "the game ends here");
    } else {
      script = std::move(parsed.body);
      scriptLength = static_cast<int32_t>(script.size());
      scriptMessages = parsed.messageCount;
      logDebug("script %s: %d messages", forLog(scriptName).c_str(), scriptMessages);
    }
  } else {
    logFileProblem("script", scriptName, "cannot be read", "the game ends here");
  }
  readLineTable(file);
  scriptNumber = scriptNumberOfPath(scriptName);
  pos = 0;
}

void GameScene::readLineTable(std::span<const uint8_t> file) {
  lineTable.reset();
  sourceName.clear();
  if (script.empty()) return;
  std::string path = LineTable::pathFor(scriptName);
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return;  // a game as it ships: no table, and none needed
  auto table = std::make_unique<LineTable>();
  std::string error;
  if (!table->parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    error)) {
    logInfo("%s: %s; the log names no source lines", forLog(path.c_str()).c_str(), error.c_str());
    return;
  }
  if (!table->matches(file)) {
    logInfo("%s was made for another build of %s; the log names no source lines",
            forLog(path.c_str()).c_str(), forLog(scriptName).c_str());
    return;
  }
  // The table names its source from its own folder; the maker knows it from the game folder.
  namespace fs = std::filesystem;
  fs::path source = fs::path(resolvePath(path)).parent_path() / table->source;
  source = source.lexically_normal();
  if (source.is_absolute()) {
    std::error_code ec;
    fs::path relative = source.lexically_relative(fs::current_path(ec));
    if (!ec && !relative.empty() && *relative.begin() != "..") source = relative;
  }
  sourceName = source.string();
  lineTable = std::move(table);
}

std::string GameScene::sourcePlace(int32_t offset, int part) const {
  if (!lineTable || offset < 0) return {};
  const LineTableRecord* r = lineTable->recordAt(static_cast<size_t>(offset));
  if (!r) return {};
  const SourcePosition& p =
      part >= 0 && static_cast<size_t>(part) < r->parts.size() ? r->parts[part] : r->start;
  return sourceName + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

void GameScene::enterHistory() {
  size_t n = std::strlen(scriptName) + 1;
  history.insert(history.begin(), scriptName, scriptName + n);
  historyLength += static_cast<int32_t>(n);
  historyCount += 1;
  // The scene is taken at the next update, before the script's first record runs: a new game
  // has no background yet at this point.
  if (app->run.watch) entryPending = true;
}

void GameScene::noteEntry(const SavedScene& scene, bool atStart) {
  entryPending = false;
  if (!app->run.watch) return;
  entry = std::make_unique<SceneEntry>(SceneEntry{scene, atStart});
}

void GameScene::skipString() {
  while (pos < scriptLength) {
    uint8_t b = scriptByte();
    ++pos;
    if (b == 0) return;
  }
}

void GameScene::skipToTerminator() {
  while (pos < scriptLength && scriptByte() != kRecordTerminator) ++pos;
}

void GameScene::step() {
  app->requestRepaint();
  redraw = 1;
  if (pos >= scriptLength) {
    // Past the last record (or no script at all): the game is over.
    app->switchScene(titleScene);
    return;
  }
  if (scriptByte() != 0) {
    noteRunning(scriptName, messageIndex,
                logEnabled(LogLevel::Debug) ? sourcePlace(pos) : std::string());
    textWindow->clearText();
    state = Reveal;
    recordMessage();
    return;
  }
  // What the command's files log names where the command is written.
  LogPlace place(sourcePlace(pos));
  effectFrame = 0;
  command = scriptByte(1);
  uint8_t e = scriptByte(2);
  effect = skipping == 1 ? effect::None : e;
  // An effect that nothing would ever end is taken as none: the command takes effect at once.
  if (effect != effect::None && !isListedEffect(command, effect)) effect = effect::None;
  pos += 3;

  bool passTerminator = true;
  switch (command) {
    case cmd::Background:
      background->changeImage();
      break;
    case cmd::BackgroundKeep:
      background->changeImageKeep();
      break;
    case cmd::PlainBackground:
      background->changeToColor();
      break;
    case cmd::BackgroundEffect:
      background->imageEffect();
      break;
    case cmd::Snow:
      background->snow(e);
      break;
    case cmd::ShowCharacter:
    case cmd::ChangeCharacter:
    case cmd::RemoveCharacter:
    case cmd::MoveCharacter:
    case cmd::CharacterEffect:
      characterCommand();
      break;
    case cmd::Choice:
      // A choice always waits for its answer.
      effect = e != effect::None ? e : effect::choice::Wait;
      openChoice();
      passTerminator = false;
      break;
    case cmd::ScreenEffect:
      if (effect == effect::picture::Negative) effectSurface->BlitNegative(0, 0, backSurface);
      break;
    case cmd::PlayMusic:
      takeString(musicName);
      if (app->audio) app->audio->loadAndPlayMusic(musicName);
      musicOn = 1;
      break;
    case cmd::StopMusic:
      if (app->audio) app->audio->stopMusic();
      musicOn = 0;
      break;
    case cmd::SoundEffect: {
      char path[256];
      takeString(path);
      if (skipping != 1) seBuffer->loadAndPlay(path, app->system.soundVolume);
      break;
    }
    case cmd::Movie: {
      char path[256];
      takeString(path);
      if (effect == effect::movie::Skippable || effect == effect::movie::Full)
        app->display->playMovie(path);
      break;
    }
    case cmd::ReturnToTitle:
      pos += 1;  // the colour byte decides nothing
      if (effect == effect::None)
        app->switchScene(titleScene);
      else
        effectSurface->Blit(0, 0, backSurface);
      break;
    case cmd::Jump: {
      char path[256];
      takeString(path);
      loadScript(path);
      messageIndex = 0;
      enterHistory();
      passTerminator = false;
      break;
    }
    case cmd::StoryDate: {
      int8_t month = static_cast<int8_t>(scriptByte());
      int8_t day = static_cast<int8_t>(scriptByte(1));
      pos += 2;
      storyMonth = (month >= 0 && month <= 12) ? static_cast<uint8_t>(month) : 0;
      storyDay = (day >= 0 && day <= 31) ? static_cast<uint8_t>(day) : 0;
      break;
    }
    case cmd::Voice: {
      char path[256];
      takeString(path);
      if (skipping != 1) voiceBuffer->loadAndPlay(path, 1);
      break;
    }
    default:
      break;  // cmd::Nothing and unknown numbers do nothing
  }
  if (passTerminator) pos += 1;
  if (effect != effect::None) {
    state = EffectWait;
  } else {
    command = kNoCommand;
  }
}

void GameScene::characterCommand() {
  int slot = scriptByte() % kCharacterSlots;
  ++pos;
  CharacterSprite*& sprite = characters[slot];
  if (command == cmd::ShowCharacter && !sprite) {
    sprite =
        TaskList::add(new CharacterSprite, text::kTaskCharacter, priority::character(slot), this);
  }
  if (!sprite) {
    // An empty slot leaves the scene as it is; the operands are passed and nothing waits.
    effect = effect::None;
    skipToTerminator();
    return;
  }
  switch (command) {
    case cmd::ShowCharacter:
      sprite->show();
      break;
    case cmd::ChangeCharacter:
      sprite->change();
      break;
    case cmd::RemoveCharacter:
      sprite->remove();
      sprite = nullptr;
      break;
    case cmd::MoveCharacter:
      sprite->move();
      break;
    default:
      sprite->negativeFlash();
      break;
  }
}

size_t seekMessageIn(std::span<const uint8_t> body, int32_t& messageIndex) {
  const size_t size = body.size();
  size_t pos = 0;
  // Moves past the first 0xFF from here on (the end of a command record).
  auto passCommand = [&] {
    while (pos < size && body[pos] != kRecordTerminator) ++pos;
    ++pos;
  };
  int32_t n = 0;
  while (n < messageIndex && pos < size) {
    if (body[pos] != 0) {
      while (pos < size && body[pos++] != 0) {
      }
      ++n;
    } else {
      ++pos;
      passCommand();
    }
  }
  while (pos < size && body[pos] == 0) {
    // A game saved during a choice at the head of a script stands before any message of it (the
    // choice lowered the number to −1): the choice runs again, and since it lowers the number
    // once more, the number goes back up first.
    if (messageIndex < 0 && pos + 1 < size && body[pos + 1] == cmd::Choice) {
      ++messageIndex;
      return pos;
    }
    ++pos;
    passCommand();
  }
  return pos;
}

void GameScene::seekMessage() { pos = static_cast<int32_t>(seekMessageIn(script, messageIndex)); }

bool GameScene::isRead() const { return app->system.isRead(scriptNumber, messageIndex); }

void GameScene::markRead() { app->system.markRead(scriptNumber, messageIndex); }

void GameScene::stepEffect(int frames) {
  ++effectFrame;
  if (effectFrame >= frames) {
    command = kNoCommand;
    state = Step;
  }
  app->requestRepaint();
  redraw = 1;
}

void GameScene::removeCharacters() {
  for (CharacterSprite*& c : characters) {
    killTask(c);
    c = nullptr;
  }
}

}  // namespace tavrin
