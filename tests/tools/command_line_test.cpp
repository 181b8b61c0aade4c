// Tests of tavrin-script's command line: help, version, and the exit status of a wrong command
// line, run as a maker runs the program.
#include <gtest/gtest.h>

#include <string>

#include "tool_run.h"

namespace {

using tavrin::testing::runTool;

TEST(CommandLine, HelpAndVersionSucceedAndAWrongCommandLineExitsWithTwo) {
  struct Case {
    const char* arguments;
    int status;
    const char* printed;
  };
  const Case cases[] = {
      {"--help", 0, "Subcommands:"},
      {"check --help", 0, "--source"},
      {"decompile --help", 0, "--offsets"},
      {"new --help", 0, "--title"},
      {"--version", 0, "tavrin-script 1."},
      {"", 2, "A subcommand is required"},
      {"play game", 2, "unknown command 'play'"},
      {"compile only-one.tvs", 2, "OUTPUT is required"},
      {"check a b", 2, "b"},
      // A near miss is named with what it was most likely meant to be.
      {"biuld", 2, "(see --help); did you mean 'build'?"},
      {"chekc", 2, "did you mean 'check'?"},
      {"check --sorce", 2, "'--sorce' is not an option of check; did you mean '--source'?"},
      {"new g --tilte x", 2, "'--tilte' is not an option of new; did you mean '--title'?"},
      {"decompile --ofsets a.dat", 2, "did you mean '--offsets'?"},
      {"--verison", 2, "'--verison' is not an option; did you mean '--version'?"},
      {"new g --lang fr", 2, "fr not in {ja,en}"},
  };
  for (const Case& c : cases) {
    tavrin::testing::ToolOutcome r = runTool(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.arguments << "\n" << r.output;
  }
}

}  // namespace
