// The script file format shared by the engine and the authoring tools: header, scrambled body,
// text and command records, operand layouts, message limits and the script number of a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The file starts with two signed 32-bit little-endian words: the body length and the number of
// text records in the body.
inline constexpr size_t kScriptHeaderSize = 8;

// Every command record ends with this byte, and no byte of the record before it may hold it.
inline constexpr uint8_t kRecordTerminator = 0xFF;

// Limits the text window, the backlog and the save files rely on.
inline constexpr int kMessageMaxLines = 4;
inline constexpr int kMessageMaxLineBytes = 63;
inline constexpr int kPathMaxBytes = 255;
inline constexpr int kChoiceMaxOptions = 8;
inline constexpr int kChoiceLabelMaxBytes = 63;
inline constexpr int kCharacterSlots = 16;
inline constexpr int kScriptNumberCount = 256;
inline constexpr int kMessagesPerScript = 1024;  // read flags exist for these message numbers

// Command numbers (byte 1 of a command record).
namespace cmd {
inline constexpr uint8_t Background = 0;        // path
inline constexpr uint8_t BackgroundKeep = 1;    // path, keep byte
inline constexpr uint8_t PlainBackground = 2;   // colour byte, keep byte
inline constexpr uint8_t BackgroundEffect = 3;  // —
inline constexpr uint8_t Snow = 4;              // — (the effect byte is the snow mode)
inline constexpr uint8_t ShowCharacter = 5;     // slot, path, x
inline constexpr uint8_t ChangeCharacter = 6;   // slot, path
inline constexpr uint8_t RemoveCharacter = 7;   // slot
inline constexpr uint8_t MoveCharacter = 8;     // slot, x
inline constexpr uint8_t CharacterEffect = 9;   // slot
inline constexpr uint8_t Nothing = 10;          // —
inline constexpr uint8_t ScreenEffect = 11;     // —
inline constexpr uint8_t PlayMusic = 12;        // path
inline constexpr uint8_t StopMusic = 13;        // —
inline constexpr uint8_t SoundEffect = 14;      // path
inline constexpr uint8_t Movie = 15;            // path
inline constexpr uint8_t ReturnToTitle = 16;    // colour byte
inline constexpr uint8_t Jump = 17;             // path
inline constexpr uint8_t StoryDate = 18;        // month byte, day byte (both signed)
inline constexpr uint8_t Voice = 19;            // path
inline constexpr uint8_t Choice = 20;           // count, reserved byte, count × (label, target)
inline constexpr int Count = 21;                // numbers from here on do nothing
}  // namespace cmd

// Snow modes (the effect byte of the snow command).
inline constexpr uint8_t kSnowOff = 0;
inline constexpr uint8_t kSnowOn = 4;

// What the bytes between the effect byte and the terminator hold.
enum class OperandKind : uint8_t {
  Path,        // zero-terminated Shift-JIS path, at most kPathMaxBytes bytes
  Byte,        // one unsigned byte (keep byte, colour byte)
  SignedByte,  // one signed byte (story month and day)
  Slot,        // one byte, the character slot 0–15
  X,           // signed 16-bit little-endian x of a character's centre
};

struct CommandLayout {
  uint8_t operandCount = 0;
  OperandKind operands[3] = {};
};

// The operand layout of command numbers 0–19; null for the choice (its own layout) and for
// numbers without a command.
const CommandLayout* commandLayout(uint8_t number);

// True when the effect byte is one the system gives an end to (or, for commands without a
// wait, the 0 they must carry). Numbers without a command accept only 0.
bool isListedEffect(uint8_t number, uint8_t effect);

// ---- the file --------------------------------------------------------------------------------

// Each body byte is stored XOR-ed with the low byte of the length field.
constexpr uint8_t scrambleKey(int32_t length) { return static_cast<uint8_t>(length & 0xFF); }
// Scrambling and descrambling are the same XOR.
void scrambleBody(std::span<uint8_t> bytes, uint8_t key);
inline void descrambleBody(std::span<uint8_t> bytes, uint8_t key) { scrambleBody(bytes, key); }

struct ScriptFile {
  int32_t length = 0;        // the header's length field as stored
  int32_t messageCount = 0;  // the header's message count as stored
  std::vector<uint8_t> body;      // descrambled; shorter than length when the file is cut short
  std::vector<uint8_t> trailing;  // file bytes after the body, as stored (never read by the game)
  bool truncated() const { return length > 0 && body.size() < static_cast<size_t>(length); }
};

// Splits a whole file into header, descrambled body and trailing bytes. A negative length gives
// an empty body. False only when the file is shorter than the header.
bool readScriptFile(std::span<const uint8_t> file, ScriptFile& out);

// The file bytes: the two header fields as given, the body scrambled with the key of the length
// field, then the trailing bytes unchanged.
std::vector<uint8_t> writeScriptFile(const ScriptFile& file);

// A consistent file for a body: length = body size, messageCount = its text records.
ScriptFile scriptFileForBody(std::vector<uint8_t> body);

// ---- records ---------------------------------------------------------------------------------

enum class RecordKind : uint8_t { Text, Command };

struct ScriptRecord {
  RecordKind kind = RecordKind::Text;
  size_t offset = 0;      // first byte in the body
  size_t size = 0;        // bytes including the NUL or the terminator
  bool complete = false;  // false when the body ends before the NUL or the terminator
};

// The record starting at offset: a non-zero first byte starts a text record that runs to its NUL,
// a 0 starts a command record that runs to the first 0xFF after it. False at or past the end.
bool recordAt(std::span<const uint8_t> body, size_t offset, ScriptRecord& out);

// Walks the records of a descrambled body from the start.
class RecordWalker {
 public:
  explicit RecordWalker(std::span<const uint8_t> body) : body_(body) {}
  bool next(ScriptRecord& out);
  size_t position() const { return offset_; }

 private:
  std::span<const uint8_t> body_;
  size_t offset_ = 0;
};

// Text records in the body: what the header's message count should say.
int32_t countMessages(std::span<const uint8_t> body);

// ---- messages --------------------------------------------------------------------------------

// A message as the text window types it: a lead byte always takes the byte after it, 0x0A breaks
// the line, any other byte is one column.
struct MessageShape {
  int lines = 1;
  int longestLine = 0;           // bytes in the longest line
  bool splitCharacter = false;   // a lead byte is the last byte, so its trail would be the NUL
  bool swallowedBreak = false;   // a lead byte is followed by 0x0A, which then is no line break
};

// text is the record without its NUL.
MessageShape measureMessage(std::span<const uint8_t> text);

// ---- command operands ------------------------------------------------------------------------

struct ChoiceOption {
  std::string label;   // Shift-JIS, without its NUL
  std::string target;  // Shift-JIS script path, without its NUL
};

// A command record taken apart. Only the fields of the command's layout are meaningful.
struct CommandRecord {
  uint8_t number = 0;
  uint8_t effect = 0;
  uint8_t slot = 0;
  int16_t x = 0;
  std::string path;
  uint8_t byte1 = 0;  // keep byte (1), colour byte (2, 16), month (18)
  uint8_t byte2 = 0;  // keep byte (2), day (18)
  // The choice.
  int8_t optionCount = 0;
  uint8_t reserved = 0;
  std::vector<ChoiceOption> options;
};

// Takes a complete command record apart. False when the number has no command or the bytes
// between the effect byte and the terminator are not exactly the command's operands.
bool decodeCommand(std::span<const uint8_t> record, CommandRecord& out);

// The record bytes of a command, terminator included. Strings are written up to their first NUL.
std::vector<uint8_t> encodeCommand(const CommandRecord& command);

// ---- script numbers --------------------------------------------------------------------------

// The three characters before the first '.' of the path, converted as a decimal number (leading
// white space, an optional sign, digits up to the first non-digit; none give 0). 0–255 is the
// script number, anything else −1. A path without a '.' has no number (−1).
int scriptNumberOfPath(std::string_view path);

}  // namespace tavrin
