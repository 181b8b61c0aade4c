// tavrin-script: makes new games, compiles script text into script files and back, builds and
// checks game folders.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game_distribution.h"
#include "game_metadata.h"
#include "new_game.h"
#include "resources/catalogue.h"
#include "script_checker.h"
#include "script_compiler.h"
#include "script_decompiler.h"
#include "script_language.h"

namespace {

int printReport(const std::vector<std::string>& report, bool ok) {
  for (const std::string& line : report) std::fprintf(stderr, "%s\n", line.c_str());
  return ok ? 0 : 1;
}

int printCheck(const std::string& folder, const tavrin::CheckReport& result) {
  for (const tavrin::Finding& f : result.findings)
    std::printf("%s\n", tavrin::formatFinding(f).c_str());
  // The working folder by its name.
  std::error_code ec;
  std::string name = folder == "." ? std::filesystem::current_path(ec).filename().string() : folder;
  if (name.empty()) name = folder;
  std::printf("%s: %d scripts, %d messages: %d errors, %d warnings\n", name.c_str(), result.scripts,
              result.messages, result.errors(), result.warnings());
  return result.errors() > 0 ? 1 : 0;
}

// For each word of the command line that looks like an option but is none of the command's, the
// option it was most likely meant to be: one line each, for the message of a wrong command line.
std::string optionHints(const CLI::App& app, int argc, char** argv) {
  const CLI::App* command = nullptr;
  std::string hints;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') {
      if (!command)
        for (const CLI::App* sub : app.get_subcommands({}))
          if (sub->check_name(arg)) command = sub;
      continue;
    }
    const std::string name = arg.substr(0, arg.find('='));
    std::vector<std::string> known;
    for (const CLI::App* a : {&app, command}) {
      if (!a) continue;
      for (const CLI::Option* o : a->get_options()) {
        for (const std::string& l : o->get_lnames()) known.push_back("--" + l);
        for (const std::string& s : o->get_snames()) known.push_back("-" + s);
      }
    }
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    std::vector<std::string_view> candidates(known.begin(), known.end());
    std::string nearest = tavrin::nearestName(name, candidates);
    if (!nearest.empty())
      hints += "'" + name + "' is not an option" + (command ? " of " + command->get_name() : "") +
               "; did you mean '" + nearest + "'?\n";
  }
  return hints;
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

  std::string folder = ".", title, source, output, script, format, outFolder, runtime, language;
  bool offsets = false, fromSource = false;

  CLI::App* create = app.add_subcommand("new", "Make a new, playable game folder with a first story in src/.");
  create->add_option("FOLDER", folder, "The folder to make (must not exist, or be empty)")->required();
  create->add_option("--title", title, "The game's name on its title picture (default: the folder's name)");
  create->add_option("--lang", language,
                     "ja or en: the language of the interface pictures' words and of the first story "
                     "(default: en when LANGUAGE, LC_ALL, LC_MESSAGES or LANG starts with en, else ja)")
      ->check(CLI::IsMember({"ja", "en"}));

  CLI::App* build = app.add_subcommand(
      "build", "Compile FOLDER/src/*.tvs (and *.txt) into FOLDER/Dat/Scr/, then check the folder, "
               "also when a source did not compile.");
  build->add_option("FOLDER", folder, "The game folder (default: the working folder)");

  CLI::App* compile = app.add_subcommand("compile", "Compile one source into a script file, with its line table beside it.");
  compile->add_option("SOURCE", source, "Script text, UTF-8")->required();
  compile->add_option("OUTPUT", output, "The script file to write, e.g. Dat/Scr/000.dat")->required();

  CLI::App* decompile = app.add_subcommand("decompile", "Turn a script file back into text that compiles to the same bytes.");
  decompile->add_option("SCRIPT", script, "A script file")->required();
  decompile->add_option("OUTPUT", output, "The text file to write (default: standard output)");
  decompile->add_flag("--offsets", offsets, "Put each record's body offset (and message number) in a comment above it");

  CLI::App* check = app.add_subcommand(
      "check", "Check a game folder: scripts, the files they name, the fixed files, and that every "
               "source is built.");
  check->add_option("FOLDER", folder, "The game folder (default: the working folder)");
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
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) {
      known = known || sub->check_name(argv[1]);
      names.push_back(sub->get_name());
    }
    if (!known) {
      std::string list;
      for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
      std::vector<std::string_view> candidates(names.begin(), names.end());
      std::string nearest = tavrin::nearestName(argv[1], candidates);
      std::fprintf(stderr, "tavrin-script: unknown command '%s'; expected %s (see --help)%s\n", argv[1],
                   list.c_str(), nearest.empty() ? "" : ("; did you mean '" + nearest + "'?").c_str());
      return 2;
    }
  }
  app.failure_message([&app, argc, argv](const CLI::App*, const CLI::Error& e) {
    return std::string(e.what()) + "\n" + optionHints(app, argc, argv) +
           "Run with --help for more information.\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  std::vector<std::string> report;
  if (*create) {
    bool ok = tavrin::createGame(folder, title, report, tavrin::chooseLanguage(language));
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
    // With nothing to build, there is nothing of the maker's to check either.
    if (tavrin::gameSources(folder).empty()) return 1;
    tavrin::CheckOptions options;
    options.afterBuild = true;
    int status = printCheck(folder, tavrin::checkGameFolder(folder, options));
    return ok ? status : 1;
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
