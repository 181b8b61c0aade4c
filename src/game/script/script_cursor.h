// The interpreter's place in the loaded script — its bytes, the read position and the message it
// stands at — with the reading of record bytes, and a command record as the interpreter read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/script/script_format.h"

namespace tavrin {

class ScriptCursor {
 public:
  // The byte at pos + offset, or 0 past the script's end: reads never leave the script.
  uint8_t byte(int32_t offset = 0) const;
  bool atEnd() const { return pos >= scriptLength; }

  // The byte at pos, and pos past it.
  uint8_t takeByte();
  // A signed 16-bit little-endian value, and pos past it.
  int16_t takeX();
  // Copies the zero-terminated string at pos into a fixed field (bounded and always terminated)
  // and moves pos past its NUL.
  void takeString(char* field, size_t size);
  template <size_t N>
  void takeString(char (&field)[N]) {
    takeString(field, N);
  }
  // Moves pos past the next NUL.
  void skipString();
  // Moves pos onto the next 0xFF, the terminator of the command record it is in.
  void skipToTerminator();

  // The descrambled body of the loaded script, its length and the message count of its header.
  std::vector<uint8_t> script;
  int32_t scriptLength = 0;
  int32_t scriptMessages = 0;
  // The read position in script.
  int32_t pos = 0;
  // The number of the message shown, or of the next one while commands run.
  int32_t messageIndex = 0;
};

// A command record with its operands, each read once by the interpreter; the commands take their
// operands from here. Only the fields of the command's operand layout are set.
struct ScriptCommand {
  int32_t offset = 0;  // of the record's first byte in the script
  uint8_t number = kNoCommand;
  uint8_t effectByte = 0;  // as stored; the scene's effect is none while skipping
  uint8_t slot = 0;        // 0–15
  int16_t x = 0;           // a character's centre
  uint8_t colour = 0;      // 0 black, else white
  uint8_t keep = 0;        // 0 removes every character
  int8_t month = 0;
  int8_t day = 0;
  // Bounded as the fields it is copied into: at most 255 bytes and always terminated.
  char path[kPathMaxBytes + 1];
  // The choice's options, at most eight; only the first optionCount are read.
  int32_t optionCount = 0;
  char labels[kChoiceMaxOptions][kChoiceLabelMaxBytes + 1];
  char targets[kChoiceMaxOptions][kPathMaxBytes + 1];
};

}  // namespace tavrin
