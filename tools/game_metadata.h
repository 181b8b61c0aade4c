// The game's identity for its distributions: game.ini in the game folder, which `new` writes and
// the maker edits.
#pragma once

#include <string>
#include <vector>

namespace tavrin {

// The metadata file's name in the game folder.
inline constexpr char kGameMetadataFile[] = "game.ini";

struct GameMetadata {
  std::string id;        // the package's and the launcher's name: a Debian package name
  std::string title;     // UTF-8, what menus and software centres show
  std::string version;   // starts with a digit; letters, digits, '.', '+', '~'
  std::string maker;     // "Name <address>", the package's maintainer
  std::string homepage;  // http:// or https://, or empty
  std::string license;   // one line, e.g. "All rights reserved" or "CC-BY-4.0"

  // The maker's name without the address.
  std::string makerName() const;
};

// Reads the metadata file from its text. Every line that is wrong, every key that is missing or
// malformed, goes into `problems` as "game.ini:LINE: error: …" (LINE left out for a missing key);
// the fields that were right are filled in. True when there was no problem.
bool parseGameMetadata(const std::string& text, GameMetadata& metadata,
                       std::vector<std::string>& problems);

// The same from FOLDER/game.ini; a missing file is one problem that says how to write one.
bool readGameMetadata(const std::string& folder, GameMetadata& metadata,
                      std::vector<std::string>& problems);

// The file `new` writes: every key with a comment that says what it is for.
std::string gameMetadataText(const GameMetadata& metadata);

// A package name made from a folder's name: lower case, every other character a '-'; "my-game"
// when nothing of the name is left.
std::string gameIdFrom(const std::string& name);

}  // namespace tavrin
