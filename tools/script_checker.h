// The game-folder checker: scripts, the files they name and the fixed files the system loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavrin {

// A file the system loads by its fixed name.
struct FixedFile {
  enum class Kind : uint8_t { Bmp, Tga, Wav, Page, Other, Music, Movie };
  const char* path;
  Kind kind;
  int width, height;  // 0 = any size
  const char* what;
  bool required = true;  // missing: an error, else a warning
};
std::span<const FixedFile> fixedGameFiles();

struct Finding {
  bool error = true;
  std::string file;       // relative to the game folder, UTF-8
  int64_t offset = -1;    // record offset in the script body, or −1
  int message = -1;       // message number of a text record, or −1
  std::string text;
  // Where the finding is in the script's source, when its line table or the source itself tells
  // (relative to the game folder, UTF-8); line 0 for the source as a whole.
  std::string source;
  int line = 0;
  int column = 0;
};

struct CheckReport {
  std::vector<Finding> findings;
  int scripts = 0;
  int messages = 0;
  int errors() const;
  int warnings() const;
};

// "src/000.tvs:12:5: error: …" where the source is known, else
// "Dat/Scr/000.dat: offset 0x001A (message 3): error: …"
std::string formatFinding(const Finding& finding);

struct CheckOptions {
  // The sources of src/ stand for their scripts in Dat/Scr/, compiled in memory: what a build
  // would make is checked, and nothing is written.
  bool fromSource = false;
  // Set by a build, which has just compiled every source and told what the compiler found: a
  // source whose script it did not make or replace is named once, not compiled again.
  bool afterBuild = false;
};

// Checks the game folder at `folder`. Paths named by scripts are looked up the way the game looks
// them up (Shift-JIS, '\' separators, case-insensitive components), relative to the folder.
// Pictures, sounds, music and movies are decoded by the game's own loaders. A script with an
// up-to-date line table beside it has its findings placed at source lines. A script older than its
// source (by the source's hash in the line table), and a source without its script, are errors,
// and the source is checked in their place, compiled in memory.
CheckReport checkGameFolder(const std::string& folder, const CheckOptions& options = {});

}  // namespace tavrin
