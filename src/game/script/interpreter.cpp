// The interpreter: loading and descrambling scripts, the history, one record per step, seeking a
// message, the read marks and the effect clock.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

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

void GameScene::loadScript(const char* path) {
  // The path may lie inside the script bytes that this load replaces.
  char name[256];
  std::strncpy(name, path, sizeof name - 1);
  name[sizeof name - 1] = 0;
  std::memcpy(scriptName, name, sizeof scriptName);

  ScriptCursor& c = cursor;
  c.script.clear();
  c.scriptLength = 0;
  c.scriptMessages = 0;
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
      c.script = std::move(parsed.body);
      c.scriptLength = static_cast<int32_t>(c.script.size());
      c.scriptMessages = parsed.messageCount;
      logDebug("script %s: %d messages", forLog(scriptName).c_str(), c.scriptMessages);
    }
  } else {
    logFileProblem("script", scriptName, "cannot be read", "the game ends here");
  }
  readLineTable(file);
  scriptNumber = scriptNumberOfPath(scriptName);
  c.pos = 0;
}

void GameScene::readLineTable(std::span<const uint8_t> file) {
  lineTable.reset();
  sourceName.clear();
  if (cursor.script.empty()) return;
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
      part >= 0 && static_cast<size_t>(part) < r->parts.size() ? r->parts[static_cast<size_t>(part)] : r->start;
  return sourceName + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

void GameScene::enterHistory() {
  size_t n = std::strlen(scriptName) + 1;
  history.insert(history.begin(), scriptName, scriptName + n);
  historyLength += static_cast<int32_t>(n);
  historyCount += 1;
  // The scene is taken at the next update, before the script's first record runs: a new game
  // has no background yet at this point.
  if (services.run.watch) entryPending = true;
}

void GameScene::noteEntry(const SavedScene& scene, bool atStart) {
  entryPending = false;
  if (!services.run.watch) return;
  entry = std::make_unique<SceneEntry>(SceneEntry{scene, atStart});
}

ScriptCommand GameScene::takeCommand() {
  ScriptCursor& r = cursor;
  ScriptCommand c;
  c.offset = r.pos;
  c.number = r.byte(1);
  c.effectByte = r.byte(2);
  r.pos += 3;
  if (c.number == cmd::Choice) {
    c.optionCount = static_cast<int8_t>(r.byte());
    r.pos += 2;  // the count and the reserved byte
    // The fields hold eight options; a record that claims more, or none, still stays inside
    // them.
    if (c.optionCount < 0) c.optionCount = 0;
    if (c.optionCount > kChoiceMaxOptions) c.optionCount = kChoiceMaxOptions;
    for (int i = 0; i < c.optionCount; ++i) {
      r.takeString(c.labels[i]);
      r.takeString(c.targets[i]);
    }
    // Without an option there is nothing to wait for: the record is passed.
    if (c.optionCount == 0) r.skipToTerminator();
    return c;
  }
  // Numbers without a command pass only their head. Each operand is taken as the format's table
  // lays it out, and as it lies: a string runs to its NUL, and nothing is read past the script.
  const CommandLayout* layout = commandLayout(c.number);
  if (!layout) return c;
  for (int k = 0; k < layout->operandCount; ++k) {
    switch (layout->operands[k]) {
      case OperandKind::Slot:
        c.slot = static_cast<uint8_t>(r.takeByte() % kCharacterSlots);
        // An empty slot (which only showing fills) has no sprite to take the operands: the
        // record is passed as it stands.
        if (c.number != cmd::ShowCharacter && !characters[c.slot]) {
          r.skipToTerminator();
          return c;
        }
        break;
      case OperandKind::Path:
        r.takeString(c.path);
        break;
      case OperandKind::X:
        c.x = r.takeX();
        break;
      case OperandKind::Keep:
        c.keep = r.takeByte();
        break;
      case OperandKind::Colour:
        c.colour = r.takeByte();
        break;
      case OperandKind::Month:
        c.month = static_cast<int8_t>(r.takeByte());
        break;
      case OperandKind::Day:
        c.day = static_cast<int8_t>(r.takeByte());
        break;
    }
  }
  return c;
}

void GameScene::step() {
  services.program.requestRepaint();
  redraw = 1;
  if (cursor.atEnd()) {
    // Past the last record (or no script at all): the game is over.
    services.program.switchScene(titleScene);
    return;
  }
  if (cursor.byte() != 0) {
    noteRunning(scriptName, cursor.messageIndex,
                logEnabled(LogLevel::Debug) ? sourcePlace(cursor.pos) : std::string());
    textWindow->clearText();
    state = Reveal;
    recordMessage();
    return;
  }
  // What the command's files log names where the command is written.
  LogPlace place(sourcePlace(cursor.pos));
  effectFrame = 0;
  const ScriptCommand c = takeCommand();
  command = c.number;
  const uint8_t e = c.effectByte;
  effect = modes.skipping == 1 ? effect::None : e;
  // An effect that nothing would ever end is taken as none: the command takes effect at once.
  if (effect != effect::None && !isListedEffect(command, effect)) effect = effect::None;

  // Past the terminator, but for a jump, which starts the new script at its head, and a choice
  // with options, which stands after its last option until it is answered.
  bool passTerminator = true;
  switch (command) {
    case cmd::Background:
      background->changeImage(c);
      break;
    case cmd::BackgroundKeep:
      background->changeImageKeep(c);
      break;
    case cmd::PlainBackground:
      background->changeToColor(c);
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
      characterCommand(c);
      break;
    case cmd::Choice:
      // A choice always waits for its answer.
      effect = e != effect::None ? e : effect::choice::Wait;
      openChoice(c);
      passTerminator = c.optionCount == 0;
      break;
    case cmd::ScreenEffect:
      if (effect == effect::picture::Negative) effectSurface->BlitNegative(0, 0, backSurface);
      break;
    case cmd::PlayMusic:
      std::memcpy(musicName, c.path, sizeof musicName);
      services.audio.loadAndPlayMusic(musicName);
      musicOn = 1;
      break;
    case cmd::StopMusic:
      services.audio.stopMusic();
      musicOn = 0;
      break;
    case cmd::SoundEffect:
      if (modes.skipping != 1) seBuffer->loadAndPlay(c.path, services.system.soundVolume);
      break;
    case cmd::Movie:
      if (effect == effect::movie::Skippable || effect == effect::movie::Full)
        services.display.playMovie(c.path);
      break;
    case cmd::ReturnToTitle:
      // The colour byte decides nothing.
      if (effect == effect::None)
        services.program.switchScene(titleScene);
      else
        effectSurface->Blit(0, 0, backSurface);
      break;
    case cmd::Jump:
      loadScript(c.path);
      cursor.messageIndex = 0;
      enterHistory();
      passTerminator = false;
      break;
    case cmd::StoryDate:
      storyMonth = (c.month >= 0 && c.month <= 12) ? static_cast<uint8_t>(c.month) : 0;
      storyDay = (c.day >= 0 && c.day <= 31) ? static_cast<uint8_t>(c.day) : 0;
      break;
    case cmd::Voice:
      if (modes.skipping != 1) voiceBuffer->loadAndPlay(c.path, 1);
      break;
    default:
      break;  // cmd::Nothing and unknown numbers do nothing
  }
  if (passTerminator) cursor.pos += 1;
  if (effect != effect::None) {
    state = EffectWait;
  } else {
    command = kNoCommand;
  }
}

void GameScene::characterCommand(const ScriptCommand& c) {
  CharacterSprite*& sprite = characters[c.slot];
  if (c.number == cmd::ShowCharacter && !sprite) {
    sprite = TaskList::add(new CharacterSprite(*this), text::kTaskCharacter,
                           priority::character(c.slot), this);
  }
  if (!sprite) {
    // An empty slot leaves the scene as it is; the operands are passed and nothing waits.
    effect = effect::None;
    return;
  }
  switch (c.number) {
    case cmd::ShowCharacter:
      sprite->show(c);
      break;
    case cmd::ChangeCharacter:
      sprite->change(c);
      break;
    case cmd::RemoveCharacter:
      sprite->remove();
      sprite = nullptr;
      break;
    case cmd::MoveCharacter:
      sprite->move(c);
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
  size_t afterLastMessage = size;  // where the last message passed ends
  while (n < messageIndex && pos < size) {
    if (body[pos] != 0) {
      while (pos < size && body[pos++] != 0) {
      }
      ++n;
      afterLastMessage = pos;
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
  // The number one past a script's last message is held by a game saved in the frame between
  // the click on that message and the command after it (a choice, a jump): it goes on with those
  // commands, as the game would have, instead of standing past the end.
  if (pos >= size && n == messageIndex && messageIndex > 0 && afterLastMessage < size)
    return afterLastMessage;
  return pos;
}

void GameScene::seekMessage() {
  cursor.pos = static_cast<int32_t>(seekMessageIn(cursor.script, cursor.messageIndex));
}

bool GameScene::isRead() const { return services.system.isRead(scriptNumber, cursor.messageIndex); }

void GameScene::markRead() { services.system.markRead(scriptNumber, cursor.messageIndex); }

void GameScene::stepEffect(int frames) {
  ++effectFrame;
  if (effectFrame >= frames) {
    command = kNoCommand;
    state = Step;
  }
  services.program.requestRepaint();
  redraw = 1;
}

void GameScene::removeCharacters() {
  for (CharacterSprite*& c : characters) {
    killTask(c);
    c = nullptr;
  }
}

}  // namespace tavrin
