// Saved games: the running scene written to a slot file with its header (dates, thumbnail,
// message), checked before a load, and restored from one.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "core/log.h"
#include "core/program_control.h"
#include "core/save_storage.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/rollback_log.h"
#include "game/script/save_file.h"
#include "game/script/scene_replay.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "platform/file_path.h"
#include "resources/texts.h"
#include "sound/audio_service.h"

namespace tavrin {
namespace {

class Writer {
 public:
  void byte(uint8_t b) { out.push_back(b); }
  void i32(int32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
  }
  void bytes(const void* p, size_t n, uint8_t key = 0) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) out.push_back(b[i] ^ key);
  }
  std::vector<uint8_t> out;
};

// Reads within the file: past its end every byte is 0, so a file shorter than its fields claim
// loads as far as it goes.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
  uint8_t byte() { return at_ < in_.size() ? in_[at_++] : (at_++, uint8_t{0}); }
  int32_t i32() {
    uint32_t v = 0;
    for (int s = 0; s < 32; s += 8) v |= static_cast<uint32_t>(byte()) << s;
    return static_cast<int32_t>(v);
  }
  void bytes(void* p, size_t n, uint8_t key = 0) {
    auto* b = static_cast<uint8_t*>(p);
    if (n == 0) return;  // an empty history has no bytes to hold them
    // Past the end a field reads as zeros, scrambled or not: a cut name ends at the cut.
    const size_t held = std::min(n, left());
    if (held) std::memcpy(b, in_.data() + at_, held);
    if (key)
      for (size_t i = 0; i < held; ++i) b[i] ^= key;
    std::memset(b + held, 0, n - held);
    at_ += n;
  }
  void skip(size_t n) { at_ += n; }
  size_t left() const { return at_ < in_.size() ? in_.size() - at_ : 0; }
  // Some field lay past the end of the file.
  bool overran() const { return at_ > in_.size(); }

 private:
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
};

// More messages, or scripts in the history, than any game can reach.
constexpr int32_t kMaxSavedNumber = 1 << 30;

template <size_t N>
void readName(Reader& r, char (&field)[N], uint8_t key) {
  r.bytes(field, N, key);
  field[N - 1] = 0;
}

template <size_t N>
void copyName(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  to[N - 1] = 0;
}

// Everything from the message index on.
void writeScene(Writer& w, const SavedScene& s) {
  w.i32(s.messageIndex);
  const uint8_t key = static_cast<uint8_t>(s.messageIndex & 0xFF);
  w.bytes(s.scriptName, sizeof s.scriptName, key);
  if (s.musicOn == 1) {
    w.byte(1);
    w.bytes(s.musicName, sizeof s.musicName, key);
  } else {
    w.byte(0);
  }
  w.bytes(s.backgroundName, sizeof s.backgroundName, key);
  w.bytes(&s.snowMode, 1, key);
  for (const SavedScene::Character& c : s.characters) {
    if (c.present != 1) {
      w.byte(0);
      continue;
    }
    w.byte(1);
    w.bytes(c.imageName, sizeof c.imageName, key);
    w.i32(c.x);
  }
  w.i32(s.historyLength);
  w.i32(s.historyCount);
  w.bytes(s.history.data(), s.history.size(), key);
}

// Where seeking the message of the file leaves the interpreter: true when on the message (or on
// the choice of a game saved at the head of a script).
bool standsOnMessage(const std::vector<uint8_t>& body, int32_t messageIndex) {
  return seekMessageIn(body, messageIndex) < body.size();
}

}  // namespace

SaveDate SaveDate::now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void readSaveHeader(const std::vector<uint8_t>& file, SaveHeader& out) {
  Reader r(file);
  out.storyMonth = r.byte();
  out.storyDay = r.byte();
  out.saved.month = r.i32();
  out.saved.day = r.i32();
  out.saved.hour = r.i32();
  out.saved.minute = r.i32();
  r.bytes(out.thumbnail, sizeof out.thumbnail);
  r.bytes(out.text, sizeof out.text);
}

std::string slotFileName(const SaveFolder& saves, int number) { return saves.slotFile(number); }

std::string autoSaveFileName(const SaveFolder& saves) { return saves.file("auto.sav"); }

std::string runningMarkFileName(const SaveFolder& saves) { return saves.file("auto.run"); }

bool readSavedScene(const std::vector<uint8_t>& file, SavedScene& out) {
  Reader r(file);
  out.storyMonth = r.byte();
  out.storyDay = r.byte();
  r.skip(kSaveHeaderBytes - 2);

  const int32_t savedIndex = r.i32();
  const uint8_t key = static_cast<uint8_t>(savedIndex & 0xFF);
  // No script holds more messages than this, and a choice at a script's head stands at −1: what
  // lies beyond is no game that was saved, and the counting that follows must not overflow.
  out.messageIndex = std::clamp(savedIndex, -1, kMaxSavedNumber);
  readName(r, out.scriptName, key);
  out.musicOn = r.byte() == 1 ? 1 : 0;
  if (out.musicOn == 1)
    readName(r, out.musicName, key);
  else
    std::memset(out.musicName, 0, sizeof out.musicName);
  readName(r, out.backgroundName, key);
  out.snowMode = r.byte() ^ key;
  for (SavedScene::Character& c : out.characters) {
    c = {};
    if (r.byte() != 1) continue;
    c.present = 1;
    readName(r, c.imageName, key);
    // Where a script can put a sprite; beyond it the sprite is as far off the picture.
    c.x = std::clamp(r.i32(), int32_t{INT16_MIN} - 256, int32_t{INT16_MAX} - 256);
  }

  int32_t length = r.i32();
  int32_t count = r.i32();
  bool whole = !r.overran() && length >= 0 && static_cast<size_t>(length) <= r.left();
  // The history cannot be longer than what the file still holds.
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) > r.left()) length = static_cast<int32_t>(r.left());
  out.history.assign(static_cast<size_t>(length), 0);
  r.bytes(out.history.data(), out.history.size(), key);
  if (!out.history.empty()) out.history.back() = 0;
  out.historyLength = length;
  out.historyCount = std::clamp(count, 0, kMaxSavedNumber);
  return whole;
}

SaveProblem checkSavedGame(SaveStorage& storage, const char* path, SavedScene& out,
                           std::string& detail) {
  storage.fileWriter().flush();
  std::vector<uint8_t> file;
  if (!readWholeHostFile(path, file)) {
    detail = "there is no such file";
    return SaveProblem::Missing;
  }
  if (!readSavedScene(file, out)) {
    detail = file.empty() ? "the file is empty"
                          : "the file is cut short (" + std::to_string(file.size()) + " bytes)";
    return SaveProblem::Cut;
  }
  std::vector<uint8_t> scriptFile;
  ScriptFile script;
  if (!readWholeFile(out.scriptName, scriptFile) || !readScriptFile(scriptFile, script) ||
      script.truncated()) {
    detail = "its script " + forLog(out.scriptName) + " cannot be read";
    return SaveProblem::NoScript;
  }
  if (!standsOnMessage(script.body, out.messageIndex)) {
    detail = "its message " + std::to_string(out.messageIndex) + " lies past the end of " +
             forLog(out.scriptName);
    return SaveProblem::PastEnd;
  }
  return SaveProblem::None;
}

SaveProblem checkSaveToLoad(const GameServices& services, const char* path, SavedScene& out) {
  std::string detail;
  SaveProblem problem = checkSavedGame(services.storage, path, out, detail);
  if (problem != SaveProblem::None && problem != SaveProblem::Missing) {
    logWarning("saved game %s: does not load: %s; the game goes on as it was", path,
               detail.c_str());
    services.program.messageBox(text::kSaveWillNotLoad, DialogButtons::Ok, DialogIcon::Warning);
  }
  return problem;
}

SavedScene GameScene::captureScene() const {
  SavedScene s;
  s.storyMonth = storyMonth;
  s.storyDay = storyDay;
  s.messageIndex = cursor.messageIndex;
  copyName(s.scriptName, scriptName);
  s.musicOn = musicOn;
  copyName(s.musicName, musicName);
  copyName(s.backgroundName, background->imageName);
  s.snowMode = background->snowMode;
  for (int slot = 0; slot < kCharacterSlots; ++slot) {
    const CharacterSprite* c = characters[slot];
    if (!c) continue;
    s.characters[slot].present = 1;
    copyName(s.characters[slot].imageName, c->imageName);
    s.characters[slot].x = c->x;
  }
  s.historyLength = historyLength;
  s.historyCount = historyCount;
  s.history = history;
  return s;
}

std::vector<uint8_t> GameScene::saveFileBytes() {
  Writer w;
  w.byte(storyMonth);
  w.byte(storyDay);
  const SaveDate saved = SaveDate::now();
  w.i32(saved.month);
  w.i32(saved.day);
  w.i32(saved.hour);
  w.i32(saved.minute);

  Surface* thumbnail =
      TaskList::add(new Surface(kThumbnailWidth, kThumbnailHeight, &services.display),
                    text::kTaskThumbnail, priority::kSurface, nullptr);
  effectSurface->StretchBlit(thumbnail);
  for (int i = 0; i < kThumbnailWidth * kThumbnailHeight; ++i) {
    uint32_t p = thumbnail->bits[i];
    w.byte(static_cast<uint8_t>(p));
    w.byte(static_cast<uint8_t>(p >> 8));
    w.byte(static_cast<uint8_t>(p >> 16));
    w.byte(static_cast<uint8_t>(p >> 24));
  }
  killTask(thumbnail);
  w.bytes(textWindow->lines, sizeof textWindow->lines);
  writeScene(w, captureScene());
  return std::move(w.out);
}

namespace {

// A failed save told as saveGame tells it: a log line, and the box with why.
void tellSaveFailed(const GameServices& services, const std::string& path, int error) {
  logError("saved game %s: not written: %s", path.c_str(), std::strerror(error));
  services.program.messageBox(text::kGameFileSaveFailed, DialogButtons::Ok, DialogIcon::Warning,
                              services.storage.saveFolder().describeFailure(error));
}

}  // namespace

void GameScene::saveGame(const char* path) {
  // Written beside the old file and put in its place only when complete: a failed write keeps
  // the old save whole, and is told like a failed open, with why.
  SaveStorage& storage = services.storage;
  FileWriter::Result written =
      storage.fileWriter().writeNow({storage.fileToWrite(path, saveFileBytes())});
  if (written.failed >= 0) {
    tellSaveFailed(services, path, written.error);
    return;
  }
  logInfo("saved game %s written", path);
  storage.saveSystemData();
}

void GameScene::saveGameInBackground(const char* path) {
  // The same two files as saveGame, in the same order and with the same boxes; only the wait
  // for the disk happens on the writer's thread, and a failure is told in a later frame.
  SaveStorage& storage = services.storage;
  std::vector<FileWriter::File> files;
  files.push_back(storage.fileToWrite(path, saveFileBytes()));
  files.push_back(storage.systemFileToWrite());
  // The writer hands the outcome back on the main thread, and the application that holds it
  // outlives every game: the parts captured are there when it comes.
  storage.fileWriter().write(std::move(files), [services = services, file = std::string(path)](
                                                   FileWriter::Result written) {
    if (written.failed < 0) {
      logInfo("saved game %s written", file.c_str());
    } else if (written.failed == 0) {
      tellSaveFailed(services, file, written.error);
    } else {
      const SaveFolder& saves = services.storage.saveFolder();
      logError("system file %s: not saved: %s", saves.systemFile().c_str(),
               std::strerror(written.error));
      services.program.messageBox(text::kSystemFileSaveFailed, DialogButtons::Ok,
                                  DialogIcon::Warning, saves.describeFailure(written.error));
    }
  });
}

void GameScene::loadGame(const char* path) {
  services.storage.fileWriter().flush();
  std::vector<uint8_t> file;
  if (!readWholeHostFile(path, file)) {
    logInfo("saved game %s: not there; nothing loaded", path);
    return;
  }
  auto saved = std::make_unique<SavedScene>();
  if (!readSavedScene(file, *saved))
    logWarning("saved game %s: cut at %zu bytes; the fields past the end were read as zeros", path,
               file.size());
  loadSaved(*saved);
}

void GameScene::autoSave() {
  // Past the script's end (the story over) there is nothing to come back to: the last autosave
  // stays.
  int32_t message = cursor.messageIndex;
  if (seekMessageIn(cursor.script, message) >= cursor.script.size()) return;
  SaveStorage& storage = services.storage;
  std::string path = autoSaveFileName(storage.saveFolder());
  storage.fileWriter().write(
      {storage.fileToWrite(path, saveFileBytes())}, [path](FileWriter::Result written) {
        if (written.failed >= 0)
          logWarning("autosave %s: not written: %s", path.c_str(), std::strerror(written.error));
      });
}

bool GameScene::loadCheckedGame(const char* path) {
  auto saved = std::make_unique<SavedScene>();
  if (checkSaveToLoad(services, path, *saved) != SaveProblem::None) return false;
  loadSaved(*saved);
  return true;
}

void GameScene::loadSaved(const SavedScene& saved) {
  // A loaded game is another story line: the way back starts anew at its message.
  rollback->clear();
  restoreScene(saved, Restore::Load);
  services.storage.saveSystemData();
  noteEntry(saved, false);
}

void GameScene::restoreScene(const SavedScene& s, Restore how, const SceneOrigins* origins) {
  // A step back keeps what already stands as it is: the same piece of music plays on, the same
  // pictures are not read again, falling snow goes on falling. A reload reads every file again,
  // since it is for files that changed, but the music goes on as a step back's does.
  const bool keep = how == Restore::Rollback;
  const bool keepMusic = keep || how == Restore::Reload;
  storyMonth = s.storyMonth;
  storyDay = s.storyDay;
  cursor.messageIndex = s.messageIndex;
  if (!keep || std::strcmp(scriptName, s.scriptName) != 0 || cursor.script.empty())
    loadScript(s.scriptName);

  if (s.musicOn == 1) {
    bool playing = keepMusic && musicOn == 1 && std::strcmp(musicName, s.musicName) == 0;
    musicOn = 1;
    copyName(musicName, s.musicName);
    LogPlace place(sourcePlace(origins ? origins->music : -1));
    if (!playing) services.audio.loadAndPlayMusic(musicName);
  } else {
    musicOn = 0;
    services.audio.stopMusic();
  }
  if (!keep || std::strcmp(background->imageName, s.backgroundName) != 0) {
    copyName(background->imageName, s.backgroundName);
    LogPlace place(sourcePlace(origins ? origins->background : -1));
    background->image->LoadBmp(background->imageName);
  }
  if (!keep || background->snowMode != s.snowMode) background->setSnow(s.snowMode);

  for (int slot = 0; slot < kCharacterSlots; ++slot) {
    const SavedScene::Character& saved = s.characters[slot];
    CharacterSprite*& sprite = characters[slot];
    if (keep && sprite && saved.present == 1 &&
        std::strcmp(sprite->imageName, saved.imageName) == 0) {
      sprite->x = saved.x;
      continue;
    }
    killTask(sprite);
    sprite = nullptr;
    if (saved.present != 1) continue;
    sprite = TaskList::add(new CharacterSprite(*this), text::kTaskCharacter,
                           priority::character(slot), this);
    copyName(sprite->imageName, saved.imageName);
    LogPlace place(sourcePlace(origins ? origins->characters[slot] : -1));
    sprite->image->LoadBmp(sprite->imageName);
    sprite->x = saved.x;
  }

  history = s.history;
  historyLength = s.historyLength;
  historyCount = s.historyCount;

  seekMessage();
  command = kNoCommand;
  state = Step;
  textWindow->clearText();
  textWindow->column = textWindow->line = textWindow->revealTimer = 0;
}

}  // namespace tavrin
