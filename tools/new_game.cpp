// The new-game template: the starter pictures and sounds, a first story in the script language,
// and the build that compiles a folder's sources.
#include "new_game.h"

#include <algorithm>
#include <filesystem>

#include "art/sound_synth.h"
#include "art/starter_art.h"
#include "game_metadata.h"
#include "platform/file_replace.h"
#include "platform/text_rasteriser.h"
#include "script_compiler.h"
#include "script_language.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The first story: the first scene ends in a choice, each option leads to a second scene that
// returns to the title. Comments speak to the game maker.
constexpr const char* kFirstScene = R"(# The first scene. The game starts with Dat/Scr/000.dat, which `tavrin-script build` makes from
# this file; each src/NNN.tvs becomes Dat/Scr/NNN.dat.
#
# A line that starts with @ is a command, one that starts with # is a comment, every other line
# is text. Lines of text that follow each other make one message (at most 4 lines); an empty line
# ends it. Save this file as UTF-8.

@scene Dat/Img/bg_morning.bmp clear fadewhite
@date 4 1
朝の光が、なだらかな丘を照らしている。
ここから、新しい物語がはじまる。

@show 0 Dat/Img/guide.bmp 320 fade
案内人「はじめまして！
　　　ここは、あなたのゲームの最初の場面です」

@change 0 Dat/Img/guide_smile.bmp crossfade
案内人「src/000.tvs を開いて、
　　　この台詞を書きかえてみてください。
　　　build すれば、すぐに遊べます」

案内人「さて、どちらへ行きましょうか？」

# A choice leaves this file: each option names the script it leads to.
@choice
  "丘の上へ行く" Dat/Scr/001.dat
  "夕暮れを待つ" Dat/Scr/002.dat
@end
)";

// Goes unchanged into src/001.tvs, whose compiled script the first scene's choice names. It moves
// picture 0 without showing it, relying on the guide the first scene put there. The raw string
// ends at the first closing parenthesis directly followed by a double quote, so the story text
// must not contain that pair.
constexpr const char* kHillScene = R"(# The second scene, one way: the guide walks aside, then the story returns to the title.

@move 0 180 ease-out
丘の上からは、遠くの町がよく見えた。

@change 0 Dat/Img/guide_smile.bmp crossfade
案内人「いい眺めでしょう？
　　　ここから先は、あなたの物語です」

おしまい。

@title white crossfade
)";

// Becomes src/002.tvs, the choice's other target. The first scene leaves picture 0 smiling, hence
// the change back to guide.bmp. The picture names here must match those makeStarterStory writes.
constexpr const char* kEveningScene = R"(# The second scene, the other way: the evening comes, then the story returns to the title.

@scene Dat/Img/bg_evening.bmp keep crossfade
空が、ゆっくりと茜色に染まっていく。

@change 0 Dat/Img/guide.bmp crossfade
案内人「夕暮れも、きれいですね。
　　　背景は Dat/Img/ の絵を差し替えるだけ。
　　　自分の絵で、試してみてください」

おしまい。

@title black crossfade
)";

// What the maker may do with what `new` made: anything.
constexpr const char* kStarterLicense = R"(The pictures, sounds, scripts and home page that `tavrin-script new` put in this folder are
free of any condition: they are dedicated to the public domain under CC0 1.0 Universal
(https://creativecommons.org/publicdomain/zero/1.0/; the full text is in
/usr/share/common-licenses/CC0-1.0 on Debian). Keep them, change them and ship them in your
game under any terms you choose, without naming where they came from.

What you add and change is yours. The terms you ship the game under are the `license` line of
game.ini.
)";

// The same story in English, for a maker who writes in English.
constexpr const char* kFirstSceneEnglish = R"(# The first scene. The game starts with Dat/Scr/000.dat, which `tavrin-script build` makes from
# this file; each src/NNN.tvs becomes Dat/Scr/NNN.dat.
#
# A line that starts with @ is a command, one that starts with # is a comment, every other line
# is text. Lines of text that follow each other make one message (at most 4 lines, 52 letters
# wide); an empty line ends it. Save this file as UTF-8.

@scene Dat/Img/bg_morning.bmp clear fadewhite
@date 4 1
The morning light falls on the gentle hills.
A new story begins here.

@show 0 Dat/Img/guide.bmp 320 fade
Guide: "Hello, and welcome!
This is the very first scene of your game."

@change 0 Dat/Img/guide_smile.bmp crossfade
Guide: "Open src/000.tvs and try
rewriting what I say here.
Build it, and you can play it at once."

Guide: "Now, which way shall we go?"

# A choice leaves this file: each option names the script it leads to.
@choice
  "Up the hill" Dat/Scr/001.dat
  "Wait for the evening" Dat/Scr/002.dat
@end
)";

constexpr const char* kHillSceneEnglish = R"(# The second scene, one way: the guide walks aside, then the story returns to the title.

@move 0 180 ease-out
From the hilltop, the far-off town is clear to see.

@change 0 Dat/Img/guide_smile.bmp crossfade
Guide: "A fine view, isn't it?
From here on, the story is yours."

The end.

@title white crossfade
)";

constexpr const char* kEveningSceneEnglish = R"(# The second scene, the other way: the evening comes, then the story returns to the title.

@scene Dat/Img/bg_evening.bmp keep crossfade
Slowly, the sky turns the colour of madder.

@change 0 Dat/Img/guide.bmp crossfade
Guide: "The evening is lovely too.
To change a background, just replace
its picture in Dat/Img/. Try it with your own!"

The end.

@title black crossfade
)";

// Looks at each input byte once, so the ampersands it adds are not escaped again. The bytes of
// multi-byte UTF-8 characters are all above the ASCII range and pass through unchanged.
std::string htmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool writeText(const fs::path& path, const std::string& text, std::vector<std::string>& report) {
  if (writeFileReplacing(path.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return true;
  report.push_back(path.string() + ": error: cannot write the file");
  return false;
}

// Why the name cannot be the game's name, or "".
std::string nameProblem(const std::string& name) {
  if (name.empty()) return "the game needs a name";
  // Must come before the loop, which steps by the length each lead byte announces and relies on
  // whole characters.
  if (invalidUtf8At(name) != std::string::npos) return "the name is not UTF-8";
  SjisCodec codec;
  for (size_t i = 0; i < name.size();) {
    size_t n = utf8CharLength(static_cast<uint8_t>(name[i]));
    std::string_view c = std::string_view(name).substr(i, n);
    // A line break in the name would also end the comment line that createGame puts at the top of
    // src/000.tvs.
    if (static_cast<uint8_t>(c[0]) < 0x20 || c == "\x7F") return "the name holds a control character (" + codePointName(c) + ")";
    if (!codec.encode(c)) return "the name holds " + codePointName(c) + ", which has no Shift-JIS form";
    i += n;
  }
  return "";
}

}  // namespace

bool createGame(const std::string& folder, const std::string& title, std::vector<std::string>& report,
                const std::string& language) {
  const bool english = language == "en";
  std::error_code ec;
  fs::path root(folder);
  if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec))) {
    report.push_back(folder + ": error: already exists and is not an empty folder; a new game "
                              "is made only where nothing would be overwritten");
    return false;
  }
  std::string name = title;
  if (name.empty()) name = fs::absolute(root, ec).lexically_normal().filename().string();
  if (name.empty()) name = fs::absolute(root, ec).lexically_normal().parent_path().filename().string();
  if (std::string problem = nameProblem(name); !problem.empty()) {
    report.push_back("error: " + problem + (title.empty() ? "; give one with --title" : ""));
    return false;
  }
  if (!fs::exists(TAVRIN_FONT_FILE)) {
    report.push_back(std::string(TAVRIN_FONT_FILE) + ": error: the Japanese font the pictures' "
                                                     "texts are drawn with is missing");
    return false;
  }
  for (const char* dir : {"", "Dat", "Dat/Img", "Dat/Sud", "Dat/Scr", "Sav", "src", "homepage"}) {
    fs::create_directories(root / dir, ec);
    if (ec) {
      report.push_back((root / dir).string() + ": error: cannot make the folder (" + ec.message() + ")");
      return false;
    }
  }

  TextRasteriser font([](const std::string&) { return std::string(TAVRIN_FONT_FILE); });
  art::Output out{folder, "", &font};
  art::InterfaceSkin skin = art::starterSkin(name);
  if (english) skin.words = art::englishWords();
  art::makeInterface(out, skin);
  art::makeStarterTitle(out, name);
  art::makeStarterStory(out);
  bool ok = !out.failed && art::makeSystemSounds(folder);
  if (!ok) report.push_back(folder + ": error: not every picture or sound could be written");

  ok &= writeText(root / "src/000.tvs", "# " + name + "\n" + (english ? kFirstSceneEnglish : kFirstScene), report);
  ok &= writeText(root / "src/001.tvs", english ? kHillSceneEnglish : kHillScene, report);
  ok &= writeText(root / "src/002.tvs", english ? kEveningSceneEnglish : kEveningScene, report);
  std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + (english ? "en" : "ja") + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     htmlEscaped(name) + "</title>\n</head>\n<body>\n<h1>" + htmlEscaped(name) +
                     "</h1>\n<p>The title's home-page item opens this page (homepage/index.html).</p>\n"
                     "</body>\n</html>\n";
  ok &= writeText(root / "homepage/index.html", page, report);
  GameMetadata metadata;
  metadata.id = gameIdFrom(fs::absolute(root, ec).lexically_normal().filename().string());
  metadata.title = name;
  metadata.version = "1.0";
  metadata.maker = "Game maker <maker@example.org>";
  metadata.license = "All rights reserved";
  ok &= writeText(root / kGameMetadataFile, gameMetadataText(metadata), report);
  ok &= writeText(root / kStarterLicenseFile, kStarterLicense, report);
  return ok && buildGame(folder, report);
}

// Lists only files directly in src, pairing src/003.tvs with Dat/Scr/003.dat. If the folder cannot
// be read, the list is empty and buildGame reports that there are no sources.
std::vector<GameSource> gameSources(const std::string& folder) {
  std::vector<GameSource> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(folder) / "src", ec)) {
    std::string ext = entry.path().extension().string();
    // Lower-casing the extension lets 003.TVS count as a source as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (!entry.is_regular_file(ec) || (ext != ".tvs" && ext != ".txt")) continue;
    std::string file = entry.path().filename().string();
    out.push_back({"src/" + file, "Dat/Scr/" + entry.path().stem().string() + ".dat"});
  }
  // Directory order is unspecified. Sorting makes builds and their reports repeatable and puts
  // 000.tvs just before 000.txt, which the clash check in buildGame relies on.
  std::sort(out.begin(), out.end(), [](const GameSource& a, const GameSource& b) { return a.source < b.source; });
  return out;
}

// Compiles each source in turn and carries on after a failure, so one run reports the problems of
// all the sources.
bool buildGame(const std::string& folder, std::vector<std::string>& report) {
  std::vector<GameSource> sources = gameSources(folder);
  if (sources.empty()) {
    report.push_back(folder + "/src: error: no sources (*.tvs or *.txt) to build");
    return false;
  }
  std::error_code ec;
  fs::create_directories(fs::path(folder) / "Dat/Scr", ec);
  int failed = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const GameSource& s = sources[i];
    // With 000.tvs and 000.txt side by side, the first is compiled and the second is refused, so
    // it does not overwrite 000.dat.
    if (i > 0 && s.script == sources[i - 1].script) {
      report.push_back(s.source + ": error: " + sources[i - 1].source + " also compiles to " +
                       s.script + "; rename one of them");
      ++failed;
      continue;
    }
    // Diagnostics name the source as the maker knows it, relative to the game folder.
    std::vector<std::string> lines;
    bool ok = compileScriptFile(folder + "/" + s.source, folder + "/" + s.script, lines);
    for (std::string& line : lines) {
      // The extra character is the slash: with folder games/hill, a line starting
      // games/hill/src/000.tvs is reported from src/000.tvs on.
      if (line.starts_with(folder + "/")) line.erase(0, folder.size() + 1);
      report.push_back(line);
    }
    if (!ok) ++failed;
  }
  if (failed > 0)
    report.push_back("build: " + std::to_string(failed) + " of " + std::to_string(sources.size()) +
                     " sources did not compile; their scripts in Dat/Scr stay as they were");
  // Sources refused for a clashing name count as failures too.
  return failed == 0;
}

}  // namespace tavrin
