// Saved games: the running scene written to a slot file with its header (dates, thumbnail,
// message), and restored from one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "core/application.h"
#include "core/log.h"
#include "game/presentation/background.h"
#include "game/presentation/character_sprite.h"
#include "game/presentation/text_window.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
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

std::string slotFileName(int number) { return app->saves.slotFile(number); }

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

  w.i32(messageIndex);
  const uint8_t key = static_cast<uint8_t>(messageIndex & 0xFF);
  w.bytes(scriptName, sizeof scriptName, key);
  if (musicOn == 1) {
    w.byte(1);
    w.bytes(musicName, sizeof musicName, key);
  } else {
    w.byte(0);
  }
  w.bytes(background->imageName, sizeof background->imageName, key);
  w.bytes(&background->snowMode, 1, key);
  for (CharacterSprite* c : characters) {
    if (!c) {
      w.byte(0);
      continue;
    }
    w.byte(1);
    w.bytes(c->imageName, sizeof c->imageName, key);
    w.i32(c->x);
  }
  w.i32(historyLength);
  w.i32(historyCount);
  w.bytes(history.data(), history.size(), key);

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
  auto header = std::make_unique<SaveHeader>();
  readSaveHeader(file, *header);
  storyMonth = header->storyMonth;
  storyDay = header->storyDay;
  Reader r(file);
  r.skip(kSaveHeaderBytes);

  messageIndex = r.i32();
  const uint8_t key = static_cast<uint8_t>(messageIndex & 0xFF);
  char name[256];
  readName(r, name, key);
  loadScript(name);

  if (r.byte() == 1) {
    musicOn = 1;
    readName(r, musicName, key);
    if (app->audio) app->audio->loadAndPlayMusic(musicName);
  } else {
    musicOn = 0;
    if (app->audio) app->audio->stopMusic();
  }
  readName(r, background->imageName, key);
  background->image->LoadBmp(background->imageName);
  background->setSnow(r.byte() ^ key);

  removeCharacters();
  for (int slot = 0; slot < 16; ++slot) {
    if (r.byte() != 1) continue;
    auto* sprite =
        TaskList::add(new CharacterSprite, text::kTaskCharacter, priority::character(slot), this);
    characters[slot] = sprite;
    readName(r, sprite->imageName, key);
    sprite->image->LoadBmp(sprite->imageName);
    sprite->x = r.i32();
  }

  int32_t length = r.i32();
  int32_t count = r.i32();
  // The history cannot be longer than what the file still holds.
  if (length < 0) length = 0;
  if (static_cast<size_t>(length) > r.left()) length = static_cast<int32_t>(r.left());
  history.assign(static_cast<size_t>(length), 0);
  r.bytes(history.data(), history.size(), key);
  if (!history.empty()) history.back() = 0;
  historyLength = length;
  historyCount = count < 0 ? 0 : count;
  if (r.overran())
    logWarning("saved game %s: cut at %zu bytes; the fields past the end were read as zeros", path,
               file.size());
  app->saveSystemData();

  seekMessage();
  command = kNoCommand;
  state = Step;
  textWindow->clearText();
  textWindow->column = textWindow->line = textWindow->revealTimer = 0;
}

}  // namespace tavrin
