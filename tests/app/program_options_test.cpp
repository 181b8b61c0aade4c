// The command line: good and bad values, --help and --version, and what the program does with a
// folder that holds no game.
#include "app/program_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/main_loop.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "platform/headless/headless_platform.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "support/harness.h"

namespace tavrin {
namespace {

// Feeds argument lists to parseCommandLine and checks the exit code, the options and both output
// streams. A case without an exit code is a run, whose options must equal a default struct changed
// by the case's expect function. Code 2 is a usage mistake, whose error text must contain
// errorNames; code 0 is a request for help or the version. Separate tests check what those two
// requests print and how runProgram turns away a folder without a game.
struct OptionCase {
  std::vector<const char*> args;
  std::optional<int> exit;
  // For a run: the fields that differ from the defaults, set on a default struct.
  void (*expect)(ProgramOptions&) = nullptr;
  const char* errorNames = "";  // what the error line names
};

// googletest finds this by its name and argument type and uses it to show the parameter when a
// case fails; otherwise it would print the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) {
  for (const char* a : c.args) *os << a << ' ';
}

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, ReadsTheOptionsOrEndsWithTheRightCode) {
  const OptionCase& c = GetParam();
  // The parser gets argv as main does, with the program name at index 0, so the case's own
  // arguments start at 1.
  std::vector<const char*> argv = {"tavrin"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  ProgramOptions options;
  std::ostringstream out, err;
  std::optional<int> exit =
      parseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
  EXPECT_EQ(exit, c.exit);
  if (!c.exit) {
    // Every field is compared, not just the one the case sets, so an option that disturbs another
    // field fails too: after --scale 8 the filter must still have its default.
    ProgramOptions expected;
    if (c.expect) c.expect(expected);
    EXPECT_EQ(options.gameFolder, expected.gameFolder);
    EXPECT_EQ(options.saveFolder, expected.saveFolder);
    EXPECT_EQ(options.fullScreen, expected.fullScreen);
    EXPECT_EQ(options.scale, expected.scale);
    EXPECT_EQ(options.filter, expected.filter);
    EXPECT_EQ(options.verbosity, expected.verbosity);
    EXPECT_EQ(options.logFile, expected.logFile);
    EXPECT_EQ(options.language, expected.language);
    EXPECT_EQ(options.continueGame, expected.continueGame);
    EXPECT_EQ(options.textOut, expected.textOut);
    EXPECT_EQ(options.startScript, expected.startScript);
    EXPECT_EQ(options.startMessage, expected.startMessage);
    EXPECT_EQ(options.startAt, expected.startAt);
    EXPECT_EQ(options.watch, expected.watch);
    // A successful parse is silent on both streams. Cases with exit code 0 reach neither branch;
    // their output is checked in HelpAndVersionGoToStandardOutput.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
  } else if (*c.exit == 2) {
    // One line naming the mistake, one line of hint; nothing on standard output.
    std::string e = err.str();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(e.rfind("tavrin: ", 0), 0u) << e;
    EXPECT_NE(e.find(c.errorNames), std::string::npos) << e;
    EXPECT_NE(e.find("\nTry 'tavrin --help' for more information.\n"), std::string::npos) << e;
    // Exactly two line ends mean one line for the mistake and one for the hint, with no further
    // complaint after the first.
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 2) << e;
    EXPECT_EQ(out.str(), "");
  }
}

// The cases run from accepted lines through help and version to mistakes. Limits are tested on
// both sides: scales 1 and 8 pass while 0 and 9 fail. In "-h --bogus" the help request wins over
// the bad option after it. Of two options that exclude each other neither wins; the line is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        OptionCase{{}, std::nullopt},
        OptionCase{
            {"/games/one"}, std::nullopt, [](ProgramOptions& o) { o.gameFolder = "/games/one"; }},
        OptionCase{{"--save-dir", "s", "game"},
                   std::nullopt,
                   [](ProgramOptions& o) {
                     // The word after --save-dir is its value, so only the next word is left to be
                     // the game folder.
                     o.saveFolder = "s";
                     o.gameFolder = "game";
                   }},
        OptionCase{{"--save-dir=s"}, std::nullopt, [](ProgramOptions& o) { o.saveFolder = "s"; }},
        OptionCase{{"--fullscreen"}, std::nullopt, [](ProgramOptions& o) { o.fullScreen = true; }},
        OptionCase{{"--window"}, std::nullopt, [](ProgramOptions& o) { o.fullScreen = false; }},
        OptionCase{{"--scale", "1"}, std::nullopt, [](ProgramOptions& o) { o.scale = 1; }},
        OptionCase{{"--scale", "8"}, std::nullopt, [](ProgramOptions& o) { o.scale = 8; }},
        OptionCase{
            {"--filter", "nearest"}, std::nullopt, [](ProgramOptions& o) { o.filter = "nearest"; }},
        OptionCase{
            {"--filter", "linear"}, std::nullopt, [](ProgramOptions& o) { o.filter = "linear"; }},
        OptionCase{{"-v"}, std::nullopt, [](ProgramOptions& o) { o.verbosity = 1; }},
        OptionCase{{"-vv", "--verbose"}, std::nullopt, [](ProgramOptions& o) { o.verbosity = 3; }},
        OptionCase{
            {"--log", "run.log"}, std::nullopt, [](ProgramOptions& o) { o.logFile = "run.log"; }},
        OptionCase{{"--lang", "en"}, std::nullopt, [](ProgramOptions& o) { o.language = "en"; }},
        OptionCase{{"--lang", "ja_JP.UTF-8"},
                   std::nullopt,
                   [](ProgramOptions& o) { o.language = "ja_JP.UTF-8"; }},
        OptionCase{{"--continue"}, std::nullopt, [](ProgramOptions& o) { o.continueGame = true; }},
        OptionCase{{"--text-out", "clipboard"},
                   std::nullopt,
                   [](ProgramOptions& o) { o.textOut = "clipboard"; }},
        OptionCase{{"--text-out", "/tmp/lines", "game"},
                   std::nullopt,
                   [](ProgramOptions& o) {
                     // A text-out value other than "clipboard" is kept as given, and the folder
                     // after it is still recognised.
                     o.textOut = "/tmp/lines";
                     o.gameFolder = "game";
                   }},
        OptionCase{{"--", "-odd-name"},
                   std::nullopt,
                   [](ProgramOptions& o) { o.gameFolder = "-odd-name"; }},
        OptionCase{{"--script", "7"}, std::nullopt, [](ProgramOptions& o) { o.startScript = 7; }},
        OptionCase{{"--script", "0", "--message", "12"},
                   std::nullopt,
                   [](ProgramOptions& o) {
                     // Script 0 is a real choice and must count as given, or --message would be
                     // refused for want of --script.
                     o.startScript = 0;
                     o.startMessage = 12;
                   }},
        OptionCase{{"--at", "src/001.tvs:12", "--watch", "game"},
                   std::nullopt,
                   [](ProgramOptions& o) {
                     // The file and line stay together as one text. The parser checks only the
                     // form, so the file need not exist; a path may hold a colon itself, as in
                     // a:b.tvs:3, because the line number follows the last one.
                     o.startAt = "src/001.tvs:12";
                     o.watch = true;
                     o.gameFolder = "game";
                   }},
        OptionCase{
            {"--at=a:b.tvs:3"}, std::nullopt, [](ProgramOptions& o) { o.startAt = "a:b.tvs:3"; }},
        OptionCase{{"--watch"}, std::nullopt, [](ProgramOptions& o) { o.watch = true; }},
        OptionCase{{"--help"}, 0}, OptionCase{{"-h", "--bogus"}, 0}, OptionCase{{"--version"}, 0},
        OptionCase{{"--bogus"}, 2, nullptr, "--bogus"}, OptionCase{{"-x"}, 2, nullptr, "-x"},
        OptionCase{{"one", "two"}, 2, nullptr, "two"},
        OptionCase{{"--scale", "0"}, 2, nullptr, "--scale"},
        OptionCase{{"--scale", "9"}, 2, nullptr, "--scale"},
        OptionCase{{"--scale", "two"}, 2, nullptr, "--scale"},
        OptionCase{{"--scale"}, 2, nullptr, "--scale"},
        OptionCase{{"--filter", "blur"}, 2, nullptr, "--filter"},
        OptionCase{{"--lang", "fr"}, 2, nullptr, "--lang"},
        OptionCase{{"--fullscreen", "--window"}, 2, nullptr, "--fullscreen excludes --window"},
        OptionCase{{"--save-dir"}, 2, nullptr, "--save-dir"},
        OptionCase{{"--log"}, 2, nullptr, "--log"},
        OptionCase{{"--text-out"}, 2, nullptr, "--text-out"},
        OptionCase{{"--script", "1000"}, 2, nullptr, "--script"},
        OptionCase{{"--script", "-1"}, 2, nullptr, "--script"},
        OptionCase{{"--script"}, 2, nullptr, "--script"},
        OptionCase{{"--message", "2"}, 2, nullptr, "--message requires --script"},
        OptionCase{{"--script", "1", "--message", "-1"}, 2, nullptr, "--message"},
        OptionCase{{"--at", "src/001.tvs"}, 2, nullptr, "--at"},
        OptionCase{{"--at", "src/001.tvs:0"}, 2, nullptr, "--at"},
        OptionCase{{"--at", "src/001.tvs:1x"}, 2, nullptr, "--at"},
        OptionCase{{"--at", ":3"}, 2, nullptr, "--at"},
        OptionCase{{"--at", "a.tvs:3", "--script", "1"}, 2, nullptr, "excludes"},
        OptionCase{{"--at", "a.tvs:3", "--message", "1"}, 2, nullptr, "--message requires"},
        OptionCase{{"--continue", "--script", "1"}, 2, nullptr, "excludes"},
        OptionCase{{"--at", "a.tvs:3", "--continue"}, 2, nullptr, "excludes"}),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores in these names, and they must be
      // unique within the suite.
      std::string name = "args";
      for (const char* a : info.param.args) name += std::string("_") + a;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      // The index keeps names apart once the punctuation is gone: "--scale 1" and "--scale=1"
      // would both become args___scale_1.
      return name + "_" + std::to_string(info.index);
    });

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const char* flag : {"--help", "--version"}) {
    const char* argv[] = {"tavrin", flag};
    ProgramOptions options;
    std::ostringstream out, err;
    // Help and version were asked for, so they are results and not errors: code 0, with standard
    // error empty.
    EXPECT_EQ(parseCommandLine(2, argv, options, out, err), 0);
    EXPECT_EQ(err.str(), "");
    if (std::string(flag) == "--help") {
      EXPECT_NE(out.str().find("Usage: tavrin [OPTIONS] [GAME_FOLDER]"), std::string::npos);
      // An option added to the parser has to be added here as well, or nothing notices when the
      // help text leaves it out.
      for (const char* o :
           {"--save-dir", "--fullscreen", "--window", "--scale", "--filter", "--verbose", "--log",
            "--lang", "--version", "--script", "--message", "--at", "--watch"})
        EXPECT_NE(out.str().find(o), std::string::npos) << o;
    } else {
      std::string version = out.str();
      // The version itself is left open, so a new release does not break the test; only the
      // "tavrin " prefix and the single line are fixed.
      EXPECT_EQ(version.rfind("tavrin ", 0), 0u);
      EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 1);
    }
  }
}

TEST(Program, AFolderWithoutAGameIsRefusedBeforeTheSystemFile) {
  testing::TempFolder elsewhere;
  testing::TempFolder notAGame;
  ::mkdir("Sav", 0755);
  HeadlessPlatform platform;
  platform.defaultAnswer = DialogAnswer::NotShown;  // no display at all: the same end
  ProgramOptions options;
  options.gameFolder = notAGame.path();
  options.language = "ja";
  ::testing::internal::CaptureStderr();
  GameSession session;
  EXPECT_EQ(runProgram(platform, gameHooks(session), options), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no game found in " + notAGame.path()), std::string::npos) << err;
  ASSERT_EQ(platform.dialogs.size(), 1u);  // not the first-start box: the system file is not read
  std::string expected =
      utf8ToSjis(notAGame.path() + " にゲームが見つかりません（Dat/Scr/000.dat がありません）。");
  EXPECT_EQ(platform.dialogs[0].text, expected);
  EXPECT_EQ(platform.dialogs[0].caption, text::kProductTitle);
  EXPECT_EQ(platform.dialogs[0].icon, DialogIcon::Stop);
  EXPECT_FALSE(platform.hasMainWindow());
  EXPECT_FALSE(testing::Harness::fileExists("Sav/System.sav"));
}

}  // namespace
}  // namespace tavrin
