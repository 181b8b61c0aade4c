// Where --script, --message and --at start a game: the script's messages, and a source line
// through the line table beside its script, with every way that can be wrong.
#include "app/start_point.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/main_loop.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "platform/headless/headless_platform.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

// Builds a small game folder, optionally damages it, and asks findStartPoint which script and
// message the options lead to. The options pass through parseCommandLine first, so the table is
// written as a user would type it. A case expects either a script with a message number or one
// exact error text. The source below is shared by the tests that use --at, and its line numbers
// are part of their expectations, so an added or removed line shifts them. The last test checks
// through runProgram how such an error ends the program.
constexpr const char* kSource =
    "# the opening\n"           // 1
    "@bg Dat/Img/a.bmp\n"       // 2
    "one\n"                     // 3
    "\n"                        // 4
    "two\n"                     // 5
    "two, its second line\n"    // 6
    "\n"                        // 7
    "@nop\n"                    // 8
    "# before three\n"          // 9
    "three\n"                   // 10
    "\n"                        // 11
    "@jump Dat/Scr/002.dat\n";  // 12

// A null script selects the error branch, where message is not looked at. Cases that succeed leave
// out error, which is then null and is not read.
struct StartCase {
  const char* what;
  std::vector<std::string> args;  // the options, as on the command line
  std::function<void()> change;   // what is done to the folder after it was built
  const char* script;             // null: an error naming `error`
  int message;
  const char* error;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class StartPoints : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartPoints, LeadToTheMessageOrSayWhyNot) {
  const StartCase& c = GetParam();
  testing::TempFolder shell;  // where the program is started, beside the game folder
  // Created after shell, so it is the current folder, and the relative paths below land in it.
  testing::TempFolder game;
  testing::buildScript("src/001.tvs", "Dat/Scr/001.dat", kSource);
  testing::writeScript("Dat/Scr/000.dat", "first\n");
  // A source that exists but was never built, so the search gets past "there is no" and fails on
  // the missing line table.
  Harness::writeFile("src/lost.tvs", {'a', '\n'});
  // Runs after the build, so a case can make script, table and source disagree. Cases written with
  // {} hold an empty function, which tests as false.
  if (c.change) c.change();

  std::vector<const char*> argv = {"tavrin"};
  // Only pointers are stored; they stay valid because the strings belong to the test parameter,
  // which outlives the call.
  for (const std::string& a : c.args) argv.push_back(a.c_str());
  ProgramOptions options;
  std::ostringstream out, err;
  // Every case must parse, even those that fail later: a refusal here would mean the wrong layer
  // was being tested.
  ASSERT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err),
            std::nullopt)
      << err.str();
  StartPoint point;
  std::string error;
  bool found = findStartPoint(options, shell.path(), point, error);
  if (c.script) {
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(point.script, c.script);
    EXPECT_EQ(point.message, c.message);
  } else {
    EXPECT_FALSE(found);
    // The whole text is compared, since it tells the user what to do next, such as building again.
    EXPECT_EQ(error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPoints,
    ::testing::Values(
        StartCase{"a script and a message",
                  {"--script", "1", "--message", "2"},
                  {},
                  "Dat/Scr/001.dat",
                  2},
        StartCase{"message 0 by default", {"--script", "0"}, {}, "Dat/Scr/000.dat", 0},
        StartCase{"a message past the last",
                  {"--script", "1", "--message", "3"},
                  {},
                  nullptr,
                  0,
                  "Dat/Scr/001.dat has messages 0 to 2; there is no message 3"},
        StartCase{"a script that is not there",
                  {"--script", "5"},
                  {},
                  nullptr,
                  0,
                  "there is no Dat/Scr/005.dat in the game folder"},
        StartCase{"a script cut short",
                  {"--script", "1"},
                  [] {
                    Harness::writeFile("Dat/Scr/001.dat", {9, 0, 0, 0, 1, 0, 0, 0, 'a'});
                  },
                  nullptr,
                  0,
                  "Dat/Scr/001.dat is not a whole script file"},
        StartCase{"a script without a message",
                  {"--script", "1"},
                  [] { testing::writeScript("Dat/Scr/001.dat", "@nop\n"); },
                  nullptr,
                  0,
                  "Dat/Scr/001.dat has no message"},
        StartCase{
            "the first line of a message", {"--at", "src/001.tvs:3"}, {}, "Dat/Scr/001.dat", 0},
        StartCase{
            "the second line of a message", {"--at", "src/001.tvs:6"}, {}, "Dat/Scr/001.dat", 1},
        StartCase{"an empty line goes to the next message",
                  {"--at", "src/001.tvs:4"},
                  {},
                  "Dat/Scr/001.dat",
                  1},
        StartCase{"a comment before the first command goes to its message",
                  {"--at", "src/001.tvs:1"},
                  {},
                  "Dat/Scr/001.dat",
                  0},
        StartCase{"a command goes to the message after it",
                  {"--at", "src/001.tvs:8"},
                  {},
                  "Dat/Scr/001.dat",
                  2},
        StartCase{"a comment goes to the message after it",
                  {"--at", "src/001.tvs:9"},
                  {},
                  "Dat/Scr/001.dat",
                  2},
        StartCase{"a path that is not the shortest",
                  {"--at", "./src/../src/001.tvs:10"},
                  {},
                  "Dat/Scr/001.dat",
                  2},
        StartCase{"a command after the last message",
                  {"--at", "src/001.tvs:12"},
                  {},
                  nullptr,
                  0,
                  "no message of Dat/Scr/001.dat is written at line 12 of src/001.tvs or after it"},
        StartCase{"a line past the end",
                  {"--at", "src/001.tvs:40"},
                  {},
                  nullptr,
                  0,
                  "no message of Dat/Scr/001.dat is written at line 40 of src/001.tvs or after it"},
        StartCase{"no such file",
                  {"--at", "src/nothere.tvs:3"},
                  {},
                  nullptr,
                  0,
                  "there is no src/nothere.tvs here or in the game folder"},
        StartCase{"a source that no table names",
                  {"--at", "src/lost.tvs:1"},
                  {},
                  nullptr,
                  0,
                  "no line table in Dat/Scr was made from src/lost.tvs; build the game "
                  "(tavrin-script build) to make them"},
        StartCase{"a script built apart from its table",
                  {"--at", "src/001.tvs:3"},
                  [] { testing::writeScript("Dat/Scr/001.dat", "other\n"); },
                  nullptr,
                  0,
                  "Dat/Scr/001.lines was not made with Dat/Scr/001.dat as it is now; build the "
                  "game again (tavrin-script build)"},
        StartCase{"a source edited since the build",
                  {"--at", "src/001.tvs:3"},
                  [] {
                    Harness::writeFile("src/001.tvs", {'n', 'e', 'w', '\n'});
                  },
                  nullptr,
                  0,
                  "src/001.tvs was changed since Dat/Scr/001.dat was built from it; build the game "
                  "again (tavrin-script build), so that its lines are the game's"}),
    [](const auto& info) { return testing::testName(info.param.what); });

TEST(StartPoint, TheSourceIsFoundFromWhereTheProgramWasStartedFirst) {
  testing::TempFolder game;
  testing::buildScript("src/001.tvs", "Dat/Scr/001.dat", kSource);
  // The parent of the game folder plays the folder the program was started from, so the source is
  // reached as the game folder's name followed by src/001.tvs.
  const std::string shell = std::filesystem::path(game.path()).parent_path().string();
  const std::string fromShell =
      std::filesystem::path(game.path()).filename().string() + "/src/001.tvs:5";
  ProgramOptions options;
  // Taken from the game folder this path would name a folder inside itself that does not exist, so
  // success proves that the shell's folder was tried.
  options.startAt = fromShell;
  StartPoint point;
  std::string error;
  ASSERT_TRUE(findStartPoint(options, shell, point, error)) << error;
  EXPECT_EQ(point.message, 1);
}

TEST(Program, AStartPointThatDoesNotExistEndsWithTheCommandLinesExitCodeBeforeTheWindow) {
  testing::TempFolder game;
  testing::writeScript("Dat/Scr/000.dat", "first\n");
  HeadlessPlatform platform;
  ProgramOptions options;
  options.startScript = 0;
  options.startMessage = 4;
  ::testing::internal::CaptureStderr();
  GameSession session;
  EXPECT_EQ(runProgram(platform, gameHooks(session), options), kExitCommandLine);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "tavrin: --script 0: Dat/Scr/000.dat has messages 0 to 0; there is no message 4\n");
  EXPECT_FALSE(platform.hasMainWindow());
  EXPECT_TRUE(platform.dialogs.empty());
}

}  // namespace
}  // namespace tavrin
