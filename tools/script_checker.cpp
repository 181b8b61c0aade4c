// The checker: walks every script of a game folder record by record, looks up every file the
// records name, checks the fixed images and sounds the system loads by name, and decodes them all
// with the game's own loaders.
#include "script_checker.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "game/script/line_table.h"
#include "game/script/script_format.h"
#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "new_game.h"
#include "platform/file_path.h"
#include "platform/game_folder.h"
#include "platform/sdl/movie_player.h"
#include "platform/sjis.h"
#include "script_compiler.h"
#include "script_language.h"
#include "sound/mixer.h"
#include "sound/music_loader.h"
#include "sound/music_player.h"
#include "sound/synth_library.h"
#include "sound/wave_file.h"

namespace tavrin {
namespace {

using FileKind = FixedFile::Kind;

// What a character picture is called in findings; it is drawn with the colour key.
constexpr std::string_view kCharacterPicture = "character picture";

}  // namespace

// The table is built on the first call and lives as long as the program, so the returned span
// stays valid. A size of 0×0 means that any size will do, and a trailing `false` turns a missing
// file from an error into a warning.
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

// The caller must have checked that at + 3 lies inside the span. Each byte is widened before its
// shift, so a top byte of 0x80 or more does not run into the sign bit of an int. Bytes 80 02 00 00
// give 0x280, which is 640.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// The caller must have checked that at + 1 lies inside the span.
uint16_t le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A relative path is taken from the current directory, so inside the checker the answer depends on
// a live FolderGuard.
bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whatever exists and is not a directory counts as a file. A symbolic link is followed, so a
// dangling one counts as missing.
bool isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// How a path the game leaves unread leaves the game folder: as it is written, or through a link.
std::string outsideWhy(const std::string& sjisPath) {
  std::string host = toHostPath(sjisPath);
  if (!host.empty() && host[0] == '/') return "is absolute: it names a file outside the game folder";
  if (leavesGameFolder(host)) return "climbs out of the game folder with '..'";
  return "leads through a link to a file outside the game folder";
}

// The lambda takes unsigned char because tolower is undefined for negative values, and the bytes
// of a non-ASCII path would be negative where char is signed.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Works inside the game folder while it lives, so that paths resolve as the game resolves them.
class FolderGuard {
 public:
  // The current directory belongs to the whole process, so other threads that use relative paths
  // are affected while a guard lives. The old directory must be read before chdir; if getcwd
  // fails, previous_ stays empty and the destructor leaves the process in the game folder.
  explicit FolderGuard(const std::string& folder) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
    entered_ = ::chdir(folder.c_str()) == 0;
  }
  // Goes back only if the constructor really moved and knows where it came from. A failure to
  // return is ignored.
  ~FolderGuard() {
    if (entered_ && !previous_.empty() && ::chdir(previous_.c_str()) != 0) {
    }
  }
  bool entered() const { return entered_; }

 private:
  std::string previous_;
  bool entered_ = false;
};

// Pads to at least four digits and grows beyond them: 26 gives 0x001A, 74565 gives 0x12345.
std::string hex(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%04llX", static_cast<long long>(v));
  return buf;
}

// Pixel rows of the picture that the game's loader fills from the file, counted from the first
// row the file stores: the loader runs twice over two different grounds, and a row is filled
// where the two agree (the BMP loader leaves the alpha bytes alone, so those are not compared).
int64_t rowsTheLoaderFills(std::span<const uint8_t> file, int width, int height, bool tga) {
  Surface black(width, height), white(width, height);
  // A surface that comes out with width 0 counts as having no filled rows, and checkPicture then
  // calls the picture short.
  if (black.width == 0) return 0;
  black.Fill(0);
  white.Fill(0xFFFFFFFFu);
  (tga ? copyTgaFile : copyBmpFile)(black, file.data(), file.size());
  (tga ? copyTgaFile : copyBmpFile)(white, file.data(), file.size());
  // Without the mask, alpha bytes that a BMP leaves untouched would be 0x00 on one ground and 0xFF
  // on the other, and row 0 of a perfect file would already differ.
  const uint32_t mask = tga ? 0xFFFFFFFFu : 0x00FFFFFFu;
  // One differing pixel makes its whole row unfilled, so a row that the file holds only in part is
  // not counted. The 64-bit row also keeps row * width from overflowing an int.
  for (int64_t row = 0; row < height; ++row)
    for (int64_t col = 0; col < width; ++col)
      if ((black.bits[row * width + col] & mask) != (white.bits[row * width + col] & mask)) return row;
  return height;
}

// The source position of byte `at` of a message, found again from the lines its record says it
// was written on (the compiler's own reading: blanks trimmed, escapes undone, one line break
// between lines). Nothing when the source does not give the message's bytes back.
std::optional<SourcePosition> placeInMessage(std::string_view source, const LineTableRecord& record,
                                             std::string_view message, size_t at) {
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t from = 0; from <= source.size();) {
    size_t nl = source.find('\n', from);
    std::string_view line = source.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
  SjisCodec codec;
  size_t pos = 0;
  for (size_t k = 0; k < record.parts.size(); ++k) {
    const SourcePosition& p = record.parts[k];
    if (p.line < 1 || static_cast<size_t>(p.line) > lines.size()) return std::nullopt;
    std::string_view line = lines[static_cast<size_t>(p.line - 1)];
    size_t start = 0;
    for (int column = 1; column < p.column && start < line.size(); ++column)
      start += utf8CharLength(static_cast<uint8_t>(line[start]));
    std::string_view part = trimBlanks(line.substr(std::min(start, line.size())));
    std::string sjis, error;
    std::vector<size_t> offsets;
    size_t errorOffset = 0;
    if (!unescapeToSjis(codec, part, sjis, errorOffset, error, &offsets)) return std::nullopt;
    if (k > 0 && (pos >= message.size() || message[pos++] != '\n')) return std::nullopt;
    if (message.substr(pos, sjis.size()) != sjis) return std::nullopt;
    if (at >= pos && at < pos + sjis.size()) {
      size_t byte = static_cast<size_t>(part.data() - line.data()) + offsets[at - pos];
      return SourcePosition{p.line, columnOf(line, byte)};
    }
    pos += sjis.size();
  }
  return std::nullopt;
}

class Checker {
 public:
  explicit Checker(const CheckOptions& options) : options_(options) {}
  // Good for one call per Checker: the report, the queue and the sets of things already seen are
  // not reset between runs.
  CheckReport run(const std::string& folder);

 private:
  // What a finding is about: a file, and in a script the record, the message and the part of
  // the record (a path operand, an option's target, a line of the message).
  struct Where {
    std::string file;
    int64_t offset = -1;
    int message = -1;
    int part = -1;
    const LineTable* lines = nullptr;
    std::string source;
    std::string about;  // a file named by the record, whose contents the finding is about
    const SourcePosition* exactly = nullptr;  // a place in the source finer than the record's parts
  };
  void add(bool error, const Where& w, std::string text);

  void checkFixedFiles();
  void checkScript(const std::string& sjisPath);
  // The source compiled in memory in place of its script: false, with its errors told, when it
  // does not compile; else the script's bytes, with findings placed through its lines.
  bool compileInMemory(const std::string& sourcePath, const std::vector<uint8_t>& text,
                       const std::string& shown, Where& fileWhere, std::vector<uint8_t>& bytes);
  void checkRecords(const Where& fileWhere, const ScriptFile& file);
  void checkMessage(const Where& w, std::span<const uint8_t> text);
  void checkCommand(const Where& w, const CommandRecord& c);
  // The named file: present, and of the expected kind (each file's contents judged once).
  void checkNamed(const Where& w, const std::string& sjisPath, FileKind kind, int width,
                  int height, const char* what);
  // Findings about the contents go to the file, or to `namedAt` (the record that names it) when
  // that has a source position.
  void checkContents(const std::string& hostPath, const std::string& shownPath, FileKind kind,
                     int width, int height, const char* what, const Where* namedAt = nullptr);
  void checkPicture(const Where& w, std::span<const uint8_t> b, FileKind kind, int width, int height,
                    const char* what);
  void checkSound(const Where& w, std::span<const uint8_t> b);
  void checkKeyFringe(const Where& w, std::span<const uint8_t> b, int fileWidth, int fileHeight);
  void checkMusic(const Where& w, const std::string& hostPath);
  void checkMovie(const Where& w, const std::string& hostPath);
  void checkScriptPath(const Where& w, const std::string& sjisPath);
  // The source that stands for the script at this (resolved) path, or null.
  const GameSource* sourceFor(const std::string& hostPath) const;

  CheckOptions options_;
  std::string folder_;
  CheckReport report_;
  std::vector<GameSource> sources_;
  std::map<std::string, size_t> sourceOf_;         // lowered script path → index in sources_
  std::deque<std::string> queue_;                  // Shift-JIS paths of scripts still to check
  std::set<std::string> queued_;                   // resolved host paths
  std::set<std::string> named_;                    // lowered resolved paths of scripts jumped to
  std::set<std::tuple<std::string, int>> judged_;  // (host path, kind) whose contents were checked
  std::map<int, std::string> numbers_;             // script number → first script that has it
  std::deque<LineTable> tables_;                   // the line tables findings point into
  std::map<std::string, std::string> sourceTexts_;  // source path → its text, where it was read
  bool uncompiled_ = false;  // a source did not compile
  Mixer mixer_;
  std::unique_ptr<MusicPlayer> music_;
};

void Checker::add(bool error, const Where& w, std::string text) {
  Finding f{error, w.file, w.offset, w.message, w.about.empty() ? std::move(text) : w.about + ": " + text};
  f.source = w.source;
  if (w.exactly) {
    f.line = w.exactly->line;
    f.column = w.exactly->column;
  } else if (w.lines && w.offset >= 0) {
    if (const LineTableRecord* r = w.lines->recordAt(static_cast<size_t>(w.offset))) {
      SourcePosition at = w.part >= 0 && static_cast<size_t>(w.part) < r->parts.size() ? r->parts[static_cast<size_t>(w.part)] : r->start;
      f.line = at.line;
      f.column = at.column;
    }
  }
  report_.findings.push_back(std::move(f));
}

// Compares without regard to case, as the keys were lowered too. `hostPath` must already be
// resolved. Null means that no source makes this script.
const GameSource* Checker::sourceFor(const std::string& hostPath) const {
  auto it = sourceOf_.find(lowered(hostPath));
  return it == sourceOf_.end() ? nullptr : &sources_[it->second];
}

CheckReport Checker::run(const std::string& folder) {
  folder_ = folder;
  sources_ = gameSources(folder);
  FolderGuard guard(folder);
  if (!guard.entered() || !isDirectory(".")) {
    add(true, {folder}, "cannot open the game folder");
    return report_;
  }
  for (size_t i = 0; i < sources_.size(); ++i) {
    auto [first, fresh] = sourceOf_.emplace(lowered(resolvePath(sources_[i].script)), i);
    // After a build, which has said so itself, not twice.
    if (!fresh && !options_.afterBuild)
      add(true, {sources_[i].script, -1, -1, -1, nullptr, sources_[i].source},
          sources_[first->second].source + " also compiles to " + sources_[i].script +
              "; rename one of them");
  }
  if (options_.fromSource && sources_.empty())
    add(false, {"src"}, "no sources (*.tvs or *.txt) here; the scripts of Dat/Scr are checked as they are");
  checkFixedFiles();
  if (!isDirectory(resolvePath("Sav")))
    add(false, {"Sav"}, "the folder is missing; the game cannot save there");

  std::string start = "Dat/Scr/000.dat";
  bool haveStart = false;
  if (isFile(resolvePath(start)) || (options_.fromSource && sourceFor(resolvePath(start)))) {
    haveStart = true;
    queue_.push_back(start);
    queued_.insert(resolvePath(start));
  } else {
    add(true, {start}, "missing: a new game starts with this script");
  }
  // Scripts reached from the start first; the other files of Dat/Scr (and, from source, the
  // scripts the sources would make) afterwards.
  std::vector<std::string> others;
  std::string scrFolder = resolvePath("Dat/Scr");
  if (DIR* dir = ::opendir(scrFolder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() >= 4 && lowered(name.substr(name.size() - 4)) == ".dat")
        others.push_back(scrFolder + "/" + name);
    }
    ::closedir(dir);
  }
  // A source whose script is not there: what the next build would make, from source.
  for (const GameSource& s : sources_)
    if (!isFile(resolvePath(s.script))) others.push_back(s.script);
  std::sort(others.begin(), others.end());
  auto drain = [&] {
    while (!queue_.empty()) {
      std::string next = queue_.front();
      queue_.pop_front();
      checkScript(next);
    }
  };
  drain();
  for (const std::string& host : others) {
    if (queued_.count(host)) continue;
    queued_.insert(host);
    std::string sjis = utf8ToSjis(host);
    // Where a source did not compile, where its jumps and choices lead is not known.
    if (haveStart && !uncompiled_ && !named_.count(lowered(resolvePath(sjis)))) {
      Where w{host};
      if (const GameSource* s = options_.fromSource ? sourceFor(host) : nullptr) w.source = s->source;
      add(false, w, "no jump or choice from Dat/Scr/000.dat leads to this script");
    }
    checkScript(sjis);
    drain();
  }
  std::stable_sort(report_.findings.begin(), report_.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.file != b.file) return a.file < b.file;
                     if (a.line != b.line && a.offset == b.offset) return a.line < b.line;
                     return a.offset < b.offset;
                   });
  return report_;
}

void Checker::checkFixedFiles() {
  for (const FixedFile& f : fixedGameFiles()) {
    // The home page is the browser's to open, not the game's to read.
    if (f.kind != FileKind::Page && outsideGameFolder(f.path)) {
      add(true, {f.path}, std::string("leads through a link to a file outside the game folder; "
                                      "the game reads no file outside it and takes ") +
                              f.what + " as missing");
      continue;
    }
    std::string host = resolvePath(f.path);
    if (!isFile(host)) {
      add(f.required, {f.path}, std::string("missing: ") + f.what);
      continue;
    }
    checkContents(host, f.path, f.kind, f.width, f.height, f.what);
  }
}

// The file is marked as judged before any work is done, so a bad one is reported once, at the
// first place that leads here, however many records name it. The size compared is the one that
// this first caller gives.
void Checker::checkContents(const std::string& hostPath, const std::string& shownPath,
                            FileKind kind, int width, int height, const char* what, const Where* namedAt) {
  if (!judged_.insert({hostPath, static_cast<int>(kind)}).second) return;
  Where w{shownPath};
  // Without a line table the record has no source position to offer, so the finding goes under the
  // file's own path instead.
  if (namedAt && namedAt->lines) {
    w = *namedAt;
    w.about = shownPath;
  }
  // Music and movies are handed over by path, as their loaders open the file themselves; only
  // pictures and sounds are read into memory here.
  if (kind == FileKind::Music) return checkMusic(w, hostPath);
  if (kind == FileKind::Movie) return checkMovie(w, hostPath);
  // Scripts and the home page have no contents to judge at this point. Scripts get their check
  // through the queue.
  if (kind != FileKind::Bmp && kind != FileKind::Tga && kind != FileKind::Wav) return;
  std::vector<uint8_t> b;
  // readWholeFile takes the path in Shift-JIS, hence the conversion back from the host form.
  if (!readWholeFile(utf8ToSjis(hostPath), b)) {
    add(true, w, "cannot be read");
    return;
  }
  if (kind == FileKind::Wav) checkSound(w, b);
  else checkPicture(w, b, kind, width, height, what);
}

void Checker::checkPicture(const Where& w, std::span<const uint8_t> b, FileKind kind, int width,
                           int height, const char* what) {
  // What the loader does not look at is checked here; what it copies, it copies itself.
  int fileWidth = 0, fileHeight = 0;
  bool tga = kind == FileKind::Tga;
  if (!tga) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
      add(true, w, "not a BMP file");
      return;
    }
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
  } else {
    if (b.size() < 18 || b[0] != 0 || b[1] != 0 || b[2] != 2 || b[16] != 32) {
      add(true, w, "must be an uncompressed 32-bit TGA without an ID field or a colour map");
      return;
    }
    fileWidth = le16(b, 12);
    fileHeight = le16(b, 14);
  }
  int64_t rows = rowsTheLoaderFills(b, fileWidth, fileHeight, tga);
  if (rows < fileHeight) {
    add(true, w, "shorter than its header says: the game loads " + std::to_string(rows) + " of its " +
                     std::to_string(fileHeight) + " rows, the rest keeps what was shown before");
    return;
  }
  if (tga && (b[17] & 0x20)) add(false, w, "stores its rows top-down; the game reads them bottom-up");
  if (width && (fileWidth != width || fileHeight != height)) {
    add(false, w, std::to_string(fileWidth) + "×" + std::to_string(fileHeight) + ", but " + what +
                      " is drawn at " + std::to_string(width) + "×" + std::to_string(height));
  }
  if (!tga && what == kCharacterPicture) checkKeyFringe(w, b, fileWidth, fileHeight);
}

void Checker::checkKeyFringe(const Where& w, std::span<const uint8_t> b, int fileWidth, int fileHeight) {
  // The game draws the bottom-left 512×512 of the file, every pixel that is not exactly the key.
  // A soft edge drawn into the key leaves pixels of mostly key colour, and those show as a green
  // rim: "close" is every channel within a quarter of the range of the key's, which a pixel at
  // least three quarters key colour always is and a colour of a character's own seldom.
  constexpr int kNear = 64;
  const int width = std::min(fileWidth, 512), height = std::min(fileHeight, 512);
  Surface picture(width, height);
  if (picture.width == 0) return;
  copyBmpFile(picture, b.data(), b.size());
  auto at = [&](int x, int y) {
    return picture.bits[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFFu;
  };
  auto isKey = [](uint32_t p) { return p == colorKey; };
  auto nearKey = [](uint32_t p) {
    int r = static_cast<int>(p >> 16) & 0xFF, g = static_cast<int>(p >> 8) & 0xFF, bl = static_cast<int>(p) & 0xFF;
    return p != colorKey && r <= kNear && g >= 255 - kNear && bl <= kNear;
  };
  int count = 0, firstX = 0, firstY = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!nearKey(at(x, y))) continue;
      bool besideKey = false;
      for (int dy = -1; dy <= 1 && !besideKey; ++dy)
        for (int dx = -1; dx <= 1 && !besideKey; ++dx)
          besideKey = x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height && isKey(at(x + dx, y + dy));
      if (!besideKey) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = fileHeight - height + y;
      }
    }
  }
  if (count == 0) return;
  add(false, w, std::to_string(count) + (count == 1 ? " pixel" : " pixels") +
                    " beside the transparent key colour (pure green, 0x00FF00) " +
                    (count == 1 ? "is" : "are") + " close to it but not it (red and blue at most " +
                    std::to_string(kNear) + ", green at least " + std::to_string(255 - kNear) +
                    "), the first at x " + std::to_string(firstX) + ", y " + std::to_string(firstY) +
                    " from the top left: the game draws them, a green fringe around the character "
                    "(draw its edges hard against the key colour)");
}

void Checker::checkSound(const Where& w, std::span<const uint8_t> b) {
  WaveChunks chunks;
  if (!findWaveChunks(b, chunks)) {
    if (uint64_t wanted = waveLengthWanted(b)) {
      add(true, w, "cut short (" + std::to_string(b.size()) + " of " + std::to_string(wanted) +
                       " bytes); the game plays nothing");
      return;
    }
    bool riff = b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
                std::equal(b.begin() + 8, b.begin() + 12, "WAVE");
    add(true, w, riff ? "needs a 'fmt ' chunk followed by a 'data' chunk, both within the file; "
                        "the game plays nothing"
                      : "not a RIFF WAVE file; the game plays nothing");
    return;
  }
  SampleData sound;
  if (decodeWave(chunks, sound)) return;
  std::string format;
  if (chunks.format.size() >= 8) {
    char buf[96];
    unsigned channels = le16(chunks.format, 2);
    std::snprintf(buf, sizeof buf, " (format tag 0x%04X, %u channel%s, %u Hz)", le16(chunks.format, 0),
                  channels, channels == 1 ? "" : "s", le32(chunks.format, 4));
    format = buf;
  }
  add(true, w, "the game cannot decode this sound" + format +
                   ", or it is empty, longer than an hour, more than 64 MB decoded or outside "
                   "100–384000 Hz; it plays nothing");
}

// Plays nothing: the piece is loaded and downloaded into a real player, which shows whether the
// game could decode it.
void Checker::checkMusic(const Where& w, const std::string& hostPath) {
  std::unique_ptr<MusicPiece> piece = MusicLoader().loadObjectFromFile(utf8ToSjis(hostPath).c_str());
  if (!piece) {
    add(true, w, "the music cannot be read, or is empty; the game plays none");
    return;
  }
  // The player is created for the first piece of music and kept for the rest. The mixer gets its
  // sample rate before the player is built on it.
  if (!music_) {
    mixer_.setSampleRate(44100);
    music_ = std::make_unique<MusicPlayer>(mixer_);
  }
  bool ok = music_->download(*piece);
  // Unloads after a failed download as well, and before `piece` goes out of scope, because the
  // player outlives it.
  music_->unload(*piece);
  if (ok) return;
  // A MIDI file can fail because of the machine, so the synthesiser and then the soundfont are
  // ruled out before the file itself is blamed. Only that last case is an error.
  if (piece->kind == MusicPiece::Kind::StandardMidiFile) {
    if (!synthLibrary())
      add(false, w, std::string("MIDI music needs the synthesiser ") + kSynthLibrary +
                        ", which this machine lacks");
    else if (!isFile(TAVRIN_SOUNDFONT))
      add(false, w, std::string("MIDI music needs the soundfont ") + TAVRIN_SOUNDFONT +
                        ", which this machine lacks");
    else
      add(true, w, "a MIDI file without a track the player can read (cut short or damaged); the "
                   "game plays no music");
    return;
  }
  add(true, w, "the music player cannot decode it (it plays MIDI, WAV, Ogg Vorbis, FLAC and MP3 "
               "files); the game plays no music");
}

void Checker::checkMovie(const Where& w, const std::string& hostPath) {
  MoviePlayer::Probe probe = MoviePlayer::probe(hostPath, 15000);
  // The machine's fault, not the game's: like a missing soundfont, a warning.
  if (probe.playerMissing) {
    // Returns before `opened` is looked at: without a player the probe says nothing about the
    // movie.
    add(false, w, probe.problem + " on this machine, so the movie is not checked; without it "
                  "the game goes on at once");
    return;
  }
  if (!probe.opened) {
    add(true, w, "the movie player cannot play it (" + probe.problem + "); the game goes on at once");
    return;
  }
  // Both of these can apply to the same movie, so neither returns.
  if (!probe.hasPicture) add(false, w, "the movie has no picture; the screen stays black while it plays");
  if (probe.lengthMs <= 0) add(false, w, "the movie tells no length; the game waits until it stops");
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
  const char* fallback = kind == FileKind::Bmp ? " (the game shows Dat/Img/Error.bmp in its place)"
                       : kind == FileKind::Tga ? " (the game shows Dat/Img/Error.tga in its place)"
                                               : "";
  if (outsideGameFolder(sjisPath)) {
    add(true, w, "'" + shown + "' " + outsideWhy(sjisPath) + "; the game reads no file outside " +
                     "it and takes this " + what + " as missing" + fallback);
    return;
  }
  std::string host = toHostPath(sjisPath);
  std::string found = resolvePath(sjisPath);
  bool scriptFromSource = kind == FileKind::Other && options_.fromSource && sourceFor(found);
  if (!isFile(found) && !scriptFromSource) {
    add(true, w, std::string("missing ") + what + ": " + shown + fallback);
    return;
  }
  // Only in the sources a maker edits: the lookup that ignores case is the game's and finds the
  // file, but the two spellings are easily mistaken for two files.
  if (options_.fromSource && found != host && isFile(found))
    add(false, w, "'" + shown + "' differs in case from the file " + found +
                      "; the game finds it, but write the name as the file has it");
  if (isFile(found)) checkContents(found, found, kind, width, height, what, &w);
}

void Checker::checkScriptPath(const Where& w, const std::string& sjisPath) {
  int number = scriptNumberOfPath(sjisPath);
  if (number < 0)
    add(true, w, "'" + sjisToUtf8(sjisPath) +
                     "' has no script number (the three characters before its first '.' must be "
                     "0–255), so its messages are never marked as read");
  checkNamed(w, sjisPath, FileKind::Other, 0, 0, "script");
  std::string host = resolvePath(sjisPath);
  // Told above: the game never enters it, so neither does the check.
  if (outsideGameFolder(sjisPath)) {
    queued_.insert(host);
    return;
  }
  bool present = isFile(host) || (options_.fromSource && sourceFor(host));
  named_.insert(lowered(host));
  if (present && queued_.insert(host).second) queue_.push_back(sjisPath);
}

bool Checker::compileInMemory(const std::string& sourcePath, const std::vector<uint8_t>& text,
                              const std::string& shown, Where& fileWhere, std::vector<uint8_t>& bytes) {
  std::string_view sourceText(reinterpret_cast<const char*>(text.data()), text.size());
  CompiledScript compiled = compileScript(sourceText);
  if (!compiled.ok()) {
    ++report_.scripts;
    uncompiled_ = true;
    for (const Diagnostic& d : compiled.diagnostics) {
      if (!d.error) continue;
      Finding f{true, shown, -1, -1, d.message, sourcePath, d.line, d.column};
      report_.findings.push_back(std::move(f));
    }
    return false;
  }
  bytes = compiled.bytes();
  sourceTexts_[sourcePath] = std::string(sourceText);
  tables_.push_back(std::move(compiled.lines));
  fileWhere.source = sourcePath;
  fileWhere.lines = &tables_.back();
  return true;
}

void Checker::checkScript(const std::string& sjisPath) {
  std::string shown = sjisToUtf8(sjisPath);
  std::string host = resolvePath(sjisPath);
  Where fileWhere{shown};
  const GameSource* source = sourceFor(host);
  std::vector<uint8_t> bytes;
  // A source whose script a build has not made yet.
  const bool unbuilt = !options_.fromSource && source && !isFile(host);
  if ((options_.fromSource && source) || unbuilt) {
    // What a build would write, and the source's own errors at their lines.
    fileWhere.source = source->source;
    if (unbuilt) {
      if (options_.afterBuild) {
        add(true, fileWhere, "this build did not make " + shown + " (see the errors above)");
        ++report_.scripts;
        uncompiled_ = true;
        return;
      }
      add(true, fileWhere, "not built yet: " + shown + " is missing; build to make it");
    }
    std::vector<uint8_t> text;
    if (!readWholeHostFile(source->source, text)) {
      add(true, fileWhere, "the source cannot be read");
      return;
    }
    if (!compileInMemory(source->source, text, shown, fileWhere, bytes)) return;
  } else {
    // A file of Dat/Scr that is a link out of the game folder.
    if (outsideGameFolder(sjisPath)) {
      add(true, fileWhere, "leads through a link to a file outside the game folder; the game reads "
                           "no file outside it and takes this script as missing");
      return;
    }
    if (!readWholeFile(sjisPath, bytes)) {
      add(true, fileWhere, "cannot be read");
      return;
    }
    LineTable table;
    std::string why;
    std::string tablePath = LineTable::pathFor(host);
    if (isFile(tablePath)) {
      std::vector<uint8_t> tableFile;
      const bool readable = readWholeGameFile(tablePath, tableFile);
      if (!readable) why = "cannot be read";
      if (!readable ||
          !table.parse({reinterpret_cast<const char*>(tableFile.data()), tableFile.size()}, why)) {
        add(false, fileWhere, "its line table " + tablePath + " is unreadable (" + why +
                                  "); findings name offsets instead of source lines");
      } else if (!table.matches(bytes)) {
        add(false, fileWhere, "its line table " + tablePath + " was made for another version of the "
                                                              "script; build again to see source lines");
      } else {
        namespace fs = std::filesystem;
        fs::path named = fs::path(table.source).is_absolute()
                             ? fs::path(table.source)
                             : (fs::path(tablePath).parent_path() / table.source).lexically_normal();
        fileWhere.source = named.generic_string();
        // A source edited since its script was built: the game plays the older text, and the
        // table's lines are those of the older text. Its content decides, where the table holds
        // its hash; a table without one has the files' times.
        std::vector<uint8_t> sourceText;
        bool readable = readWholeHostFile(fileWhere.source, sourceText);
        bool stale = false;
        if (readable && table.sourceHash != 0) {
          stale = contentHash(sourceText) != table.sourceHash;
        } else if (readable) {
          struct stat script, text;
          stale = ::stat(host.c_str(), &script) == 0 && ::stat(fileWhere.source.c_str(), &text) == 0 &&
                  (text.st_mtim.tv_sec > script.st_mtim.tv_sec ||
                   (text.st_mtim.tv_sec == script.st_mtim.tv_sec && text.st_mtim.tv_nsec > script.st_mtim.tv_nsec));
        }
        if (stale && options_.afterBuild) {
          add(true, {shown, -1, -1, -1, nullptr, fileWhere.source},
              "this build did not replace " + shown + " (see the errors above): the game plays "
              "the script of an earlier build");
          ++report_.scripts;
          uncompiled_ = true;
          return;
        }
        if (stale) {
          // What the maker has written now is what matters: its findings, at its own lines.
          add(true, {shown, -1, -1, -1, nullptr, fileWhere.source},
              "changed after its script was built: the game plays the older text until you build "
              "again");
          if (!compileInMemory(fileWhere.source, sourceText, shown, fileWhere, bytes)) return;
        } else {
          if (readable)
            sourceTexts_[fileWhere.source] = std::string(sourceText.begin(), sourceText.end());
          tables_.push_back(std::move(table));
          fileWhere.lines = &tables_.back();
        }
      }
    }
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
  checkRecords(fileWhere, file);
}

// Walks the body from record to record, counting messages and noting whether the flow has ended.
// In a truncated file the broken last record is not reported, since the cut has been reported
// already.
void Checker::checkRecords(const Where& fileWhere, const ScriptFile& file) {
  std::span<const uint8_t> body = file.body;
  if (file.length < 0) add(true, fileWhere, "the header gives a negative body length");
  if (file.truncated())
    add(true, fileWhere, "the header says the body has " + std::to_string(file.length) +
                             " bytes, but the file holds " + std::to_string(body.size()));
  if (!file.trailing.empty())
    add(false, fileWhere, std::to_string(file.trailing.size()) +
                              " bytes follow the body; the game never reads them");

  int messages = 0;
  // flowEnded is set by the first jump, choice or return to the title. The next record then gets
  // the one warning about unreachable records, but the walk goes on and still checks them.
  bool flowEnded = false, warnedUnreachable = false;
  size_t at = 0;
  ScriptRecord r;
  while (recordAt(body, at, r)) {
    Where w = fileWhere;
    w.offset = static_cast<int64_t>(r.offset);
    if (flowEnded && !warnedUnreachable) {
      add(false, w, "the records from here on are never reached");
      warnedUnreachable = true;
    }
    // Moves on before the record is judged, so that each `continue` below lands on the next
    // record. The search for a misplaced 0xFF may push it further.
    at = r.offset + r.size;
    if (r.kind == RecordKind::Text) {
      // Messages are numbered from 0, and one that is cut off still takes a number and counts
      // towards the total.
      w.message = messages++;
      if (!r.complete) {
        if (!file.truncated()) add(true, w, "the body ends inside this message (no NUL)");
        break;
      }
      // Leaves out the closing NUL, which is not part of the text.
      checkMessage(w, body.subspan(r.offset, r.size - 1));
      continue;
    }
    // The command number is the second byte, so a record of one byte must stop here before it is
    // read.
    if (r.size < 2) {
      if (!file.truncated()) add(true, w, "the body ends inside a command");
      break;
    }
    CommandRecord c;
    bool decoded = r.complete && decodeCommand(body.subspan(r.offset, r.size), c);
    // Tried only for commands whose layout is known. For others decodeCommand has nothing to tell
    // the right end from a wrong one.
    if (!decoded && (commandLayout(body[r.offset + 1]) || body[r.offset + 1] == cmd::Choice)) {
      // An operand holding 0xFF ends the record early for everything that walks records by
      // their terminator; find where the operands really end to say so once and go on there.
      size_t limit = std::min(body.size(), r.offset + 4096);
      // Tries each later 0xFF as the end until the operands fit. A record at 100 with a 0xFF
      // operand at 105 has size 6, so the search starts at 106. If the real terminator is at 110,
      // 11 bytes are decoded and the walk goes on at 111.
      for (size_t end = r.offset + r.size; end < limit && !decoded; ++end) {
        if (body[end] != kRecordTerminator) continue;
        if (decodeCommand(body.subspan(r.offset, end + 1 - r.offset), c)) {
          decoded = true;
          add(true, w, "command " + std::to_string(c.number) +
                           ": an operand holds a 0xFF byte, which ends the record early for "
                           "message seeking and the backlog");
          // Replaces the position set above; otherwise the remaining operand bytes would be read
          // as records of their own and cause a string of false findings.
          at = end + 1;
        }
      }
    }
    if (!r.complete && !decoded) {
      if (!file.truncated()) add(true, w, "the body ends inside this command (no 0xFF terminator)");
      break;
    }
    // The terminator is there but the contents make no sense. An unknown number does nothing in
    // the game and is only a warning; a known one with the wrong operands is an error. Either way
    // the walk goes on after the terminator.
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
    // A choice ends the flow as well, because each of its options leads to a script of its own.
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
  // The text starts at x 13 in cells 12 pixels wide, two for a full-width character; what runs
  // past x 640 is cut off.
  constexpr int kColumnsThatFit = (640 - 13) / 12;
  std::string_view s(reinterpret_cast<const char*>(text.data()), text.size());
  int line = 0, columns = 0, characters = 0;
  size_t leaves = std::string_view::npos;  // the first byte of the first character that does not fit
  int leavesAt = 0;                         // which character of its line that is
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '\n') {
      if (leaves != std::string_view::npos) {
        Where at = w;
        at.part = line;
        std::optional<SourcePosition> place;
        if (auto it = sourceTexts_.find(w.source); it != sourceTexts_.end() && w.lines && w.offset >= 0)
          if (const LineTableRecord* r = w.lines->recordAt(static_cast<size_t>(w.offset)); r && r->text)
            place = placeInMessage(it->second, *r, s, leaves);
        if (place) at.exactly = &*place;
        add(false, at, "line " + std::to_string(line + 1) + " of the message is " +
                           std::to_string(columns) + " half-width columns wide (a full-width "
                           "character takes 2); " + std::to_string(kColumnsThatFit) +
                           " fit, so it runs past the right edge " +
                           (place ? std::string("from here") : "from its character " + std::to_string(leavesAt)));
        return;
      }
      ++line;
      columns = characters = 0;
      continue;
    }
    const bool wide = isSjisLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size();
    columns += wide ? 2 : 1;
    ++characters;
    if (columns > kColumnsThatFit && leaves == std::string_view::npos) {
      leaves = i;
      leavesAt = characters;
    }
    if (wide) ++i;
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
  if (isCharacterCommand(c.number) && c.slot >= kCharacterSlots)
    add(true, w, name + ": slot " + std::to_string(c.slot) + " is not one of the slots 0–15");
  Where path = w;
  path.part = 0;
  switch (c.number) {
    case cmd::Background:
    case cmd::BackgroundKeep:
      checkNamed(path, c.path, FileKind::Bmp, 640, 480, "background");
      break;
    case cmd::ShowCharacter:
    case cmd::ChangeCharacter:
      checkNamed(path, c.path, FileKind::Bmp, 512, 512, kCharacterPicture.data());
      break;
    case cmd::PlayMusic:
      checkNamed(path, c.path, FileKind::Music, 0, 0, "music");
      break;
    case cmd::SoundEffect:
      checkNamed(path, c.path, FileKind::Wav, 0, 0, "sound effect");
      break;
    case cmd::Voice:
      checkNamed(path, c.path, FileKind::Wav, 0, 0, "voice");
      break;
    case cmd::Movie:
      // With effect 0 the game plays no movie, as it does for any movie while skipping: a script
      // may say so on purpose, and the file it names is never opened.
      if (c.effect != effect::None) checkNamed(path, c.path, FileKind::Movie, 0, 0, "movie");
      break;
    case cmd::Jump:
      checkScriptPath(path, c.path);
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
        Where option = w;
        option.part = static_cast<int>(i);
        if (o.label.size() > static_cast<size_t>(kChoiceLabelMaxBytes))
          add(true, option, "the label of option " + std::to_string(i + 1) + " is " +
                                std::to_string(o.label.size()) + " bytes long; at most 63 fit");
        checkScriptPath(option, o.target);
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

// Whatever is not an error is a warning, so the two counts add up to the number of findings.
int CheckReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

// A finding with a source reads like a compiler message, "src/000.tvs:12:5: error: …", and leaves
// out the position when no line is known. Without a source it names the script and offset, as in
// "Dat/Scr/000.dat: offset 0x001A (message 3): warning: …".
std::string formatFinding(const Finding& f) {
  std::string out;
  if (!f.source.empty()) {
    out = f.source;
    if (f.line > 0) out += ":" + std::to_string(f.line) + ":" + std::to_string(f.column);
  } else {
    out = f.file;
    if (f.offset >= 0) {
      out += ": offset " + hex(f.offset);
      if (f.message >= 0) out += " (message " + std::to_string(f.message) + ")";
    }
  }
  return out + (f.error ? ": error: " : ": warning: ") + f.text;
}

// Uses a new Checker for each call, so nothing carries over between folders. The process works
// inside `folder` during the call and goes back afterwards, so do not run it beside code that
// relies on the current directory.
CheckReport checkGameFolder(const std::string& folder, const CheckOptions& options) {
  return Checker(options).run(folder);
}

}  // namespace tavrin
