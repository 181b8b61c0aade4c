// F12: the picture as it is now, 640×480, into the player's pictures folder.
#pragma once

#include <ctime>
#include <string>

#include "core/application.h"

namespace tavrin {

// $XDG_PICTURES_DIR/tavrin (or the user-dirs.dirs entry), else the save folder.
std::string screenshotFolder(const Application& application);

// The file a screenshot taken at that moment goes to: named by the local date and time, with a
// number added when a file of that name exists already.
std::string screenshotFile(const std::string& folder, std::time_t when);

// Writes the back buffer as PNG and tells the log where, or why not. Nothing without a picture.
void takeScreenshot(Application& application);

}  // namespace tavrin
