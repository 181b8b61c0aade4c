// Runs tavrin-script as a maker runs it, in a folder and with an environment of the test's choice.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tavrin::testing {

struct ToolOutcome {
  int status = -1;
  std::string output;  // standard output and standard error
};

// `environment` is a list of NAME=VALUE words put before the command; `folder`, when given, is
// the working folder it runs in.
inline ToolOutcome runTool(const std::string& arguments, const std::string& folder = "",
                           const std::string& environment = "") {
  ToolOutcome r;
  std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + "env " + environment +
                        " '" + TAVRIN_SCRIPT_TOOL + "' " + arguments + " 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace tavrin::testing
