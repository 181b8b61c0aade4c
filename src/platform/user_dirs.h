// The player's folders as the desktop names them: home, the data folder, the pictures folder.
#pragma once

#include <string>

namespace tavrin {

// $HOME, else the password database's entry; empty when neither names one.
std::string homeFolder();

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty without a home.
std::string dataHome();

// $XDG_PICTURES_DIR when it is an absolute path, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures as the desktop has
// it by default; empty without a home.
std::string picturesFolder();

// Makes the folder and every missing parent, each with the mode; 0, or the errno of the step
// that failed.
int makeFolders(const std::string& path, unsigned mode);

// The working directory as an absolute path; empty when it cannot be read.
std::string workingDirectory();
// An absolute path for a path named relative to the working directory.
std::string absolutePath(const std::string& path);

}  // namespace tavrin
