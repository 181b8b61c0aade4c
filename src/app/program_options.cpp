// The options of the command line, declared once for parsing, --help and the error lines.
#include "app/program_options.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "resources/catalogue.h"

#ifndef TAVRIN_VERSION
// Lets the file compile when the build passes no version; --version then prints "tavrin unknown".
#define TAVRIN_VERSION "unknown"
#endif

namespace tavrin {
namespace {

// One name for the help, the version line and the error lines, so that they agree.
constexpr char kProgram[] = "tavrin";

constexpr char kDescription[] =
    "Plays the visual novel in GAME_FOLDER (the folder holding Dat/Scr/000.dat; the working\n"
    "directory when none is named).";
constexpr char kFooter[] =
    "Saves go to the game's own Sav/ folder when it is there and writable, else to\n"
    "$XDG_DATA_HOME/tavrin/<game>-<hash>/ (~/.local/share/tavrin/<game>-<hash>/, <hash> a short\n"
    "hash of the game folder's path), or to --save-dir. One copy runs on a save folder at a\n"
    "time: a start on the folder of a running copy ends at once, saying so.\n"
    "F12 writes a screenshot into $XDG_PICTURES_DIR/tavrin/.\n"
    "The game saves itself into auto.sav there at every choice, on the return to the title and\n"
    "on quitting; after a run that ended inside a game the next start offers to resume from it\n"
    "before the title.\n"
    "The program's own texts are Japanese, or English when --lang en is given or LANGUAGE,\n"
    "LC_ALL, LC_MESSAGES or LANG starts with en.\n"
    "\n"
    "--script and --at skip the title and start a new game at that message. The scene there is\n"
    "what the script's commands before the message make of a black background with no\n"
    "characters and no music: pictures, characters, snow, music and the story date are as playing\n"
    "the script from its start would leave them; what earlier scripts would have carried in is\n"
    "not known. A script that is missing, a message it does not have, a FILE that no line table\n"
    "names or that was edited since the last build is an error (exit status 2).\n"
    "With --watch, a changed script or picture of the running scene reloads it at the same\n"
    "message (the last one when the script has fewer now), and the game goes on while its\n"
    "window is not focused.";

}  // namespace

// An empty result means the program should go on; a number is the exit code to end with. Values
// are written straight into options, so an option that is not given keeps the default it came
// with.
std::optional<int> parseCommandLine(int argc, const char* const* argv, ProgramOptions& options,
                                    std::ostream& out, std::ostream& err) {
  CLI::App cli(kDescription, kProgram);
  cli.footer(kFooter);
  cli.set_version_flag("--version", std::string(kProgram) + " " + TAVRIN_VERSION,
                       "Print the name and version and exit");
  cli.set_help_flag("-h,--help", "Print this help and exit");
  // Shapes the error lines only: the reason, then a hint at --help. Help and version texts do not
  // pass through here.
  cli.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string(kProgram) + ": " + e.what() + "\nTry '" + kProgram +
           " --help' for more information.\n";
  });

  cli.add_option("GAME_FOLDER", options.gameFolder, "The game to play");
  cli.add_option("--save-dir", options.saveFolder, "Keep the system file and saved games in DIR")
      ->type_name("DIR");
  // Callbacks rather than plain flags, because the field has three states: true, false, and unset,
  // which keeps the mode of the system file.
  CLI::Option* full = cli.add_flag_callback(
      "--fullscreen", [&] { options.fullScreen = true; }, "Start in full screen for this run");
  CLI::Option* window = cli.add_flag_callback(
      "--window", [&] { options.fullScreen = false; }, "Start in a window for this run");
  // Giving both --fullscreen and --window is an error, so the order on the command line does not
  // decide.
  full->excludes(window);
  window->excludes(full);
  // Both ends of the range are allowed: 1 opens at 640x480 and 8 at 5120x3840.
  cli.add_option("--scale", options.scale, "Open the window at N times 640x480")
      ->type_name("N")
      ->check(CLI::Range(1, 8));
  cli.add_option("--filter", options.filter, "How the picture is scaled (default sharp)")
      ->type_name("nearest|sharp|linear")
      ->check(CLI::IsMember({"nearest", "sharp", "linear"}));
  // The flag is bound to a number, so repeats are counted: -v gives 1 and -vv gives 2.
  cli.add_flag("-v,--verbose", options.verbosity,
               "Log more: info, then debug (the script and message being run)");
  cli.add_option("--log", options.logFile, "Write the log to FILE instead of standard error")
      ->type_name("FILE");
  // A validator accepts by returning an empty string; other text becomes the error. An unknown
  // "fr" is answered with "no texts in fr (ja, en)".
  cli.add_option("--lang", options.language, "The language of the program's own texts")
      ->type_name("ja|en")
      ->check(CLI::Validator(
          [](std::string& v) {
            return isKnownLanguage(v) ? std::string() : "no texts in " + v + " (ja, en)";
          },
          "ja|en"));

  CLI::Option* resume =
      cli.add_flag("--continue", options.continueGame, "Carry on from the autosave at once");
  cli.add_option("--text-out", options.textOut,
                 "Every new message onto the clipboard, or as a line into FILE or a pipe")
      ->type_name("clipboard|FILE");
  // The range fits the three digits of the file name: 7 stands for Dat/Scr/007.dat, and 999 is the
  // last that fits.
  CLI::Option* script =
      cli.add_option("--script", options.startScript,
                     "Start a new game at script N (Dat/Scr/NNN.dat) instead of the title")
          ->type_name("N")
          ->check(CLI::Range(0, 999));
  // A message number means nothing without its script, so --message alone is refused.
  cli.add_option("--message", options.startMessage,
                 "With --script: start at message M of it (from 0; default 0)")
      ->type_name("M")
      ->check(CLI::NonNegativeNumber)
      ->needs(script);
  CLI::Option* at =
      cli.add_option("--at", options.startAt,
                     "Start a new game at the message at LINE of script source FILE (or after it)")
          ->type_name("FILE:LINE")
          ->check(CLI::Validator(
              [](std::string& v) {
                size_t colon = v.rfind(':');
                bool good = colon != std::string::npos && colon > 0 && colon + 1 < v.size() &&
                            v.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
                            v.find_first_not_of('0', colon + 1) != std::string::npos;
                return good ? std::string() : "not FILE:LINE with a line number from 1";
              },
              ""));
  // One way into the game: a new one at a message, or the autosave.
  at->excludes(script);
  script->excludes(at);
  resume->excludes(script);
  resume->excludes(at);
  script->excludes(resume);
  at->excludes(resume);
  cli.add_flag("--watch", options.watch,
               "Reload the running scene when its script or pictures change on disk");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive as exceptions; for them exit() prints to out and returns 0.
    // Real errors go to err, and the library's various codes all become kExitCommandLine.
    int code = cli.exit(e, out, err);
    return code == 0 ? 0 : kExitCommandLine;
  }
  return std::nullopt;
}

}  // namespace tavrin
