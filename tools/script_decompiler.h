// The script decompiler: any script file back into script text that compiles to the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavrin {

// Records the language cannot express exactly (unknown command numbers, operands that do not fit
// their command, limits broken, a body cut short) come out as @raw lines; a header that disagrees
// with its body as @length and @messages; bytes after the body as @trailing. With `offsets`, a
// comment above each record gives its offset in the body ("# offset 0x001A, message 3").
std::string decompileScript(std::span<const uint8_t> file, bool offsets = false);

// Reads a script file and writes its text to outputPath, or to standard output when it is empty.
bool decompileScriptFile(const std::string& inputPath, const std::string& outputPath, bool offsets,
                         std::vector<std::string>& report);

}  // namespace tavrin
