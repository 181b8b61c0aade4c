// The checker: walks every script of a game folder record by record, looks up every file the
// records name, and checks the fixed images and sounds the system loads by name.
#include "script_checker.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "game/script/script_format.h"
#include "platform/file_path.h"
#include "platform/sjis.h"
#include "platform/text_rasteriser.h"

namespace tavrin {
namespace {

using FileKind = FixedFile::Kind;

}  // namespace

std::span<const FixedFile> fixedGameFiles() {
  static const std::vector<FixedFile> files = {
      {"Dat/Img/Title.bmp", FileKind::Bmp, 640, 480, "the title picture"},
      {"Dat/Img/TextStart.bmp", FileKind::Bmp, 200, 40, "the title's start item"},
      {"Dat/Img/TextStartS.bmp", FileKind::Bmp, 200, 40, "the title's start item, highlighted"},
      {"Dat/Img/TextLoad.bmp", FileKind::Bmp, 200, 40, "the title's load item"},
      {"Dat/Img/TextLoadS.bmp", FileKind::Bmp, 200, 40, "the title's load item, highlighted"},
      {"Dat/Img/TextExit.bmp", FileKind::Bmp, 200, 40, "the title's quit item"},
      {"Dat/Img/TextExitS.bmp", FileKind::Bmp, 200, 40, "the title's quit item, highlighted"},
      {"Dat/Img/TextHome.bmp", FileKind::Bmp, 200, 40, "the title's home-page item"},
      {"Dat/Img/TextHomeS.bmp", FileKind::Bmp, 200, 40, "the title's home-page item, highlighted"},
      {"Dat/Img/TextWin.tga", FileKind::Tga, 640, 150, "the text window"},
      {"Dat/Img/Next.bmp", FileKind::Bmp, 64, 48, "the click-wait marks"},
      {"Dat/Img/IconQSave.bmp", FileKind::Bmp, 16, 16, "the quick-save icon"},
      {"Dat/Img/IconQLoad.bmp", FileKind::Bmp, 16, 16, "the quick-load icon"},
      {"Dat/Img/IconBackLog.bmp", FileKind::Bmp, 16, 16, "the backlog icon"},
      {"Dat/Img/IconAuto.bmp", FileKind::Bmp, 16, 16, "the auto icon"},
      {"Dat/Img/IconSkip.bmp", FileKind::Bmp, 16, 16, "the skip icon"},
      {"Dat/Img/IconHide.bmp", FileKind::Bmp, 16, 16, "the hide icon"},
      {"Dat/Img/IconOpt.bmp", FileKind::Bmp, 16, 16, "the option icon"},
      {"Dat/Img/Snow00.tga", FileKind::Tga, 32, 32, "a snow flake"},
      {"Dat/Img/Snow01.tga", FileKind::Tga, 32, 32, "a snow flake"},
      {"Dat/Img/Snow02.tga", FileKind::Tga, 32, 32, "a snow flake"},
      {"Dat/Img/Snow03.tga", FileKind::Tga, 32, 32, "a snow flake"},
      {"Dat/Img/White.bmp", FileKind::Bmp, 640, 480, "the white background"},
      {"Dat/Img/Black.bmp", FileKind::Bmp, 640, 480, "the black background"},
      {"Dat/Img/Error.bmp", FileKind::Bmp, 0, 0, "the picture shown for a missing BMP"},
      {"Dat/Img/Error.tga", FileKind::Tga, 0, 0, "the picture shown for a missing TGA"},
      {"Dat/Img/NoData.bmp", FileKind::Bmp, 160, 120, "the thumbnail of an empty save slot"},
      {"Dat/Img/SaveBack.bmp", FileKind::Bmp, 640, 480, "the save screen"},
      {"Dat/Img/LoadBack.bmp", FileKind::Bmp, 640, 480, "the load screen"},
      {"Dat/Img/SaveOpt.tga", FileKind::Tga, 128, 64, "the save slot highlight"},
      {"Dat/Img/Page1.bmp", FileKind::Bmp, 64, 32, "page tab 1"},
      {"Dat/Img/Page2.bmp", FileKind::Bmp, 64, 32, "page tab 2"},
      {"Dat/Img/Page3.bmp", FileKind::Bmp, 64, 32, "page tab 3"},
      {"Dat/Img/Page4.bmp", FileKind::Bmp, 64, 32, "page tab 4"},
      {"Dat/Img/Page5.bmp", FileKind::Bmp, 64, 32, "page tab 5"},
      {"Dat/Img/Page1Opt.bmp", FileKind::Bmp, 64, 32, "page tab 1, pointed at"},
      {"Dat/Img/Page2Opt.bmp", FileKind::Bmp, 64, 32, "page tab 2, pointed at"},
      {"Dat/Img/Page3Opt.bmp", FileKind::Bmp, 64, 32, "page tab 3, pointed at"},
      {"Dat/Img/Page4Opt.bmp", FileKind::Bmp, 64, 32, "page tab 4, pointed at"},
      {"Dat/Img/Page5Opt.bmp", FileKind::Bmp, 64, 32, "page tab 5, pointed at"},
      {"Dat/Img/Option.bmp", FileKind::Bmp, 640, 480, "the option screen"},
      {"Dat/Img/Select.bmp", FileKind::Bmp, 32, 32, "the option screen's marker"},
      {"Dat/Img/OptSave.bmp", FileKind::Bmp, 128, 32, "the option screen's save button"},
      {"Dat/Img/OptLoad.bmp", FileKind::Bmp, 128, 32, "the option screen's load button"},
      {"Dat/Img/OptEndOption.bmp", FileKind::Bmp, 150, 16, "the option screen's close button"},
      {"Dat/Img/OptGoTitle.bmp", FileKind::Bmp, 150, 16, "the option screen's title button"},
      {"Dat/Img/OptEndGame.bmp", FileKind::Bmp, 150, 16, "the option screen's quit button"},
      {"Dat/Img/Calander12Month.bmp", FileKind::Bmp, 224, 250, "the calendar of the option screen",
       false},
      {"Dat/Sud/Save.wav", FileKind::Wav, 0, 0, "the quick-save sound"},
      {"Dat/Sud/Load.wav", FileKind::Wav, 0, 0, "the quick-load sound"},
      {"Dat/Sud/WinDel.wav", FileKind::Wav, 0, 0, "the sound of hiding the window"},
      {"Dat/Sud/Log.wav", FileKind::Wav, 0, 0, "the sound of opening the backlog"},
      {"homepage/index.html", FileKind::Page, 0, 0, "the home page the title opens", false},
  };
  return files;
}

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works inside the game folder while it lives, so that paths resolve as the game resolves them.
class FolderGuard {
 public:
  explicit FolderGuard(const std::string& folder) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
    entered_ = ::chdir(folder.c_str()) == 0;
  }
  ~FolderGuard() {
    if (entered_ && !previous_.empty() && ::chdir(previous_.c_str()) != 0) {
    }
  }
  bool entered() const { return entered_; }

 private:
  std::string previous_;
  bool entered_ = false;
};

std::string hex(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%04llX", static_cast<long long>(v));
  return buf;
}

class Checker {
 public:
  CheckReport run(const std::string& folder);

 private:
  struct Where {
    std::string file;
    int64_t offset = -1;
    int message = -1;
  };
  void add(bool error, const Where& w, std::string text) {
    report_.findings.push_back({error, w.file, w.offset, w.message, std::move(text)});
  }

  void checkFixedFiles();
  void checkScript(const std::string& sjisPath);
  void checkMessage(const Where& w, std::span<const uint8_t> text);
  void checkCommand(const Where& w, const CommandRecord& c);
  // The named file: present, and of the expected kind (each file's contents judged once).
  void checkNamed(const Where& w, const std::string& sjisPath, FileKind kind, int width,
                  int height, const char* what);
  void checkContents(const std::string& hostPath, const std::string& shownPath, FileKind kind,
                     int width, int height, const char* what);
  void checkScriptPath(const Where& w, const std::string& sjisPath);

  CheckReport report_;
  std::deque<std::string> queue_;                 // Shift-JIS paths of scripts still to check
  std::set<std::string> queued_;                  // resolved host paths
  std::set<std::tuple<std::string, int>> judged_; // (host path, kind) whose contents were checked
  std::map<int, std::string> numbers_;            // script number → first script that has it
};

CheckReport Checker::run(const std::string& folder) {
  FolderGuard guard(folder);
  if (!guard.entered() || !isDirectory(".")) {
    add(true, {folder}, "cannot open the game folder");
    return report_;
  }
  checkFixedFiles();
  if (!isDirectory(resolvePath("Sav")))
    add(false, {"Sav"}, "the folder is missing; the game cannot save there");

  std::string start = "Dat/Scr/000.dat";
  bool haveStart = false;
  if (std::FILE* f = openForReading(start)) {
    haveStart = true;
    std::fclose(f);
    queue_.push_back(start);
    queued_.insert(resolvePath(start));
  } else {
    add(true, {start}, "missing: a new game starts with this script");
  }
  // Scripts reached from the start first; the other files of Dat/Scr afterwards.
  std::vector<std::string> others;
  std::string scrFolder = resolvePath("Dat/Scr");
  if (DIR* dir = ::opendir(scrFolder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() < 4) continue;
      std::string ext = name.substr(name.size() - 4);
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".dat") others.push_back(scrFolder + "/" + name);
    }
    ::closedir(dir);
  }
  std::sort(others.begin(), others.end());
  while (!queue_.empty()) {
    std::string next = queue_.front();
    queue_.pop_front();
    checkScript(next);
  }
  for (const std::string& host : others) {
    if (queued_.count(host)) continue;
    queued_.insert(host);
    std::string sjis = utf8ToSjis(host);
    if (haveStart) add(false, {host}, "no jump or choice from Dat/Scr/000.dat leads to this script");
    checkScript(sjis);
    while (!queue_.empty()) {
      std::string next = queue_.front();
      queue_.pop_front();
      checkScript(next);
    }
  }
  std::stable_sort(report_.findings.begin(), report_.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return a.file != b.file ? a.file < b.file : a.offset < b.offset;
                   });
  return report_;
}

void Checker::checkFixedFiles() {
  for (const FixedFile& f : fixedGameFiles()) {
    std::string host = resolvePath(f.path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
      add(f.required, {f.path}, std::string("missing: ") + f.what);
      continue;
    }
    checkContents(host, f.path, f.kind, f.width, f.height, f.what);
  }
}

void Checker::checkContents(const std::string& hostPath, const std::string& shownPath,
                            FileKind kind, int width, int height, const char* what) {
  if (!judged_.insert({hostPath, static_cast<int>(kind)}).second) return;
  if (kind != FileKind::Bmp && kind != FileKind::Tga && kind != FileKind::Wav) return;
  std::vector<uint8_t> b;
  Where w{shownPath};
  if (!readWholeFile(utf8ToSjis(hostPath), b)) {
    add(true, w, "cannot be read");
    return;
  }
  std::string size;
  int fileWidth = 0, fileHeight = 0;
  if (kind == FileKind::Bmp) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
      add(true, w, "not a BMP file");
      return;
    }
    uint32_t data = le32(b, 10);
    fileWidth = static_cast<int32_t>(le32(b, 18));
    fileHeight = static_cast<int32_t>(le32(b, 22));
    int bits = le16(b, 28);
    uint32_t compression = le32(b, 30);
    if (bits != 24 || compression != 0) {
      add(true, w, "must be an uncompressed 24-bit BMP (it has " + std::to_string(bits) +
                       " bits per pixel" + (compression ? ", compressed" : "") + ")");
      return;
    }
    if (fileHeight <= 0 || fileWidth <= 0) {
      add(true, w, "must store its rows bottom-up with a positive width and height");
      return;
    }
    uint64_t stride = (static_cast<uint64_t>(fileWidth) * 3 + 3) / 4 * 4;
    if (data + stride * static_cast<uint64_t>(fileHeight) > b.size()) {
      add(true, w, "shorter than its header says");
      return;
    }
  } else if (kind == FileKind::Tga) {
    if (b.size() < 18 || b[0] != 0 || b[1] != 0 || b[2] != 2 || b[16] != 32) {
      add(true, w, "must be an uncompressed 32-bit TGA without an ID field or a colour map");
      return;
    }
    fileWidth = le16(b, 12);
    fileHeight = le16(b, 14);
    if (18 + static_cast<uint64_t>(fileWidth) * fileHeight * 4 > b.size()) {
      add(true, w, "shorter than its header says");
      return;
    }
    if (b[17] & 0x20) add(false, w, "stores its rows top-down; the game reads them bottom-up");
  } else {
    bool riff = b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
                std::equal(b.begin() + 8, b.begin() + 12, "WAVE");
    bool fmt = false, data = false;
    for (size_t at = 12; riff && at + 8 <= b.size() && !data;) {
      uint32_t n = le32(b, at + 4);
      if (std::equal(b.begin() + at, b.begin() + at + 4, "fmt ")) fmt = true;
      if (std::equal(b.begin() + at, b.begin() + at + 4, "data")) data = fmt;
      if (std::equal(b.begin() + at, b.begin() + at + 4, "data") && !fmt) break;
      at += 8 + n + (n & 1);
    }
    if (!riff) add(true, w, "not a RIFF WAVE file");
    else if (!data) add(true, w, "needs a 'fmt ' chunk followed by a 'data' chunk");
    return;
  }
  if (width && (fileWidth != width || fileHeight != height)) {
    add(false, w, std::to_string(fileWidth) + "×" + std::to_string(fileHeight) + ", but " + what +
                      " is drawn at " + std::to_string(width) + "×" + std::to_string(height));
  }
}

void Checker::checkNamed(const Where& w, const std::string& sjisPath, FileKind kind, int width,
                         int height, const char* what) {
  std::string shown = sjisToUtf8(sjisPath);
  if (sjisPath.empty()) {
    add(true, w, std::string("the path of ") + what + " is empty");
    return;
  }
  if (sjisPath.size() > static_cast<size_t>(kPathMaxBytes)) {
    add(true, w, "the path '" + shown + "' is longer than 255 bytes");
    return;
  }
  std::string host = toHostPath(sjisPath);
  if (host[0] == '/' || host == ".." || host.starts_with("../") || host.find("/../") != std::string::npos ||
      host.ends_with("/.."))
    add(false, w, "'" + shown + "' reaches outside the game folder");
  std::string found = resolvePath(sjisPath);
  struct stat st;
  if (::stat(found.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    add(true, w, std::string("missing ") + what + ": " + shown);
    return;
  }
  checkContents(found, found, kind, width, height, what);
}

void Checker::checkScriptPath(const Where& w, const std::string& sjisPath) {
  int number = scriptNumberOfPath(sjisPath);
  if (number < 0)
    add(true, w, "'" + sjisToUtf8(sjisPath) +
                     "' has no script number (the three characters before its first '.' must be "
                     "0–255), so its messages are never marked as read");
  checkNamed(w, sjisPath, FileKind::Other, 0, 0, "script");
  std::string host = resolvePath(sjisPath);
  struct stat st;
  if (::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && queued_.insert(host).second)
    queue_.push_back(sjisPath);
}

void Checker::checkScript(const std::string& sjisPath) {
  std::string shown = sjisToUtf8(sjisPath);
  Where fileWhere{shown};
  std::vector<uint8_t> bytes;
  if (!readWholeFile(sjisPath, bytes)) {
    add(true, fileWhere, "cannot be read");
    return;
  }
  ++report_.scripts;
  int number = scriptNumberOfPath(sjisPath);
  if (number >= 0) {
    auto [it, fresh] = numbers_.emplace(number, shown);
    if (!fresh)
      add(false, fileWhere, "has the same script number " + std::to_string(number) + " as " +
                                it->second + ": the two share their read marks");
  }
  ScriptFile file;
  if (!readScriptFile(bytes, file)) {
    add(true, fileWhere, "shorter than the 8-byte header");
    return;
  }
  std::span<const uint8_t> body = file.body;
  if (file.length < 0) add(true, fileWhere, "the header gives a negative body length");
  if (file.truncated())
    add(true, fileWhere, "the header says the body has " + std::to_string(file.length) +
                             " bytes, but the file holds " + std::to_string(body.size()));
  if (!file.trailing.empty())
    add(false, fileWhere, std::to_string(file.trailing.size()) +
                              " bytes follow the body; the game never reads them");

  int messages = 0;
  bool flowEnded = false, warnedUnreachable = false;
  size_t at = 0;
  ScriptRecord r;
  while (recordAt(body, at, r)) {
    Where w{shown, static_cast<int64_t>(r.offset)};
    if (flowEnded && !warnedUnreachable) {
      add(false, w, "the records from here on are never reached");
      warnedUnreachable = true;
    }
    at = r.offset + r.size;
    if (r.kind == RecordKind::Text) {
      w.message = messages++;
      if (!r.complete) {
        if (!file.truncated()) add(true, w, "the body ends inside this message (no NUL)");
        break;
      }
      checkMessage(w, body.subspan(r.offset, r.size - 1));
      continue;
    }
    if (r.size < 2) {
      if (!file.truncated()) add(true, w, "the body ends inside a command");
      break;
    }
    CommandRecord c;
    bool decoded = r.complete && decodeCommand(body.subspan(r.offset, r.size), c);
    if (!decoded && (commandLayout(body[r.offset + 1]) || body[r.offset + 1] == cmd::Choice)) {
      // An operand holding 0xFF ends the record early for everything that walks records by
      // their terminator; find where the operands really end to say so once and go on there.
      size_t limit = std::min(body.size(), r.offset + 4096);
      for (size_t end = r.offset + r.size; end < limit && !decoded; ++end) {
        if (body[end] != kRecordTerminator) continue;
        if (decodeCommand(body.subspan(r.offset, end + 1 - r.offset), c)) {
          decoded = true;
          add(true, w, "command " + std::to_string(c.number) +
                           ": an operand holds a 0xFF byte, which ends the record early for "
                           "message seeking and the backlog");
          at = end + 1;
        }
      }
    }
    if (!r.complete && !decoded) {
      if (!file.truncated()) add(true, w, "the body ends inside this command (no 0xFF terminator)");
      break;
    }
    if (!decoded) {
      uint8_t n = body[r.offset + 1];
      if (n >= cmd::Count) {
        add(false, w, "command " + std::to_string(n) + " does not exist and does nothing");
      } else {
        add(true, w, "command " + std::to_string(n) + ": the bytes before the terminator do not "
                                                      "match its operands");
      }
      continue;
    }
    checkCommand(w, c);
    if (c.number == cmd::Jump || c.number == cmd::Choice || c.number == cmd::ReturnToTitle)
      flowEnded = true;
  }
  report_.messages += messages;
  if (messages > kMessagesPerScript)
    add(false, fileWhere, "has more than 1024 messages; the later ones have no read marks");
  // What is missing of a body cut short says nothing about its count or its end.
  if (file.truncated()) return;
  if (file.messageCount != messages)
    add(true, fileWhere, "the header counts " + std::to_string(file.messageCount) +
                             " messages, but the body has " + std::to_string(messages) +
                             " (the backlog relies on the count)");
  if (!flowEnded)
    add(false, fileWhere, "ends without a jump, a choice or a return to the title");
}

void Checker::checkMessage(const Where& w, std::span<const uint8_t> text) {
  MessageShape shape = measureMessage(text);
  if (shape.lines > kMessageMaxLines)
    add(true, w, "the message has " + std::to_string(shape.lines) +
                     " lines; the text window shows at most 4");
  if (shape.longestLine > kMessageMaxLineBytes)
    add(true, w, "a line of the message is " + std::to_string(shape.longestLine) +
                     " bytes long; at most 63 fit");
  if (shape.splitCharacter)
    add(true, w, "the message ends with a Shift-JIS lead byte, which would take the NUL with it");
  if (shape.swallowedBreak)
    add(true, w, "a Shift-JIS lead byte stands before a line break, which becomes part of it");
  if (shape.lines > kMessageMaxLines || shape.longestLine > kMessageMaxLineBytes) return;
  // The text starts at x 13; what runs past x 640 is cut off.
  std::string_view s(reinterpret_cast<const char*>(text.data()), text.size());
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && isSjisLeadByte(static_cast<uint8_t>(s[i]))) {
      ++i;
      continue;
    }
    if (i < s.size() && s[i] != '\n') continue;
    int width = TextRasteriser::measure(s.substr(start, i - start), 12);
    if (13 + width > 640) {
      add(false, w, "a line of the message is " + std::to_string(width) +
                        " pixels wide and runs past the right edge (26 full-width characters fit)");
      break;
    }
    start = i + 1;
  }
}

void Checker::checkCommand(const Where& w, const CommandRecord& c) {
  std::string name = "command " + std::to_string(c.number);
  if (!isListedEffect(c.number, c.effect)) {
    std::string why = c.number == cmd::Choice ? "a choice needs a non-zero effect byte"
                                              : "the game never ends its wait";
    add(true, w, name + ": effect " + std::to_string(c.effect) + " is not one of its effects (" +
                     why + ")");
  }
  if (c.number >= cmd::ShowCharacter && c.number <= cmd::CharacterEffect && c.slot >= kCharacterSlots)
    add(true, w, name + ": slot " + std::to_string(c.slot) + " is not one of the slots 0–15");
  switch (c.number) {
    case cmd::Background:
    case cmd::BackgroundKeep:
      checkNamed(w, c.path, FileKind::Bmp, 640, 480, "background");
      break;
    case cmd::ShowCharacter:
    case cmd::ChangeCharacter:
      checkNamed(w, c.path, FileKind::Bmp, 512, 512, "character picture");
      break;
    case cmd::PlayMusic:
      checkNamed(w, c.path, FileKind::Other, 0, 0, "music");
      break;
    case cmd::SoundEffect:
      checkNamed(w, c.path, FileKind::Wav, 0, 0, "sound effect");
      break;
    case cmd::Voice:
      checkNamed(w, c.path, FileKind::Wav, 0, 0, "voice");
      break;
    case cmd::Movie:
      checkNamed(w, c.path, FileKind::Other, 0, 0, "movie");
      if (c.effect == 0) add(false, w, "the movie has effect 0 and is never played");
      break;
    case cmd::Jump:
      checkScriptPath(w, c.path);
      break;
    case cmd::StoryDate: {
      int month = static_cast<int8_t>(c.byte1), day = static_cast<int8_t>(c.byte2);
      if (month < 0 || month > 12 || day < 0 || day > 31)
        add(false, w, "the date " + std::to_string(month) + "/" + std::to_string(day) +
                          " is out of range; the game takes 0 instead");
      break;
    }
    case cmd::Choice: {
      if (c.optionCount < 1 || c.optionCount > kChoiceMaxOptions)
        add(true, w, "a choice has 1–8 options, this one " + std::to_string(c.optionCount));
      for (size_t i = 0; i < c.options.size() && i < static_cast<size_t>(kChoiceMaxOptions); ++i) {
        const ChoiceOption& o = c.options[i];
        if (o.label.size() > static_cast<size_t>(kChoiceLabelMaxBytes))
          add(true, w, "the label of option " + std::to_string(i + 1) + " is " +
                           std::to_string(o.label.size()) + " bytes long; at most 63 fit");
        checkScriptPath(w, o.target);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

int CheckReport::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.error; }));
}

int CheckReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

std::string formatFinding(const Finding& f) {
  std::string out = f.file;
  if (f.offset >= 0) {
    out += ": offset " + hex(f.offset);
    if (f.message >= 0) out += " (message " + std::to_string(f.message) + ")";
  }
  return out + (f.error ? ": error: " : ": warning: ") + f.text;
}

CheckReport checkGameFolder(const std::string& folder) { return Checker().run(folder); }

}  // namespace tavrin
