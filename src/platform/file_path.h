// The one way the system finds a file it reads: Shift-JIS paths with '\' mapped onto the file system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Decodes the Shift-JIS path to UTF-8 and turns every '\' separator into '/' (a 0x5C trail byte of
// a two-byte character stays part of its character). No lookup.
std::string toHostPath(std::string_view sjisPath);

// toHostPath, then, when that does not exist as written, each component is looked up again
// ignoring case (ASCII and full Unicode simple folding). Returns the path as found, or the
// converted path when no match exists.
std::string resolvePath(std::string_view sjisPath);
// The same lookup for a path that is already the file system's (UTF-8): the save folder's files.
std::string findIgnoringCase(const std::string& hostPath);

// Game files, the ones scripts and saves name, are read only from inside the game folder
// (game_folder.h): one outside it is treated as missing.

// Opens a game file for reading in binary mode through resolvePath; null when it cannot be opened.
std::FILE* openForReading(std::string_view sjisPath);

// Reads a whole game file through resolvePath; false when it cannot be opened or read.
bool readWholeFile(std::string_view sjisPath, std::vector<uint8_t>& out);

// The same for a game file named by its file system path (as a listing of a game folder has it),
// looked up with findIgnoringCase.
bool readWholeGameFile(const std::string& hostPath, std::vector<uint8_t>& out);

// Any file by its file system path, looked up with findIgnoringCase: the save folder's files.
std::FILE* openHostFileForReading(const std::string& hostPath);
bool readWholeHostFile(const std::string& hostPath, std::vector<uint8_t>& out);

// The path a folder will have once it exists, every link resolved: the real path of its nearest
// existing parent, then the rest of the path in normal form, with no separator at its end. The
// path itself when even that cannot be read.
std::string realFolderPath(const std::string& absolutePath);

}  // namespace tavrin
