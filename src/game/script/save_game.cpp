// Saved games: the running scene written to a slot file with its header (dates, thumbnail,
// message), and restored from one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/log.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "game/script/scene_replay.h"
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
  uint8_t byte() { return at_ < in_.size() ? in_[at_++] : (at_++, 0); }
  int32_t i32() {
    uint32_t v = 0;
    for (int s = 0; s < 32; s += 8) v |= static_cast<uint32_t>(byte()) << s;
    return static_cast<int32_t>(v);
  }
  void bytes(void* p, size_t n, uint8_t key = 0) {
    auto* b = static_cast<uint8_t*>(p);
    // Past the end a field reads as zeros, scrambled or not: a cut name ends at the cut.
    for (size_t i = 0; i < n; ++i) b[i] = at_ < in_.size() ? byte() ^ key : (byte(), 0);
  }
  void skip(size_t n) { at_ += n; }
  bool overran() const { return at_ > in_.size(); }
  size_t left() const { return at_ < in_.size() ? in_.size() - at_ : 0; }

 private:
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
};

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

}  // namespace

void readSaveHeader(const std::vector<uint8_t>& file, SaveHeader& out) {
  Reader r(file);
  out.storyMonth = r.byte();
  out.storyDay = r.byte();
  out.month = r.i32();
  out.day = r.i32();
  out.hour = r.i32();
  out.minute = r.i32();
  r.bytes(out.thumbnail, sizeof out.thumbnail);
  r.bytes(out.text, sizeof out.text);
}

bool readSavedScene(const std::vector<uint8_t>& file, SavedScene& out) {
  Reader r(file);
  out.storyMonth = r.byte();
  out.storyDay = r.byte();
  r.skip(kSaveHeaderBytes - 2);

  out.messageIndex = r.i32();
  const uint8_t key = static_cast<uint8_t>(out.messageIndex & 0xFF);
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
    c.x = r.i32();
  }

  int32_t length = r.i32();
  int32_t count = r.i32();
  // The history cannot be longer than what the file still holds.
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) > r.left()) length = static_cast<int32_t>(r.left());
  out.history.assign(static_cast<size_t>(length), 0);
  r.bytes(out.history.data(), out.history.size(), key);
  if (!out.history.empty()) out.history.back() = 0;
  out.historyLength = length;
  out.historyCount = count < 0 ? 0 : count;
  return !r.overran();
}

std::string slotFileName(int number) { return app->saves.slotFile(number); }

SavedScene GameScene::captureScene() const {
  SavedScene s;
  s.storyMonth = storyMonth;
  s.storyDay = storyDay;
  s.messageIndex = messageIndex;
  copyName(s.scriptName, scriptName);
  s.musicOn = musicOn;
  copyName(s.musicName, musicName);
  copyName(s.backgroundName, background->imageName);
  s.snowMode = background->snowMode;
  for (int slot = 0; slot < 16; ++slot) {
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

void GameScene::saveGame(const char* path) {
  Writer w;
  w.byte(storyMonth);
  w.byte(storyDay);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  w.i32(local.tm_mon + 1);
  w.i32(local.tm_mday);
  w.i32(local.tm_hour);
  w.i32(local.tm_min);

  Surface* thumbnail = TaskList::add(new Surface(kThumbnailWidth, kThumbnailHeight),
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

  // Written beside the old file and put in its place only when complete: a failed write keeps
  // the old save whole, and is told like a failed open, with why.
  int error = app->saves.prepareForWriting();
  if (error != 0 ||
      !writeFileReplacing(findIgnoringCase(path), w.out.data(), w.out.size(), &error)) {
    logError("saved game %s: not written: %s", path, std::strerror(error));
    app->messageBox(text::kGameFileSaveFailed, DialogButtons::Ok, DialogIcon::Warning,
                    app->saves.describeFailure(error));
    return;
  }
  logInfo("saved game %s written", path);
  app->saveSystemData();
}

void GameScene::loadGame(const char* path) {
  std::vector<uint8_t> file;
  if (!readWholeHostFile(path, file)) {
    logInfo("saved game %s: not there; nothing loaded", path);
    return;
  }
  auto saved = std::make_unique<SavedScene>();
  if (!readSavedScene(file, *saved))
    logWarning("saved game %s: cut at %zu bytes; the fields past the end were read as zeros", path,
               file.size());
  restoreScene(*saved, Restore::Load);
  app->saveSystemData();
  noteEntry(*saved, false);
}

void GameScene::restoreScene(const SavedScene& s, Restore how, const SceneOrigins* origins) {
  storyMonth = s.storyMonth;
  storyDay = s.storyDay;
  messageIndex = s.messageIndex;
  loadScript(s.scriptName);

  if (s.musicOn == 1) {
    // A reload leaves the piece that plays as it goes; a load starts it again.
    bool playing =
        how == Restore::Reload && musicOn == 1 && std::strcmp(musicName, s.musicName) == 0;
    musicOn = 1;
    copyName(musicName, s.musicName);
    LogPlace place(sourcePlace(origins ? origins->music : -1));
    if (!playing && app->audio) app->audio->loadAndPlayMusic(musicName);
  } else {
    musicOn = 0;
    if (app->audio) app->audio->stopMusic();
  }
  copyName(background->imageName, s.backgroundName);
  {
    LogPlace place(sourcePlace(origins ? origins->background : -1));
    background->image->LoadBmp(background->imageName);
  }
  background->setSnow(s.snowMode);

  removeCharacters();
  for (int slot = 0; slot < 16; ++slot) {
    const SavedScene::Character& saved = s.characters[slot];
    if (saved.present != 1) continue;
    auto* sprite =
        TaskList::add(new CharacterSprite, text::kTaskCharacter, priority::character(slot), this);
    characters[slot] = sprite;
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
