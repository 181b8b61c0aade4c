// The save folder's files as the game writes them: through the program's one writer, in order,
// the folder made at the first write where it is the player's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save_folder.h"
#include "platform/file_writer.h"

namespace tavrin {

// The application answers it; a part handed one writes nothing but the save folder's files.
class SaveStorage {
 public:
  virtual ~SaveStorage() = default;

  virtual const SaveFolder& saveFolder() const = 0;
  // Every file goes through it: a save that must not hold up a frame is queued, the others wait
  // for their turn; a reader flushes it first.
  virtual FileWriter& fileWriter() = 0;
  // A file of the save folder for a batch of the writer; the system file as it would be written
  // now.
  virtual FileWriter::File fileToWrite(const std::string& path,
                                       std::vector<uint8_t> bytes) const = 0;
  virtual FileWriter::File systemFileToWrite() const = 0;
  // Writes the system file now; a failure is told in a box.
  virtual void saveSystemData() = 0;
};

}  // namespace tavrin
