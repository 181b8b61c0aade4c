// The game-folder checker: scripts, the files they name and the fixed files the system loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavrin {

// A file the system loads by its fixed name.
struct FixedFile {
  enum class Kind : uint8_t { Bmp, Tga, Wav, Page, Other };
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
};

struct CheckReport {
  std::vector<Finding> findings;
  int scripts = 0;
  int messages = 0;
  int errors() const;
  int warnings() const;
};

// "Dat/Scr/000.dat: offset 0x001A (message 3): error: …"
std::string formatFinding(const Finding& finding);

// Checks the game folder at `folder`. Paths named by scripts are looked up the way the game looks
// them up (Shift-JIS, '\' separators, case-insensitive components), relative to the folder.
CheckReport checkGameFolder(const std::string& folder);

}  // namespace tavrin
