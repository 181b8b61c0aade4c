// The script compiler: script text (UTF-8) into the bytes of a script file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/script/line_table.h"
#include "game/script/script_format.h"

namespace tavrin {

struct Diagnostic {
  bool error = true;
  int line = 0;    // 1-based; 0 = the file as a whole
  int column = 0;  // 1-based, in characters
  std::string message;
};

// "file:line:column: error: message"
std::string formatDiagnostic(const std::string& sourceName, const Diagnostic& d);

struct CompiledScript {
  ScriptFile file;
  bool wholeFileRaw = false;  // @rawfile: the file is exactly rawFile
  std::vector<uint8_t> rawFile;
  std::vector<Diagnostic> diagnostics;
  // Where each record came from; the size, hash and source name are left to who writes it.
  LineTable lines;

  bool ok() const;
  std::vector<uint8_t> bytes() const;
};

CompiledScript compileScript(std::string_view source);

// Compiles a source file into a script file, and its line table beside it (LineTable::pathFor).
// The output is written beside its final name and renamed into place only when complete.
// Diagnostics go to `report` as printable lines. False when the source could not be read, did not
// compile, or the output could not be written.
bool compileScriptFile(const std::string& sourcePath, const std::string& outputPath,
                       std::vector<std::string>& report);

// How a line table at tablePath names its source: relative to the table's folder where the two
// share a root, else absolute.
std::string sourceNameFrom(const std::string& tablePath, const std::string& sourcePath);

}  // namespace tavrin
