// F12: the picture as it is now, 640×480, into the player's pictures folder.
#pragma once

#include <ctime>
#include <string>

#include "core/application.h"

namespace tavrin {

// tavrin/ in the pictures folder: $XDG_PICTURES_DIR, the user-dirs.dirs entry, else ~/Pictures;
// never the save folder. Empty without a home to find it in.
std::string screenshotFolder();

// The file a screenshot taken at that moment goes to: named by the local date and time, with a
// number added when a file of that name exists already.
std::string screenshotFile(const std::string& folder, std::time_t when);

// Writes the back buffer as PNG and tells the log where, or why not. Nothing without a picture.
void takeScreenshot(Application& application);

}  // namespace tavrin
