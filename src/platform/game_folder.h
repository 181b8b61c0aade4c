// Game files are read only from inside the game folder: the working directory the program runs in.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// What "inside" means. The game folder is the working directory, named as the file system names
// it without links. A path a script or a save names is outside when, as written, it is absolute
// or climbs above the folder with ".." ("a/../b.bmp" stays inside, "a/../../b.bmp" does not).
// Links are followed, as a game may ship links between its own files: a file is inside when the
// real path of the file opened lies within the folder's, so a link that leads out of the folder
// (or a ".." after one) is outside like a path that climbs out, and an absolute link that leads
// back into the folder is inside.

// Whether a file system path, relative to the game folder, leaves it as written.
bool leavesGameFolder(std::string_view hostPath);

// Whether a real path (absolute, without links) lies within the game folder.
bool withinGameFolder(std::string_view realPath);

// Opens a file system path for reading when it is a regular file inside the game folder; -1
// otherwise. The check is made on the file that was opened, so a link swapped in after it cannot
// lead out of the folder. The path is taken as it is: no lookup ignoring case, and no check of
// how it is written (leavesGameFolder).
int openInsideGameFolder(const std::string& hostPath);

// Whether a Shift-JIS path from a script or a save names a file the game leaves unread as lying
// outside the game folder, as written or through a link. A file that is not there is not outside.
bool outsideGameFolder(std::string_view sjisPath);

}  // namespace tavrin
