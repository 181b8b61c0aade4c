// tavrin-script: compiles script text into script files, decompiles them, and checks game folders.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script_checker.h"
#include "script_compiler.h"
#include "script_decompiler.h"

namespace {

int usage() {
  std::fputs(
      "usage: tavrin-script compile <source> <script.dat>\n"
      "       tavrin-script decompile <script.dat> [<source>]\n"
      "       tavrin-script check <game-folder>\n",
      stderr);
  return 2;
}

int printReport(const std::vector<std::string>& report, bool ok) {
  for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  std::vector<std::string> report;
  if (command == "compile" && argc == 4) {
    bool ok = tavrin::compileScriptFile(argv[2], argv[3], report);
    return printReport(report, ok);
  }
  if (command == "decompile" && (argc == 3 || argc == 4)) {
    bool ok = tavrin::decompileScriptFile(argv[2], argc == 4 ? argv[3] : "", report);
    return printReport(report, ok);
  }
  if (command == "check" && argc == 3) {
    tavrin::CheckReport result = tavrin::checkGameFolder(argv[2]);
    for (const tavrin::Finding& f : result.findings)
      std::printf("%s\n", tavrin::formatFinding(f).c_str());
    std::printf("%s: %d scripts, %d messages: %d errors, %d warnings\n", argv[2], result.scripts,
                result.messages, result.errors(), result.warnings());
    return result.errors() > 0 ? 1 : 0;
  }
  return usage();
}
