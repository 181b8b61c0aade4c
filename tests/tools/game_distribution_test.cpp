// Tests of what `tavrin-script dist` reads and picks: game.ini's fields and the reasons it gives
// for a wrong one, the files of a game folder that go to players and those that stay, and the
// command's refusals, run as a maker runs the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_distribution.h"
#include "game_metadata.h"
#include "support/harness.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr char kGood[] =
    "\xEF\xBB\xBF# a comment\r\n"
    "id = yuuyake\r\n"
    "title = ゆうやけ ＃1 = the first\n"
    "; another comment\n"
    "version=1.0~beta2\n"
    "  maker   =   Yuuyake Works <works@example.org>  \n"
    "homepage =\n"
    "license = All rights reserved\n";

TEST(GameMetadata, AFileWithCommentsBlanksAndCrLfGivesEveryField) {
  GameMetadata m;
  std::vector<std::string> problems;
  ASSERT_TRUE(parseGameMetadata(kGood, m, problems)) << ::testing::PrintToString(problems);
  EXPECT_EQ(m.id, "yuuyake");
  EXPECT_EQ(m.title, "ゆうやけ ＃1 = the first");  // the first '=' parts key and value
  EXPECT_EQ(m.version, "1.0~beta2");
  EXPECT_EQ(m.maker, "Yuuyake Works <works@example.org>");
  EXPECT_EQ(m.makerName(), "Yuuyake Works");
  EXPECT_EQ(m.homepage, "");
  EXPECT_EQ(m.license, "All rights reserved");

  // What `new` writes reads back as it was.
  GameMetadata again;
  ASSERT_TRUE(parseGameMetadata(gameMetadataText(m), again, problems));
  EXPECT_EQ(again.id, m.id);
  EXPECT_EQ(again.title, m.title);
  EXPECT_EQ(again.maker, m.maker);
  EXPECT_EQ(again.license, m.license);
}

// Each line replaces a good file's line of its key (or is added); the problem is told at it.
TEST(GameMetadata, AWrongLineIsToldWithItsLineAndWhy) {
  struct Case {
    const char* line;
    const char* told;
  };
  const Case cases[] = {
      {"id = My Game", "game.ini:1: error: id 'My Game' is not a package name"},
      {"id = x", "is not a package name"},
      {"id = -game", "is not a package name"},
      {"id = ../up", "is not a package name"},
      {"id = tavrin", "is the runtime's own name"},
      {"version = 1:2.0", "version '1:2.0' must start with a digit"},
      {"version = 1.0-2", "must start with a digit"},
      {"version = v1", "must start with a digit"},
      {"version = 1.0/../x", "must start with a digit"},
      {"maker = Yuuyake Works", "must be a name and an e-mail address"},
      {"maker = Works, Inc. <a@example.org>", "must be a name and an e-mail address"},
      {"maker = <a@example.org>", "must be a name and an e-mail address"},
      {"homepage = ftp://example.org/", "must be an http:// or https:// address"},
      {"homepage = https://example.org/a b", "must be an http:// or https:// address"},
      {"title = 12345678901234567890123456789012345678901234567890123456789012345",
       "longer than 60 characters"},
      {"title = a\x01z", "holds a control character"},
      {"title = \xFF", "is not UTF-8"},
      {"license =", "game.ini:6: error: license is empty"},
      {"tittle = typo", "unknown key 'tittle'; the keys are id, title, version, maker, homepage, license"},
      {"just words", "not a `key = value` line"},
      {"id = again", "id is given twice (first at line 1)"},
  };
  for (const Case& c : cases) {
    std::string text =
        "id = yuuyake\ntitle = ゆうやけ\nversion = 1.0\nmaker = Works <works@example.org>\n"
        "homepage = https://example.org/\nlicense = CC0-1.0\n";
    const std::string line = c.line, key = line.substr(0, line.find_first_of(" ="));
    size_t at = text.find(key + " = ");
    if (at != 0 && (at == std::string::npos || text[at - 1] != '\n')) at = std::string::npos;
    if (at == std::string::npos || std::string(c.told).find("twice") != std::string::npos)
      text += line + "\n";
    else
      text.replace(at, text.find('\n', at) - at, line);
    GameMetadata m;
    std::vector<std::string> problems;
    EXPECT_FALSE(parseGameMetadata(text, m, problems)) << c.line;
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_NE(all.find(c.told), std::string::npos) << c.line << "\n" << all;
  }
}

TEST(GameMetadata, AMissingKeyOrFileSaysWhatToWrite) {
  GameMetadata m;
  std::vector<std::string> problems;
  EXPECT_FALSE(parseGameMetadata("id = a-game\n", m, problems));
  ASSERT_EQ(problems.size(), 4u);  // title, version, maker, license; the home page may go
  EXPECT_EQ(problems[0].rfind("game.ini: error: no title line (title = …)", 0), 0u) << problems[0];
  EXPECT_EQ(m.id, "a-game");

  testing::TempFolder folder;
  problems.clear();
  EXPECT_FALSE(readGameMetadata(folder.path(), m, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("game.ini: error: missing from the game folder"), std::string::npos);
}

TEST(GameMetadata, AnIdIsMadeFromAnyFolderName) {
  const std::pair<const char*, const char*> cases[] = {
      {"mygame", "mygame"},      {"My Story 2", "my-story-2"}, {"--Yuu_yake--", "yuu-yake"},
      {"ゆうやけ", "my-game"},   {"x", "my-game"},             {"tavrin", "my-game"},
      {"C++.Game", "c++.game"},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(gameIdFrom(name), id) << name;
}

void plant(const fs::path& file, const std::string& text = "x") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A maker's folder after some work: what the runtime reads goes, what the maker keeps stays, and
// what cannot be shipped is told.
TEST(FilesToShip, TheGameGoesAndTheSourcesSavesLineTablesAndLeftoversStay) {
  testing::TempFolder scratch;
  const fs::path game = scratch.path() + "/game";
  for (const char* file :
       {"Dat/Scr/000.dat", "Dat/Scr/000.lines", "Dat/Img/Title.bmp", "Dat/Img/Title.bmp~",
        "Dat/Img/.Title.bmp.swp", "Bgm/theme.mid", "Voice/ユキ 01.wav", "homepage/index.html",
        "src/000.tvs", "Sav/00.sav", "game.ini", "starter-license.txt", ".git/config",
        "Dat/Img/Thumbs.db", "#notes#", "Dat/Sud/Save.wav.bak"})
    plant(game / file);
  plant(scratch.path() + "/shared/art.bmp");
  fs::create_symlink(scratch.path() + "/shared/art.bmp", game / "Dat/Img/linked.bmp");
  ShippedFiles shipped = filesToShip(game.string());
  EXPECT_TRUE(shipped.problems.empty()) << ::testing::PrintToString(shipped.problems);
  EXPECT_EQ(shipped.files,
            (std::vector<std::string>{"Bgm/theme.mid", "Dat/Img/Title.bmp", "Dat/Img/linked.bmp",
                                      "Dat/Scr/000.dat", "Voice/ユキ 01.wav", "homepage/index.html"}));
  std::string left;
  for (const std::string& l : shipped.leftOut) left += l + "\n";
  for (const char* told : {"src/ (the sources)", "Sav/ (the maker's saves)", "game.ini",
                           "starter-license.txt", "1 line table", ".git/", "Dat/Img/Title.bmp~",
                           "Dat/Img/.Title.bmp.swp", "Dat/Img/Thumbs.db", "#notes#",
                           "Dat/Sud/Save.wav.bak"})
    EXPECT_NE(left.find(told), std::string::npos) << told << "\n" << left;

  // A link to a folder or to nothing, a pipe and a name that is not UTF-8 cannot go.
  fs::create_directory_symlink(scratch.path() + "/shared", game / "Dat/Shared");
  fs::create_symlink(scratch.path() + "/gone.bmp", game / "Dat/Img/gone.bmp");
  ASSERT_EQ(::mkfifo((game / "Dat/pipe").c_str(), 0600), 0);
  plant(game / "Dat/Img/\x82\xA0.bmp");
  shipped = filesToShip(game.string());
  std::string problems;
  for (const std::string& p : shipped.problems) problems += p + "\n";
  for (const char* told : {"Dat/Shared: error: a link to a folder", "Dat/Img/gone.bmp: error: a link to nothing",
                           "Dat/pipe: error: neither a file nor a folder", "its name is not UTF-8"})
    EXPECT_NE(problems.find(told), std::string::npos) << told << "\n" << problems;
}

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome run(const std::string& arguments) {
  Outcome r;
  std::string command = std::string("'") + TAVRIN_SCRIPT_TOOL + "' " + arguments + " 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// One new game for the refusals; each case breaks a copy of it, and nothing may be made.
TEST(DistCommand, ItRefusesAGameTheCheckOrItsGameIniFindsWrongAndWhatIsNotBuilt) {
  testing::TempFolder scratch;
  const std::string made = scratch.path() + "/made";
  ASSERT_EQ(run("new '" + made + "' --title テスト").status, 0);
  struct Case {
    const char* name;
    void (*breakIt)(const std::string& game);
    const char* arguments;
    const char* told;
  };
  const Case cases[] = {
      {"no title picture", [](const std::string& g) { fs::remove(g + "/Dat/Img/Title.bmp"); },
       "--format deb", "Dat/Img/Title.bmp: error: missing"},
      {"no game.ini", [](const std::string& g) { fs::remove(g + "/game.ini"); }, "--format tar",
       "game.ini: error: missing"},
      {"a bad id",
       [](const std::string& g) {
         std::ofstream(g + "/game.ini", std::ios::app) << "id = Bad Id\n";
       },
       "--format deb", "id is given twice"},
      {"web", [](const std::string&) {}, "--format web", "not built yet"},
      {"out inside", [](const std::string&) {}, "--format deb --out GAME/Dat'", "inside the game folder"},
      {"no format", [](const std::string&) {}, "", "--format is required"},
      {"another format", [](const std::string&) {}, "--format zip", "zip not in {deb,tar,web}"},
  };
  for (const Case& c : cases) {
    const std::string game = scratch.path() + "/" + c.name, out = scratch.path() + "/out-" + c.name;
    fs::copy(made, game, fs::copy_options::recursive);
    fs::create_directories(out);
    c.breakIt(game);
    std::string arguments = c.arguments;
    if (size_t at = arguments.find("GAME"); at != std::string::npos) arguments.replace(at, 4, "'" + game);
    else if (!arguments.empty()) arguments += " --out '" + out + "'";
    Outcome r = run("dist '" + game + "' " + arguments);
    const bool commandLine = std::string(c.name) == "no format" || std::string(c.name) == "another format";
    EXPECT_EQ(r.status, commandLine ? 2 : 1) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.told), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_TRUE(fs::is_empty(out)) << c.name;
  }
}

}  // namespace
}  // namespace tavrin
