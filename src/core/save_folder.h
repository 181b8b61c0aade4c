// Where the system file and the saved games are read and written: the game's own Sav/ folder,
// the player's data folder, or a folder named on the command line.
#pragma once

#include <string>

namespace tavrin {

class SaveFolder {
 public:
  // The game folder's own Sav/, relative to the working directory; never created.
  SaveFolder();
  // The game's own folder under the name it has on disk (SAV, sav).
  static SaveFolder ofGame(std::string path);
  // A folder of the player's: made, with its parents, at the first write.
  static SaveFolder ofPlayer(std::string path);

  const std::string& path() const { return path_; }
  bool madeOnFirstWrite() const { return madeOnWrite_; }
  // File system paths of the files in it.
  std::string file(const std::string& name) const;
  std::string systemFile() const;
  std::string slotFile(int number) const;  // 00 the quick save, 01–60 the slots

  // Before every write: makes a player's folder that is not there yet. 0, or the errno.
  int prepareForWriting() const;
  // A failed write told to the player: why (from the errno) and the folder, in Shift-JIS, in the
  // program's language.
  std::string describeFailure(int error) const;

 private:
  std::string path_;
  bool madeOnWrite_ = false;
};

// The one decision. The named folder when there is one; else the game's own Sav/ when it is a
// folder the program may write (looked up ignoring case, like every path of the game); else
// <data home>/tavrin/<game id>/; and without any home, Sav/ as it is. Works in the game folder
// (the working directory); gameFolder is its absolute path, for the id.
SaveFolder chooseSaveFolder(const std::string& gameFolder, const std::string& namedFolder);
// The same with the writability test handed in.
SaveFolder chooseSaveFolder(const std::string& gameFolder, const std::string& namedFolder,
                            bool (*writable)(const std::string& folder));
bool isWritableFolder(const std::string& folder);

// The game folder's name and a short hash of its absolute path: two games never share saves,
// and the same game finds its saves again wherever it is started from.
std::string gameId(const std::string& absoluteGameFolder);

}  // namespace tavrin
