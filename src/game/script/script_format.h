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

// The commands on the sprite of a character slot, from showing one to its flash.
constexpr bool isCharacterCommand(int number) {
  return number >= cmd::ShowCharacter && number <= cmd::CharacterEffect;
}

// Where the engine keeps the number of the command that runs: none. No record holds the byte as
// its command number, since it ends the record.
inline constexpr uint8_t kNoCommand = kRecordTerminator;

// Snow modes (the effect byte of the snow command).
inline constexpr uint8_t kSnowOff = 0;
inline constexpr uint8_t kSnowOn = 4;

// Effect bytes (byte 2 of a command record). A value means something only for its command, so the
// names are grouped by command; 0 is no effect for every command.
namespace effect {
inline constexpr uint8_t None = 0;
// Background (0).
namespace background {
inline constexpr uint8_t Crossfade = 1;  // 8 frames
inline constexpr uint8_t ClockWipe = 2;  // 32 frames
}  // namespace background
// BackgroundKeep (1).
namespace backgroundKeep {
inline constexpr uint8_t Crossfade = 1;     // 8 frames
inline constexpr uint8_t ThroughBlack = 2;  // 24 frames
inline constexpr uint8_t ThroughWhite = 3;  // 24 frames
inline constexpr uint8_t ClockWipe = 4;     // 32 frames, over the old picture without the window
}  // namespace backgroundKeep
// PlainBackground (2) and ReturnToTitle (16), all 32 frames but the cross-fade's 8.
namespace plainBackground {
inline constexpr uint8_t Crossfade = 1;
inline constexpr uint8_t WaveDown = 2;
inline constexpr uint8_t ClockWipe = 3;  // as the keep command's clock wipe
inline constexpr uint8_t WaveRight = 4;
}  // namespace plainBackground
// BackgroundEffect (3), on the background alone, and ScreenEffect (11), on the whole picture.
namespace picture {
inline constexpr uint8_t Shake = 1;     // 8 frames
inline constexpr uint8_t Flash = 2;     // 8 frames, through white
inline constexpr uint8_t Negative = 3;  // 32 frames
}  // namespace picture
// ShowCharacter (5): 8 frames for the fade, 16 for the rest.
namespace showCharacter {
inline constexpr uint8_t Fade = 1;
inline constexpr uint8_t FromLeft = 2;
inline constexpr uint8_t FromRight = 3;
inline constexpr uint8_t FromBelow = 4;
inline constexpr uint8_t FromCentre = 5;  // fades in at the centre, then slides to its place
}  // namespace showCharacter
// ChangeCharacter (6).
namespace changeCharacter {
inline constexpr uint8_t Crossfade = 1;  // 8 frames
}  // namespace changeCharacter
// RemoveCharacter (7): 8 frames for the fade, 16 for the rest.
namespace removeCharacter {
inline constexpr uint8_t Fade = 1;
inline constexpr uint8_t ToLeft = 2;
inline constexpr uint8_t ToRight = 3;
inline constexpr uint8_t ToBelow = 4;
inline constexpr uint8_t ToCentre = 5;  // slides to the centre, then fades out
}  // namespace removeCharacter
// MoveCharacter (8), 16 frames.
namespace moveCharacter {
inline constexpr uint8_t Linear = 1;
inline constexpr uint8_t EaseOut = 2;  // slows down towards the new place
inline constexpr uint8_t EaseIn = 3;   // speeds up
}  // namespace moveCharacter
// CharacterEffect (9).
namespace characterEffect {
inline constexpr uint8_t Negative = 1;  // 32 frames
}  // namespace characterEffect
// Movie (15).
namespace movie {
inline constexpr uint8_t Skippable = 1;  // closed as soon as skipping is in force
inline constexpr uint8_t Full = 2;       // always plays to its end
}  // namespace movie
// StoryDate (18): any other non-zero byte waits as well.
namespace storyDate {
inline constexpr uint8_t Wait = 1;  // until a click or cancel
}  // namespace storyDate
// Choice (20): never 0; a record that holds 0 waits as with this.
namespace choice {
inline constexpr uint8_t Wait = 1;
}  // namespace choice
}  // namespace effect

// What the bytes between the effect byte and the terminator hold, and what each means: the
// interpreter reads a command's operands by its layout, and the tools write and check them by it.
enum class OperandKind : uint8_t {
  Path,    // zero-terminated Shift-JIS path, at most kPathMaxBytes bytes
  Slot,    // one byte, the character slot 0–15
  X,       // signed 16-bit little-endian x of a character's centre
  Keep,    // one unsigned byte: 0 removes every character
  Colour,  // one unsigned byte: 0 black, any other white
  Month,   // one signed byte, the story's month
  Day,     // one signed byte, the story's day
};

struct CommandLayout {
  uint8_t operandCount = 0;
  OperandKind operands[3] = {};
};

// The operand layout of a command number, from the one table of commands; null for the choice
// (its own layout) and for numbers without a command.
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
