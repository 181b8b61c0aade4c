// A new game folder from nothing, and the build step that turns its sources into script files.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

// The note `new` leaves in the folder on what the maker may do with what it made.
inline constexpr char kStarterLicenseFile[] = "starter-license.txt";

// Makes a playable game folder at `folder` (which must not exist, or be empty): every fixed
// picture and system sound the game loads, an empty Sav/, a home page, and src/ with a first
// story of two scenes and a choice, built into Dat/Scr/; game.ini with the game's identity and
// the note that all of it is the maker's to use. `title` (UTF-8) is the game's name on
// its title picture; empty takes the folder's name. `language` "en" draws the words of the
// interface pictures in English and writes the first story in English; any other value, Japanese.
// False, with the reasons in `report`, when nothing or not everything could be made.
bool createGame(const std::string& folder, const std::string& title, std::vector<std::string>& report,
                const std::string& language = "ja");

// The sources of a game folder: src/*.tvs and src/*.txt, sorted; each compiles to
// Dat/Scr/<name>.dat.
struct GameSource {
  std::string source;  // relative to the folder, "src/000.tvs"
  std::string script;  // relative to the folder, "Dat/Scr/000.dat"
};
std::vector<GameSource> gameSources(const std::string& folder);

// Compiles every source of the folder into Dat/Scr/ (the folder is made when missing). A source
// that does not compile leaves its old script as it was, and the others are compiled all the
// same. False when there are no sources or one did not compile; `report` gets the diagnostics.
bool buildGame(const std::string& folder, std::vector<std::string>& report);

}  // namespace tavrin
