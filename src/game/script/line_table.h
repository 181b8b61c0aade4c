// The line table the compiler leaves beside a script file: where each record of the body came
// from in the source text, so that tools and the game can speak of source lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A place in a source file: 1-based line and column (columns count UTF-8 characters).
struct SourcePosition {
  int line = 0;
  int column = 0;
};

// One record of the body.
struct LineTableRecord {
  size_t offset = 0;  // first byte in the body
  bool text = false;  // a message (text record), else a command record
  // A message's own number; for a command, the number of the message that follows it (the
  // message number the game stands at while the command runs).
  int message = 0;
  SourcePosition start;  // where the record's source begins ('@' of a command, a message's text)
  int lastLine = 0;      // the last source line that belongs to the record
  // A command's path operands in their order (a choice: each option's target), or the source
  // position of each line of a message.
  std::vector<SourcePosition> parts;
};

// FNV-1a (64 bits) of a whole file: a table belongs to the script whose size and hash it holds,
// and was made from the source whose hash it holds.
uint64_t contentHash(std::span<const uint8_t> file);

class LineTable {
 public:
  // The table that belongs beside a script: its path with the extension of the last component
  // replaced by ".lines" ("Dat/Scr/000.dat" → "Dat/Scr/000.lines"; a name without a '.' gets
  // ".lines" appended). Works on UTF-8 and on Shift-JIS paths alike.
  static std::string pathFor(std::string_view scriptPath);

  // The text form: a "tavrin-line-table 1" line, "script-size N", "script-hash HEX",
  // "source PATH" (UTF-8, relative to the table's own folder unless absolute), "source-hash HEX"
  // (may be missing), then one line per record: "OFFSET t|c MESSAGE LINE:COLUMN LAST-LINE
  // [LINE:COLUMN …]". Lines starting with '#' are comments.
  std::string write() const;
  // False, with a reason, when the text is not a table of a version this reader knows. Records
  // are taken in ascending offset order.
  bool parse(std::string_view text, std::string& error);
  // Reads and parses a table file (a UTF-8 host path).
  bool load(const std::string& hostPath, std::string& error);

  // True when the table was written for exactly these script file bytes.
  bool matches(std::span<const uint8_t> scriptFile) const;

  // The record that holds the body byte at `offset` (the last record starting at or before it);
  // null before the first record or in an empty table.
  const LineTableRecord* recordAt(size_t offset) const;
  // The text record of message `number`, or null.
  const LineTableRecord* message(int number) const;
  // The record whose source spans `line`; for a line between records (a comment, an empty line)
  // the next record after it. Null past the last record.
  const LineTableRecord* recordAtLine(int line) const;

  uint64_t scriptSize = 0;
  uint64_t scriptHash = 0;
  std::string source;
  uint64_t sourceHash = 0;  // 0: not known
  std::vector<LineTableRecord> records;
};

}  // namespace tavrin
