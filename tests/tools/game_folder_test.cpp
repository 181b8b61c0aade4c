// Tests of the maker's kit on a whole game folder: a new game checks clean and builds, broken
// sources are reported at their source lines, music and movies that would not play are caught.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "new_game.h"
#include "game/script/line_table.h"
#include "game/script/script_format.h"
#include "script_checker.h"
#include "support/harness.h"
#include "support/movie_fixtures.h"
#include "support/outside_folder.h"
#include "support/scratch.h"
#include "support/sound_fixtures.h"
#include "tool_run.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

// Tests the maker's kit on real folders: one game is created for the suite, each test copies it,
// spoils or extends the copy, then checks or builds it and compares the formatted findings. The
// check runs either on the sources or on the built scripts, and several tests use both to show
// that they agree. Sources are written with a known number of lines ahead of the mistake, so the
// expected line and column are exact. This function joins the findings into the text shown when an
// expectation fails.
std::string dump(const CheckReport& report) {
  std::string out;
  for (const Finding& f : report.findings) out += formatFinding(f) + "\n";
  return out;
}

// One new game for the whole suite (drawing it takes a while); each test plays in a copy.
class GameFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new testing::TempFolder;
    std::vector<std::string> report;
    ok_ = createGame(made_->path() + "/game", "テストのゲーム", report);
    for (const std::string& line : report) made_report_ += line + "\n";
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ok_) << made_report_;
    fs::copy(made_->path() + "/game", game(), fs::copy_options::recursive);
  }
  std::string game() const { return folder_.path() + "/game"; }
  void writeSource(const std::string& name, const std::string& text) {
    Harness::writeFile(game() + "/src/" + name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  CheckReport check(bool fromSource) {
    CheckOptions options;
    options.fromSource = fromSource;
    return checkGameFolder(game(), options);
  }
  std::string readSource(const std::string& name) {
    std::vector<uint8_t> text = Harness::readFile(game() + "/src/" + name);
    return std::string(text.begin(), text.end());
  }
  // The first scene's source with `middle` from its line 3 on, closed by its choice.
  void writeFirstScene(const std::string& middle) {
    writeSource("000.tvs", "# the first scene\n@scene Dat/Img/bg_morning.bmp clear\n" + middle +
                               "\nthe end\n\n@choice\n  \"hill\" Dat/Scr/001.dat\n  \"evening\" "
                               "Dat/Scr/002.dat\n@end\n");
  }

  static testing::TempFolder* made_;
  static bool ok_;
  static std::string made_report_;
  // A fresh folder for each test, so that no edit reaches the shared game or another test.
  testing::TempFolder folder_;
};

testing::TempFolder* GameFolderTest::made_ = nullptr;
bool GameFolderTest::ok_ = false;
std::string GameFolderTest::made_report_;

TEST_F(GameFolderTest, ANewGameChecksCleanFromItsScriptsAndFromItsSources) {
  for (bool fromSource : {false, true}) {
    CheckReport report = check(fromSource);
    EXPECT_EQ(report.findings.size(), 0u) << (fromSource ? "from source\n" : "") << dump(report);
    // The three scenes and ten messages of a new game; these counts change with what createGame
    // writes.
    EXPECT_EQ(report.scripts, 3);
    EXPECT_EQ(report.messages, 10);
  }
  EXPECT_TRUE(fs::is_directory(game() + "/Sav"));
  EXPECT_TRUE(fs::is_empty(game() + "/Sav"));
  // Every source was built, with a line table that belongs to its script.
  for (const char* n : {"000", "001", "002"}) {
    std::string dat = game() + "/Dat/Scr/" + n + ".dat";
    LineTable table;
    std::string why;
    ASSERT_TRUE(table.load(LineTable::pathFor(dat), why)) << n << ": " << why;
    // The table has to fit the exact bytes of its script, or the lines reported for the script
    // would be wrong.
    EXPECT_TRUE(table.matches(Harness::readFile(dat))) << n;
    // Relative to the script's folder: two steps up from Dat/Scr is the game folder.
    EXPECT_EQ(table.source, std::string("../../src/") + n + ".tvs");
  }
}

TEST_F(GameFolderTest, ANewGameIsMadeOnlyWhereNothingWouldBeLost) {
  std::vector<std::string> report;
  // A folder with anything in it is left as it was.
  EXPECT_FALSE(createGame(game(), "", report));
  EXPECT_NE(report.back().find("already exists"), std::string::npos) << report.back();
  EXPECT_TRUE(fs::exists(game() + "/src/000.tvs"));
  // A name the pictures cannot show is refused before anything is made.
  report.clear();
  EXPECT_FALSE(createGame(folder_.path() + "/emoji", "雪\xF0\x9F\x98\x80", report));
  EXPECT_NE(report.back().find("U+1F600"), std::string::npos) << report.back();
  // Not even the folder may be left behind, so the name has to be tested before the first write.
  EXPECT_FALSE(fs::exists(folder_.path() + "/emoji"));
}

TEST_F(GameFolderTest, BuildCompilesEverySourceAndKeepsTheLastGoodScriptOfOneThatFails) {
  std::vector<uint8_t> before = Harness::readFile(game() + "/Dat/Scr/001.dat");
  // The mistake is at 2:2 because columns count from 1 and the name starts after the @.
  writeSource("001.tvs", "# broken\n@bgg Dat/Img/bg_morning.bmp\n");
  // A .txt source is built as well, and it has to be built although 001 fails.
  writeSource("003.txt", "a new scene\n\n@title black\n");
  std::vector<std::string> report;
  EXPECT_FALSE(buildGame(game(), report));
  // Stops here on a short report, since the next lines index into it.
  ASSERT_GE(report.size(), 2u);
  // rfind from position 0 returns 0 only when the line starts with the text.
  EXPECT_EQ(report[0].rfind("src/001.tvs:2:2: error: unknown command @bgg", 0), 0u) << report[0];
  EXPECT_TRUE(report[0].ends_with("; did you mean @bg?")) << report[0];
  // A failed compile must leave the earlier script byte for byte, so that the game still plays.
  EXPECT_EQ(Harness::readFile(game() + "/Dat/Scr/001.dat"), before);
  EXPECT_TRUE(fs::exists(game() + "/Dat/Scr/003.dat"));
  EXPECT_TRUE(fs::exists(game() + "/Dat/Scr/003.lines"));
}

TEST_F(GameFolderTest, ASourceEditedSinceTheBuildIsToldToBeBuiltAgain) {
  std::vector<uint8_t> text = Harness::readFile(game() + "/src/002.tvs");
  text.insert(text.begin(), {'#', ' ', 'x', '\n'});
  Harness::writeFile(game() + "/src/002.tvs", text);
  CheckReport report = check(false);
  ASSERT_EQ(report.findings.size(), 1u) << dump(report);
  EXPECT_EQ(formatFinding(report.findings[0]),
            "src/002.tvs: error: changed after its script was built: the game plays the older text "
            "until you build again");
  std::vector<std::string> built;
  ASSERT_TRUE(buildGame(game(), built));
  EXPECT_EQ(check(false).findings.size(), 0u);
}

// Each line is the findings of one run, in their order, by how they start.
void expectFindings(const CheckReport& report, const std::vector<std::string>& expected, const char* what) {
  ASSERT_EQ(report.findings.size(), expected.size()) << what << "\n" << dump(report);
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string line = formatFinding(report.findings[i]);
    EXPECT_EQ(line.substr(0, expected[i].size()), expected[i]) << what << "\n" << dump(report);
  }
}

// One source that does not compile, one that compiles but names a missing picture, and a new
// one that does not compile: every mistake shows in one run, whichever way the folder is checked,
// and each check fails.
TEST_F(GameFolderTest, ASourceThatDoesNotCompileLeavesEveryOtherMistakeToBeFoundInTheSameRun) {
  std::vector<uint8_t> before = Harness::readFile(game() + "/Dat/Scr/001.dat");
  writeSource("001.tvs", "# broken\n@mvoe 0 180 ease-out\n");
  std::string evening = readSource("002.tvs");
  evening.replace(evening.find("bg_evening"), 10, "bg_nigth");
  writeSource("002.tvs", evening);
  writeSource("003.tvs", "@bg Dat/Img/bg_morning.bmp fdae\nlater\n\n@title black\n");
  std::vector<std::string> built;
  EXPECT_FALSE(buildGame(game(), built));
  EXPECT_EQ(Harness::readFile(game() + "/Dat/Scr/001.dat"), before);

  const std::string missing = "src/002.tvs:3:8: error: missing background: Dat/Img/bg_nigth.bmp";
  const std::string wrongCommand = "src/001.tvs:2:2: error: unknown command @mvoe";
  const std::string wrongEffect = "src/003.tvs:1:28: error: expected an effect: crossfade, clockwipe or effect=N, found 'fdae'";
  struct Case {
    const char* what;
    bool afterBuild, fromSource;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The build told the compiler's errors: each source that failed is named once.
      {"the build's own check", true, false,
       {"src/001.tvs: error: this build did not replace Dat/Scr/001.dat (see the errors above): the "
        "game plays the script of an earlier build",
        missing, "src/003.tvs: error: this build did not make Dat/Scr/003.dat (see the errors above)"}},
      {"a check of the folder afterwards", false, false,
       {"src/001.tvs: error: changed after its script was built", wrongCommand, missing,
        "src/003.tvs: error: not built yet: Dat/Scr/003.dat is missing; build to make it", wrongEffect}},
      {"a check of the sources", false, true, {wrongCommand, missing, wrongEffect}},
  };
  for (const Case& c : cases) {
    CheckOptions options;
    options.afterBuild = c.afterBuild;
    options.fromSource = c.fromSource;
    CheckReport report = checkGameFolder(game(), options);
    expectFindings(report, c.expected, c.what);
    EXPECT_EQ(report.errors(), static_cast<int>(c.expected.size())) << c.what;
  }
}

// The check reads the source a script was built from: edited since (by the hash its line table
// holds, or by the files' times where the table holds none), the script is an error and the
// source is what is checked, at its own lines.
TEST_F(GameFolderTest, AScriptOlderThanItsSourceIsAnErrorAndTheSourceIsCheckedInItsPlace) {
  const std::string original = readSource("002.tvs");
  std::string evening = original;
  evening.replace(evening.find("bg_evening"), 10, "bg_nigth");
  writeSource("002.tvs", "# two lines\n# more\n" + evening);
  expectFindings(check(false),
                 {"src/002.tvs: error: changed after its script was built",
                  "src/002.tvs:5:8: error: missing background: Dat/Img/bg_nigth.bmp"},
                 "edited, not built");

  // A table without the source's hash, as a table from elsewhere may be.
  std::vector<std::string> report;
  writeSource("002.tvs", original);
  ASSERT_TRUE(buildGame(game(), report));
  const std::string lines = game() + "/Dat/Scr/001.lines";
  std::vector<uint8_t> table = Harness::readFile(lines);
  std::string text(table.begin(), table.end());
  size_t hash = text.find("source-hash ");
  ASSERT_NE(hash, std::string::npos);
  text.erase(hash, text.find('\n', hash) + 1 - hash);
  Harness::writeFile(lines, std::vector<uint8_t>(text.begin(), text.end()));
  const auto built = fs::last_write_time(game() + "/Dat/Scr/001.dat");
  for (bool newer : {false, true}) {
    fs::last_write_time(game() + "/src/001.tvs", built + (newer ? std::chrono::hours(1) : -std::chrono::hours(1)));
    std::vector<std::string> expected;
    if (newer) expected.push_back("src/001.tvs: error: changed after its script was built");
    expectFindings(check(false), expected, newer ? "source newer" : "source older");
  }
}

TEST_F(GameFolderTest, TwoSourcesOfOneScriptAreAnErrorUntilOneIsRenamed) {
  writeSource("001.txt", "another hill\n\n@title white\n");
  std::vector<std::string> built;
  EXPECT_FALSE(buildGame(game(), built));
  const std::string expected = "src/001.txt: error: src/001.tvs also compiles to Dat/Scr/001.dat; rename one of them";
  for (bool fromSource : {false, true}) expectFindings(check(fromSource), {expected}, fromSource ? "from source" : "plain");
  fs::rename(game() + "/src/001.txt", game() + "/src/003.txt");
  built.clear();
  EXPECT_TRUE(buildGame(game(), built));
  expectFindings(check(false), {"Dat/Scr/003.dat: warning: no jump or choice"}, "renamed");
}

// The window holds 52 half-width columns, a full-width character taking 2; the warning points at
// the source column of the first character that does not fit, escapes and all.
TEST_F(GameFolderTest, AWideLineIsToldAtTheColumnWhereItLeavesTheWindow) {
  auto fullWidth = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "あ";
    return s;
  };
  const std::string a52(52, 'a');
  struct Case {
    const char* what;
    std::string line;      // line 3 of the first scene, a message
    std::string expected;  // empty: no finding
  };
  const Case cases[] = {
      {"52 half-width fit", a52, ""},
      {"26 full-width fit", fullWidth(26), ""},
      {"ASCII", a52 + "b", "src/000.tvs:3:53: warning: line 1 of the message is 53 half-width columns wide"},
      {"full-width", fullWidth(27), "src/000.tvs:3:27: warning: line 1 of the message is 54 half-width columns wide"},
      {"a full-width character across the edge", std::string(51, 'a') + "あ",
       "src/000.tvs:3:52: warning: line 1 of the message is 53 half-width"},
      {"after an escape", "\\\"" + a52, "src/000.tvs:3:54: warning: line 1 of the message is 53"},
      {"indented", "    " + a52 + "bc", "src/000.tvs:3:57: warning: line 1 of the message is 54"},
      {"after a line break written as \\n", "short\\n" + a52 + "b",
       "src/000.tvs:3:60: warning: line 2 of the message is 53"},
      {"on the message's second line", "first\n" + a52 + "b", "src/000.tvs:4:53: warning: line 2 of the message is 53"},
  };
  for (const Case& c : cases) {
    writeFirstScene(c.line);
    std::vector<std::string> built;
    ASSERT_TRUE(buildGame(game(), built)) << c.what;
    // From the source, and through the built script's line table.
    for (bool fromSource : {true, false}) {
      std::vector<std::string> expected;
      if (!c.expected.empty()) expected.push_back(c.expected);
      expectFindings(check(fromSource), expected, c.what);
    }
  }
}

// The maker runs the tool in the game folder itself: build and check need no folder, and fail
// while a source does not compile, telling what else is wrong as well.
TEST_F(GameFolderTest, BuildAndCheckRunInTheWorkingFolderAndFailWhileASourceDoesNotCompile) {
  using testing::runTool;
  testing::ToolOutcome r = runTool("build", game());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("game: 3 scripts, 10 messages: 0 errors, 0 warnings"), std::string::npos) << r.output;
  writeSource("001.tvs", "# broken\n@mvoe 0 180 ease-out\n");
  const std::string fine = readSource("002.tvs");
  std::string evening = fine;
  evening.replace(evening.find("bg_evening"), 10, "bg_nigth");
  writeSource("002.tvs", evening);
  for (const char* command : {"build", "check", "check --source"}) {
    r = runTool(command, game());
    EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
    EXPECT_NE(r.output.find("src/002.tvs:3:8: error: missing background"), std::string::npos) << command << "\n" << r.output;
    EXPECT_NE(r.output.find("src/001.tvs:2:2: error: unknown command @mvoe"), std::string::npos) << command << "\n" << r.output;
  }
  // Fixed, the folder builds and checks clean again.
  writeSource("001.tvs", "# fixed\n@move 0 180 ease-out\nthe view\n\n@title white\n");
  writeSource("002.tvs", fine);
  for (const char* command : {"build", "check"}) {
    r = runTool(command, game());
    EXPECT_EQ(r.status, 0) << command << "\n" << r.output;
  }
}

// The words of the interface pictures and the first story follow --lang, or else the maker's
// locale as the runtime reads it; without either they are the Japanese ones.
TEST_F(GameFolderTest, NewSpeaksEnglishWithLangEnOrAnEnglishLocale) {
  const std::string plain = "LANGUAGE= LC_ALL= LC_MESSAGES= ";
  struct Case {
    const char* what;
    std::string arguments, environment;
    bool english;
  };
  const Case cases[] = {
      {"--lang en", "--lang en", plain + "LANG=ja_JP.UTF-8", true},
      {"an English LANG", "", plain + "LANG=en_GB.UTF-8", true},
      {"LANGUAGE before LANG", "", "LANGUAGE=fr:en LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8", true},
      {"LC_ALL before LANG", "", "LANGUAGE= LC_ALL=C.UTF-8 LC_MESSAGES= LANG=en_US.UTF-8", false},
      {"--lang ja over an English locale", "--lang ja", plain + "LANG=en_US.UTF-8", false},
  };
  const std::vector<uint8_t> japaneseStart = Harness::readFile(game() + "/Dat/Img/TextStart.bmp");
  for (const Case& c : cases) {
    const std::string made = folder_.path() + "/made";
    fs::remove_all(made);
    testing::ToolOutcome r = testing::runTool("new made --title Snow " + c.arguments, folder_.path(), c.environment);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find("made: 3 scripts, 10 messages: 0 errors, 0 warnings"), std::string::npos) << c.what << "\n" << r.output;
    std::vector<uint8_t> story = Harness::readFile(made + "/src/000.tvs");
    const bool englishStory = std::string(story.begin(), story.end()).find("Guide: \"") != std::string::npos;
    EXPECT_EQ(englishStory, c.english) << c.what;
    EXPECT_EQ(Harness::readFile(made + "/Dat/Img/TextStart.bmp") != japaneseStart, c.english) << c.what;
  }
}

// Each source is the first scene with one mistake in it; exactly one finding, at its place.
TEST_F(GameFolderTest, MistakesInTheSourcesAreReportedAtTheirLineAndColumn) {
  struct Case {
    const char* what;
    std::string middle;  // from line 3 of src/000.tvs
    std::string expected;
    bool closesWithChoice = true;
  };
  auto fullWidth = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "あ";
    return s;
  };
  const Case cases[] = {
      {"typo in a command", "@shwo 0 Dat/Img/guide.bmp 320\n",
       "src/000.tvs:3:2: error: unknown command @shwo; expected one of bg, scene,"},
      {"missing image", "hello\n\n@bg Dat/Img/bg_night.bmp crossfade\n",
       "src/000.tvs:5:5: error: missing background: Dat/Img/bg_night.bmp (the game shows "
       "Dat/Img/Error.bmp in its place)"},
      {"case differs", "@bg dat/img/BG_Evening.bmp\n",
       "src/000.tvs:3:5: warning: 'dat/img/BG_Evening.bmp' differs in case from the file "
       "Dat/Img/bg_evening.bmp"},
      {"choice without end", "@choice\n  \"go\" Dat/Scr/001.dat\n",
       "src/000.tvs:3:1: error: the choice is not closed; expected '@end' before the end of the file", false},
      {"not UTF-8", "hello\ncaf\xE9 au lait\n",
       "src/000.tvs:4:4: error: not UTF-8 (byte 0xE9 at column 4); save the file as UTF-8"},
      {"too long a line", fullWidth(32) + "\n",
       "src/000.tvs:3:32: error: this line of the message is longer than 63 bytes"},
      {"too wide a line", "hello\n" + fullWidth(27) + "\n",
       "src/000.tvs:4:27: warning: line 2 of the message is 54 half-width columns wide"},
      {"missing script",
       "@choice\n  \"hill\" Dat/Scr/001.dat\n  \"evening\" Dat/Scr/002.dat\n  \"night\" Dat/Scr/009.dat\n@end\n",
       "src/000.tvs:6:11: error: missing script: Dat/Scr/009.dat", false},
      {"no Shift-JIS form", "snow \xE2\x9D\x84 falls\n",
       "src/000.tvs:3:6: error: the character '\xE2\x9D\x84' (U+2744) has no Shift-JIS form"},
  };
  for (const Case& c : cases) {
    std::string text = "# the first scene\n@scene Dat/Img/bg_morning.bmp clear\n" + c.middle;
    if (c.closesWithChoice)
      text += "\nthe end\n\n@choice\n  \"hill\" Dat/Scr/001.dat\n  \"evening\" Dat/Scr/002.dat\n@end\n";
    writeSource("000.tvs", text);
    CheckReport report = check(true);
    ASSERT_EQ(report.findings.size(), 1u) << c.what << "\n" << dump(report);
    std::string line = formatFinding(report.findings[0]);
    EXPECT_EQ(line.substr(0, c.expected.size()), c.expected) << c.what;
    // What compiles is placed at the same source line through the built script's line table.
    std::vector<std::string> built;
    if (buildGame(game(), built) && c.closesWithChoice) {
      CheckReport compiled = check(false);
      bool same = false;
      for (const Finding& f : compiled.findings) same = same || formatFinding(f) == line;
      EXPECT_TRUE(same || report.findings[0].text.find("differs in case") != std::string::npos)
          << c.what << ": " << line << "\n" << dump(compiled);
    }
  }
}

// A path the game would not read, because it leads out of the game folder, is an error where
// the source names it; one that climbs and comes back down inside is fine.
TEST_F(GameFolderTest, PathsOutOfTheGameFolderAreErrorsAtTheirSourceLine) {
  const std::string outside = folder_.path() + "/outside";
  fs::copy_file(game() + "/Dat/Img/guide.bmp", outside + ".bmp");
  testing::makeLink(outside + ".bmp", game() + "/Dat/Img/linked.bmp");
  struct Case {
    const char* what;
    std::string command;  // line 3
    std::string expected;  // empty: no finding
  };
  const Case cases[] = {
      {"climbing and coming back", "@show 0 Dat/Scr/../Img/guide.bmp 320", ""},
      {"climbing out", "@show 0 Dat\\..\\..\\outside.bmp 320",
       "src/000.tvs:3:9: error: 'Dat\\..\\..\\outside.bmp' climbs out of the game folder with "
       "'..'; the game reads no file outside it and takes this character picture as missing (the "
       "game shows Dat/Img/Error.bmp in its place)"},
      {"an absolute path", "@show 0 " + outside + ".bmp 320",
       "src/000.tvs:3:9: error: '" + outside + ".bmp' is absolute: it names a file outside the "
       "game folder; the game reads no file outside it and takes this character picture as missing"},
      {"a link out", "@show 0 dat/img/LINKED.bmp 320",
       "src/000.tvs:3:9: error: 'dat/img/LINKED.bmp' leads through a link to a file outside the "
       "game folder; the game reads no file outside it and takes this character picture as missing"},
  };
  for (const Case& c : cases) {
    writeSource("000.tvs", "# paths\n@scene Dat/Img/bg_morning.bmp clear\n" + c.command +
                               "\nhello\n\n@choice\n  \"hill\" Dat/Scr/001.dat\n  \"evening\" "
                               "Dat/Scr/002.dat\n@end\n");
    for (bool fromSource : {true, false}) {
      std::vector<std::string> built;
      if (!fromSource) {
        ASSERT_TRUE(buildGame(game(), built)) << c.what;  // then at the line through its table
      }
      CheckReport report = check(fromSource);
      if (c.expected.empty()) {
        EXPECT_EQ(report.findings.size(), 0u) << c.what << "\n" << dump(report);
        continue;
      }
      ASSERT_EQ(report.findings.size(), 1u) << c.what << "\n" << dump(report);
      const std::string line = formatFinding(report.findings[0]);
      EXPECT_EQ(line.substr(0, c.expected.size()), c.expected) << c.what;
    }
  }
}

TEST_F(GameFolderTest, MusicMoviesAndSoundsThatWouldNotPlayAreCaughtWhereTheyAreNamed) {
  if (!testing::commandOnPath("ffmpeg"))
    GTEST_SKIP() << "no ffmpeg on this machine to make the movie with";
  fs::create_directories(game() + "/Bgm");
  fs::create_directories(game() + "/Mov");
  const std::vector<float> tone = testing::sineWave(22050, 1, 22050, 440, 0.5);
  std::vector<uint8_t> movie = testing::mpegMovie();
  ASSERT_FALSE(movie.empty()) << "ffmpeg made no movie";
  struct Case {
    const char* what;
    std::string command;  // line 3
    std::string file;
    std::vector<uint8_t> bytes;
    std::string expected;  // empty: no finding
  };
  const std::vector<uint8_t> midiHeaderOnly = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0};
  std::vector<uint8_t> noData = testing::riffFile("WAVE", {{"fmt ", testing::pcmFormat(1, 22050, 16)}});
  std::vector<uint8_t> unknownCodec = testing::riffFile(
      "WAVE", {{"fmt ", {0x34, 0x12, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0}},
               {"data", {0, 0, 0, 0}}});
  std::vector<uint8_t> noise(300);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
  const Case cases[] = {
      {"MIDI music", "@music Bgm/theme.mid", "Bgm/theme.mid", testing::midiFile({{0, 480, 60, 100}}, 960), ""},
      {"WAV music", "@music Bgm/theme.wav", "Bgm/theme.wav", testing::pcm16Wave(tone, 1, 22050), ""},
      {"Ogg music", "@music Bgm/theme.ogg", "Bgm/theme.ogg",
       testing::encodeSound(tone, 1, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS), ""},
      {"MP3 music", "@music Bgm/theme.mp3", "Bgm/theme.mp3",
       testing::encodeSound(tone, 1, 22050, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III), ""},
      {"a movie", "@movie Mov/op.mpg full", "Mov/op.mpg", movie, ""},
      {"MIDI without a track", "@music Bgm/theme.mid", "Bgm/theme.mid", midiHeaderOnly,
       "src/000.tvs:3:8: error: Bgm/theme.mid: a MIDI file without a track the player can read"},
      {"noise as Ogg", "@music Bgm/theme.ogg", "Bgm/theme.ogg", noise,
       "src/000.tvs:3:8: error: Bgm/theme.ogg: the music player cannot decode it"},
      {"WAV music without samples", "@music Bgm/theme.wav", "Bgm/theme.wav", noData,
       "src/000.tvs:3:8: error: Bgm/theme.wav: the music player cannot decode it"},
      {"empty music", "@music Bgm/theme.mid", "Bgm/theme.mid", {},
       "src/000.tvs:3:8: error: Bgm/theme.mid: the music cannot be read, or is empty"},
      {"noise as a movie", "@movie Mov/op.mpg skippable", "Mov/op.mpg", noise,
       "src/000.tvs:3:8: error: Mov/op.mpg: the movie player cannot play it ("},
      {"empty movie", "@movie Mov/op.mpg full", "Mov/op.mpg", {},
       "src/000.tvs:3:8: error: Mov/op.mpg: the movie player cannot play it ("},
      {"music as a movie", "@movie Mov/op.mpg full", "Mov/op.mpg", testing::pcm16Wave(tone, 1, 22050),
       "src/000.tvs:3:8: warning: Mov/op.mpg: the movie has no picture"},
      {"sound of an unknown codec", "@se Dat/Sud/bell.wav", "Dat/Sud/bell.wav", unknownCodec,
       "src/000.tvs:3:5: error: Dat/Sud/bell.wav: the game cannot decode this sound (format tag 0x1234, "
       "1 channel, 22050 Hz)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(game() + "/Bgm");
    fs::remove_all(game() + "/Mov");
    fs::create_directories(game() + "/Bgm");
    fs::create_directories(game() + "/Mov");
    Harness::writeFile(game() + "/" + c.file, c.bytes);
    writeSource("000.tvs", "# media\n@scene Dat/Img/bg_morning.bmp clear\n" + c.command +
                               "\nhello\n\n@choice\n  \"hill\" Dat/Scr/001.dat\n  \"evening\" Dat/Scr/002.dat\n@end\n");
    CheckReport report = check(true);
    if (c.expected.empty()) {
      EXPECT_EQ(report.findings.size(), 0u) << c.what << "\n" << dump(report);
      continue;
    }
    ASSERT_EQ(report.findings.size(), 1u) << c.what << "\n" << dump(report);
    std::string line = formatFinding(report.findings[0]);
    EXPECT_EQ(line.substr(0, c.expected.size()), c.expected) << c.what << "\n" << line;
  }
}

}  // namespace
}  // namespace tavrin
