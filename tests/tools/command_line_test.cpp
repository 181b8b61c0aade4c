// Tests of tavrin-script's command line: help, version, and the exit status of a wrong command
// line, run as a maker runs the program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and standard error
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
  };
  for (const Case& c : cases) {
    Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.arguments << "\n" << r.output;
  }
}

}  // namespace
