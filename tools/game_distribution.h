// `tavrin-script dist`: what players install or unpack, made from a checked game folder — a
// Debian package that plays the game with the runtime's package, or a portable archive that
// brings the runtime and everything it needs beyond a desktop's own libraries.
#pragma once

#include <string>
#include <vector>

#include "game_metadata.h"

namespace tavrin {

// The files of a game folder that go to players: everything but the sources, the line tables,
// the maker's saves, game.ini and the note of `new`, and what editors and file managers leave.
struct ShippedFiles {
  std::vector<std::string> files;    // relative to the folder, sorted
  std::vector<std::string> leftOut;  // what was left out, one line each ("src/", "3 line tables")
  std::vector<std::string> problems;  // files that cannot be shipped, with why; nothing is made
};
ShippedFiles filesToShip(const std::string& folder);

struct DistributionRequest {
  std::string folder;
  std::string format;  // "deb" or "tar"
  std::string outFolder;  // empty: the game folder's parent
  std::string runtime;  // the runtime a tar brings; empty: the one installed beside this tool
  std::string toolPath;  // this program, to find the runtime beside it
};

// Makes the distribution of a folder that has passed the check, with its metadata. Its path, or
// empty with the reasons in `report`; what it did for the maker to know goes into `notes`.
std::string makeDistribution(const DistributionRequest& request, const GameMetadata& metadata,
                             std::vector<std::string>& notes, std::vector<std::string>& report);

// The file names a distribution gets.
std::string debFileName(const GameMetadata& metadata);
std::string tarFileName(const GameMetadata& metadata);

// Sonames the archive leaves to the system, with whatever they need themselves: the C library's,
// the C++ runtime's, X's, GL's, ALSA's and PulseAudio's, which every desktop has.
const std::vector<std::string>& systemLibraries();

}  // namespace tavrin
