// The backlog: finding earlier messages and their voices again in the scripts of the history,
// scrolling across script boundaries, replaying voices and drawing the four entries.
#include "game/presentation/backlog.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/log.h"
#include "core/program_control.h"
#include "game/script/game_scene.h"
#include "game/script/rollback_log.h"
#include "game/script/script_format.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/file_path.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

// Text colours as COLORREF values (0x00BBGGRR).
constexpr uint32_t kShadow = 0x000000;
constexpr uint32_t kNoVoice = 0x00CCCC;  // RGB(204, 204, 0)
constexpr uint32_t kHovered = 0x99FF99;  // RGB(153, 255, 153)
constexpr uint32_t kPlain = 0x00CC00;    // RGB(0, 204, 0)

constexpr int kCharWidth = 12;
constexpr int kCharHeight = 24;

struct Button {
  const char* glyph;
  int x, y;
};
constexpr Button kClose{text::kGlyphClose, 610, 10};
constexpr Button kOlder{text::kGlyphUp, 610, 50};
constexpr Button kNewer{text::kGlyphDown, 610, 90};

bool over(const InputService& input, const Button& b) {
  return input.hitTest(b.x, b.y, b.x + 24, b.y + 24);
}

// The click areas stand 120 pixels apart, while the entries are drawn 118 apart.
bool overEntry(const InputService& input, int a) {
  return input.hitTest(7, 10 + 120 * a, 560, 100 + 120 * a);
}

}  // namespace

Backlog::Backlog(int32_t messageIndex, GameScene& scene) : scene_(scene) {
  historyIndex = 0;
  loadHistoryScript();
  topMessage = messageIndex;
  // A choice at the head of a script names message −1: the one shown above it is the last
  // message of the script entered before.
  if (topMessage < 0) reachOlder(topMessage);
  fillEntry(0, topMessage);
}

Backlog::~Backlog() = default;

bool Backlog::readHistoryScript(int32_t index, std::vector<uint8_t>& body,
                                int32_t& messages) const {
  body.clear();
  messages = 0;
  // The history block may hold fewer paths than its count says (a damaged save): the walk
  // stays inside the block.
  const std::vector<uint8_t>& history = scene_.history;
  size_t p = 0;
  for (int32_t i = 0; i < index; ++i) {
    while (p < history.size() && history[p] != 0) ++p;
    if (p >= history.size()) return false;
    ++p;
  }
  if (index < 0 || p >= history.size()) return false;
  char path[256] = {};
  for (size_t n = 0; n + 1 < sizeof path && p < history.size() && history[p] != 0; ++n, ++p)
    path[n] = static_cast<char>(history[p]);

  std::vector<uint8_t> file;
  ScriptFile parsed;
  // A file cut short of its length counts as missing, as it does for the interpreter.
  if (!readWholeFile(path, file) || !readScriptFile(file, parsed) || parsed.truncated()) {
    logFileProblem("script", path, "not a whole script file", "the backlog stops before it");
    return false;
  }
  body = std::move(parsed.body);
  messages = parsed.messageCount > 0 ? parsed.messageCount : 0;
  return true;
}

void Backlog::loadHistoryScript() {
  readHistoryScript(historyIndex, script, scriptMessages);
  scriptLength = static_cast<int32_t>(script.size());
  indexScript();
}

void Backlog::indexScript() {
  textEnds_.assign(1, 0);
  std::span<const uint8_t> body(script);
  ScriptRecord r;
  for (size_t p = 0; recordAt(body, p, r); p += r.size)
    if (r.kind == RecordKind::Text) textEnds_.push_back(static_cast<uint32_t>(p + r.size));
}

size_t Backlog::passMessages(int32_t n) const {
  // The records cover the body: past its last message the walk ends at the body's end.
  if (n <= 0) return 0;
  return static_cast<size_t>(n) < textEnds_.size() ? textEnds_[static_cast<size_t>(n)]
                                                   : script.size();
}

int32_t Backlog::findText(int32_t n) const {
  std::span<const uint8_t> body(script);
  size_t p = passMessages(n);
  ScriptRecord r;
  while (recordAt(body, p, r) && r.kind == RecordKind::Command) p += r.size;
  return static_cast<int32_t>(p);
}

int32_t Backlog::findVoice(int32_t n) const {
  std::span<const uint8_t> body(script);
  size_t p = passMessages(n);
  int32_t voice = -1;
  ScriptRecord r;
  for (; recordAt(body, p, r) && r.kind == RecordKind::Command; p += r.size) {
    // A record too short for its path points at its own terminator (or the script's end),
    // where the path reads as empty, never at the record after it.
    size_t operandsEnd = r.offset + r.size - (r.complete ? 1 : 0);
    if (r.size > 1 && body[p + 1] == cmd::Voice)
      voice = static_cast<int32_t>(std::min(p + 3, operandsEnd));
  }
  return voice;
}

void Backlog::splitLines(int32_t position, char (&entry)[4][64]) const {
  std::memset(entry, 0, sizeof entry);
  auto byteAt = [this](size_t i) -> uint8_t { return i < script.size() ? script[i] : 0; };
  if (position < 0) return;
  size_t p = static_cast<size_t>(position);
  int line = 0;
  int column = 0;
  for (;;) {
    uint8_t b = byteAt(p);
    if (b == 0) break;
    if (b == 0x0A) {
      ++line;
      column = 0;
      ++p;
      continue;
    }
    int width = 1;
    if (isSjisLeadByte(b)) {
      if (byteAt(p + 1) == 0) break;  // a lead byte without its trail ends the text
      width = 2;
    }
    // Beyond four lines or 63 bytes a line the record breaks the format's limits: the rest is
    // left out, and every line keeps its terminating NUL.
    if (line < kMessageMaxLines && column + width <= kMessageMaxLineBytes)
      for (int k = 0; k < width; ++k) entry[line][column + k] = static_cast<char>(byteAt(p + static_cast<size_t>(k)));
    column += width;
    p += static_cast<size_t>(width);
  }
}

void Backlog::fillEntry(int entry, int32_t n) {
  if (entry < 0 || entry >= 4) return;
  char* voice = voices[entry];
  std::memset(voice, 0, sizeof voices[entry]);
  if (n < 0) {
    std::memset(lines[entry], 0, sizeof lines[entry]);
    return;
  }
  splitLines(findText(n), lines[entry]);
  int32_t at = findVoice(n);
  if (at < 0) return;
  // The path runs to its NUL; the record's terminator and the end of the script bound it too.
  for (size_t k = 0, p = static_cast<size_t>(at);
       k + 1 < sizeof voices[entry] && p < script.size() && script[p] != 0 &&
       script[p] != kRecordTerminator;
       ++k, ++p)
    voice[k] = static_cast<char>(script[p]);
}

void Backlog::copyEntry(int to, int from) {
  std::memcpy(lines[to], lines[from], sizeof lines[to]);
  std::memcpy(voices[to], voices[from], sizeof voices[to]);
}

void Backlog::close() {
  killTask(this);
  scene_.state = ClickWait;
}

void Backlog::requestRepaint() {
  scene_.services.program.requestRepaint();
  scene_.redraw = 1;
}

bool Backlog::reachOlder(int32_t& top) {
  // A script without messages (one that only leads on) is passed through; one that cannot be
  // read ends the way back like the first script does, and then nothing changes.
  int32_t index = historyIndex;
  int32_t at = top;
  std::vector<uint8_t> body;
  int32_t messages = 0;
  while (at < 0) {
    if (index + 1 >= scene_.historyCount) return false;
    if (!readHistoryScript(index + 1, body, messages)) return false;
    ++index;
    at += messages;
  }
  historyIndex = index;
  script = std::move(body);
  scriptLength = static_cast<int32_t>(script.size());
  scriptMessages = messages;
  indexScript();
  top = at;
  return true;
}

void Backlog::scrollOlder() {
  int32_t top = topMessage - 1;
  if (top < 0 && !reachOlder(top)) return;
  topMessage = top;
  for (int a = 3; a > 0; --a) copyEntry(a, a - 1);
  fillEntry(0, topMessage);
  requestRepaint();
}

void Backlog::scrollNewer() {
  // Widened: the message index of a damaged save may lie at the top of the range.
  int64_t top = static_cast<int64_t>(topMessage) + 1;
  if (historyIndex == 0 && scene_.cursor.messageIndex < top + 3) {
    // The bottom entry would pass the message being shown.
    close();
    requestRepaint();
    return;
  }
  topMessage = static_cast<int32_t>(top);
  for (int a = 0; a < 3; ++a) copyEntry(a, a + 1);
  // The new bottom message lies in a newer script; scripts without messages are passed through.
  while (historyIndex > 0 && scriptMessages <= static_cast<int64_t>(topMessage) + 3) {
    int32_t left = scriptMessages;
    --historyIndex;
    loadHistoryScript();
    topMessage -= left;
    if (historyIndex == 0 && scene_.cursor.messageIndex < static_cast<int64_t>(topMessage) + 3) {
      close();
      return;
    }
  }
  fillEntry(3, topMessage + 3);
  requestRepaint();
}

void Backlog::rollBackToBottom() {
  // The bottom entry's message, counted in the loaded script: it may lie in a newer one, and
  // below the message being shown the entries are empty.
  int32_t index = historyIndex;
  int64_t n = static_cast<int64_t>(topMessage) + 3;
  int32_t messages = scriptMessages;
  std::vector<uint8_t> body;
  while (index > 0 && n >= messages) {
    n -= messages;
    --index;
    if (index > 0 && !readHistoryScript(index, body, messages)) break;
  }
  if (index == 0) n = std::min<int64_t>(n, scene_.cursor.messageIndex);
  // That script is the one entered with the index-th path of the history from the front.
  const std::vector<uint8_t>& history = scene_.history;
  size_t at = 0;
  for (int32_t i = 0; i < index && at < history.size(); ++i)
    while (at < history.size() && history[at++] != 0) {
    }
  int64_t entry =
      scene_.rollback->find(history.size() - std::min(at, history.size()), static_cast<int32_t>(n));
  if (entry < 0) {
    scene_.services.program.messageBox(text::kCannotRollBack, DialogButtons::Ok,
                                       DialogIcon::Information);
    return;
  }
  DialogAnswer a = scene_.services.program.messageBox(text::kAskRollBack, DialogButtons::YesNo,
                                                      DialogIcon::None);
  if (a != DialogAnswer::Yes && a != DialogAnswer::NotShown) return;
  close();
  scene_.rollTo(entry);
}

void Backlog::update() {
  InputService& input = scene_.services.input;
  scene_.sleep += 1;
  if (input.rollBackRequest) {
    rollBackToBottom();
    requestRepaint();
    return;
  }
  bool pressed = input.click || input.repeatClick;
  if (input.wheelUp || input.keyUp || (pressed && over(input, kOlder))) scrollOlder();
  if (input.backlogRequest)
    for (int i = 0; i < 4; ++i) scrollOlder();
  if (input.wheelDown || input.keyDown || (pressed && over(input, kNewer))) scrollNewer();
  if (input.pageDown)
    for (int i = 0; i < 4; ++i) scrollNewer();
  if (input.click) {
    for (int a = 0; a < 4; ++a)
      if (voices[a][0] != 0 && overEntry(input, a) && scene_.voiceBuffer)
        scene_.voiceBuffer->loadAndPlay(voices[a], SoundBuffer::kKeepVolume);
  }
  if (input.cancel || (input.click && over(input, kClose)) || input.quickLoadRequest) close();
  // The picture changes with the pointer over an entry or a button, and when the backlog closes;
  // scrolling asked for its own repaint. A backlog left alone is not drawn again.
  const unsigned look = scene_.state == ClickWait ? kClosedLook : hoverLook();
  if (look != paintedLook_) {
    paintedLook_ = look;
    requestRepaint();
  }
}

unsigned Backlog::hoverLook() const {
  const InputService& input = scene_.services.input;
  unsigned look = 0;
  for (int a = 0; a < 4; ++a)
    if (voices[a][0] != 0 && overEntry(input, a)) look |= 1u << a;
  int bit = 4;
  for (const Button& b : {kClose, kOlder, kNewer}) {
    if (over(input, b)) look |= 1u << bit;
    ++bit;
  }
  return look;
}

void Backlog::draw() {
  // Closed: the task waits for its destruction.
  if (scene_.state == ClickWait) return;
  const InputService& input = scene_.services.input;
  const Screen& screen = scene_.services.display;
  SetBackBufferTextColor(screen, kShadow);
  for (int a = 0; a < 4; ++a)
    for (int i = 0; i < 4; ++i)
      DrawBackBufferText(screen, lines[a][i], 9, 11 + 118 * a + 27 * i, kCharWidth, kCharHeight,
                         text::kFaceGothic);
  for (int a = 0; a < 4; ++a) {
    SetBackBufferTextColor(screen, voices[a][0] == 0     ? kNoVoice
                                   : overEntry(input, a) ? kHovered
                                                         : kPlain);
    for (int i = 0; i < 4; ++i)
      DrawBackBufferText(screen, lines[a][i], 7, 10 + 118 * a + 27 * i, kCharWidth, kCharHeight,
                         text::kFaceGothic);
  }
  for (const Button& b : {kClose, kOlder, kNewer}) {
    SetBackBufferTextColor(screen, over(input, b) ? kHovered : kPlain);
    DrawBackBufferText(screen, b.glyph, b.x, b.y, kCharWidth, kCharHeight, text::kFaceGothic);
  }
}

}  // namespace tavrin
