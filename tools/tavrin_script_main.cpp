// tavrin-script: makes new games, compiles script text into script files and back, builds and
// checks game folders.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "game_distribution.h"
#include "game_metadata.h"
#include "new_game.h"
#include "script_checker.h"
#include "script_compiler.h"
#include "script_decompiler.h"

namespace {

int printReport(const std::vector<std::string>& report, bool ok) {
  for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
  return ok ? 0 : 1;
}

int printCheck(const std::string& folder, const tavrin::CheckReport& result) {
  for (const tavrin::Finding& f : result.findings)
    std::printf("%s\n", tavrin::formatFinding(f).c_str());
  std::printf("%s: %d scripts, %d messages: %d errors, %d warnings\n", folder.c_str(), result.scripts,
              result.messages, result.errors(), result.warnings());
  return result.errors() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Makes, builds and checks games: compiles script text (UTF-8) into script files, "
               "turns script files back into text, and checks a game folder the way the game "
               "reads it.",
               "tavrin-script");
  app.set_version_flag("--version", "tavrin-script " TAVRIN_VERSION);
  app.require_subcommand(1);
  app.footer("Exit status: 0 success, 1 errors found, 2 a wrong command line.");

  std::string folder, title, source, output, script, format, outFolder, runtime;
  bool offsets = false, fromSource = false;

  CLI::App* create = app.add_subcommand("new", "Make a new, playable game folder with a first story in src/.");
  create->add_option("FOLDER", folder, "The folder to make (must not exist, or be empty)")->required();
  create->add_option("--title", title, "The game's name on its title picture (default: the folder's name)");

  CLI::App* build = app.add_subcommand("build", "Compile FOLDER/src/*.tvs (and *.txt) into FOLDER/Dat/Scr/, then check the folder.");
  build->add_option("FOLDER", folder, "The game folder")->required();

  CLI::App* compile = app.add_subcommand("compile", "Compile one source into a script file, with its line table beside it.");
  compile->add_option("SOURCE", source, "Script text, UTF-8")->required();
  compile->add_option("OUTPUT", output, "The script file to write, e.g. Dat/Scr/000.dat")->required();

  CLI::App* decompile = app.add_subcommand("decompile", "Turn a script file back into text that compiles to the same bytes.");
  decompile->add_option("SCRIPT", script, "A script file")->required();
  decompile->add_option("OUTPUT", output, "The text file to write (default: standard output)");
  decompile->add_flag("--offsets", offsets, "Put each record's body offset (and message number) in a comment above it");

  CLI::App* check = app.add_subcommand("check", "Check a game folder: scripts, the files they name, the fixed files.");
  check->add_option("FOLDER", folder, "The game folder")->required();
  check->add_flag("--source", fromSource,
                  "Check FOLDER/src/* as the folder's scripts, compiled in memory (nothing is written)");

  CLI::App* dist = app.add_subcommand(
      "dist", "Check FOLDER, then make what players install or unpack; its path is the last line.");
  dist->add_option("FOLDER", folder, "The game folder, with its game.ini")->required();
  dist->add_option("--format", format,
                   "deb: a Debian package that plays the game with the package tavrin; tar: an "
                   "archive that brings the runtime; web: a web page")
      ->required()
      ->check(CLI::IsMember({"deb", "tar", "web"}));
  dist->add_option("--out", outFolder, "Where to put it (default: the folder that holds FOLDER)");
  dist->add_option("--runtime", runtime,
                   "The runtime a tar brings (default: the one installed beside tavrin-script)");

  // A word that names no command is told as such, not as a missing one.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const CLI::App* sub : app.get_subcommands({})) known = known || sub->check_name(argv[1]);
    if (!known) {
      std::fprintf(stderr, "tavrin-script: unknown command '%s'; expected new, build, compile, decompile, "
                           "check or dist (see --help)\n", argv[1]);
      return 2;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  std::vector<std::string> report;
  if (*create) {
    bool ok = tavrin::createGame(folder, title, report);
    printReport(report, ok);
    if (!ok) return 1;
    int status = printCheck(folder, tavrin::checkGameFolder(folder));
    if (status == 0)
      std::printf("Made %s. Edit %s/src/*.tvs, run `tavrin-script build %s`, and play it from the folder.\n",
                  folder.c_str(), folder.c_str(), folder.c_str());
    return status;
  }
  if (*build) {
    bool ok = tavrin::buildGame(folder, report);
    printReport(report, ok);
    if (!ok) return 1;
    return printCheck(folder, tavrin::checkGameFolder(folder));
  }
  if (*dist) {
    if (format == "web") {
      std::fprintf(stderr, "tavrin-script: dist --format web is not built yet in this build; deb "
                           "and tar are\n");
      return 1;
    }
    int status = printCheck(folder, tavrin::checkGameFolder(folder));
    tavrin::GameMetadata metadata;
    std::vector<std::string> problems;
    bool known = tavrin::readGameMetadata(folder, metadata, problems);
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (status != 0 || !known) {
      std::fprintf(stderr, "dist: nothing was made: %s\n",
                   status != 0 ? "the check found errors" : "game.ini is not right");
      return 1;
    }
    std::vector<std::string> notes;
    std::string made = tavrin::makeDistribution({folder, format, outFolder, runtime, argv[0]},
                                                metadata, notes, report);
    for (const std::string& note : notes) std::printf("%s\n", note.c_str());
    if (made.empty()) return printReport(report, false);
    std::printf("%s\n", made.c_str());
    return 0;
  }
  if (*compile) return printReport(report, tavrin::compileScriptFile(source, output, report));
  if (*decompile) return printReport(report, tavrin::decompileScriptFile(script, output, offsets, report));
  tavrin::CheckOptions options;
  options.fromSource = fromSource;
  return printCheck(folder, tavrin::checkGameFolder(folder, options));
}
