// The one way the system writes a file: whole, under a new name beside it, then put in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tavrin {

// Writes a file whole beside the old one and replaces it only when complete: a failed write
// (no folder, disk full) leaves the old file as it was. hostPath is a UTF-8 path. On failure
// *error, when given, holds the errno of the step that failed.
//
// The new file is NAME.<random>.new in the same folder, made by this call and by no one before
// it: whatever stands at a name tried (a link, a file, a folder) is left as it is and another
// name is tried. Synced, it is renamed over NAME, which replaces a link standing there instead
// of writing where it points; a folder standing there fails the write (EISDIR). No new file is
// left behind when the write fails.
bool writeFileReplacing(const std::string& hostPath, const uint8_t* data, size_t size,
                        int* error = nullptr);

// The same with the random part of the names tried handed in, one call for each name: a test
// plants links at the names it will give.
bool writeFileReplacing(const std::string& hostPath, const uint8_t* data, size_t size, int* error,
                        const std::function<std::string()>& nextRandomPart);

}  // namespace tavrin
