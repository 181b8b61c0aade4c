// The script language shared by the compiler and the decompiler: command names, operands, effect
// names, and the conversion of text between UTF-8 with escapes and Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What an operand of a command line is, in the order the command takes them.
enum class SyntaxOperand : uint8_t { Path, Slot, X, Keep, Colour, Month, Day };

struct EffectName {
  uint8_t value;
  const char* name;
};

struct CommandSyntax {
  const char* name;  // written after '@'
  uint8_t number;
  std::vector<SyntaxOperand> operands;
  const char* pathNoun;  // "an image path", … for messages
  std::vector<EffectName> effects;
  bool effectRequired = false;
  uint8_t defaultEffect = 0;
};

// Null when the name or the number has no command line (the choice has its own block).
const CommandSyntax* syntaxByName(std::string_view name);
const CommandSyntax* syntaxByNumber(uint8_t number);
// Every command name, comma-separated, for messages.
std::string commandNameList();
// The candidate a mistyped name was most likely meant to be: one letter off (a swap of two
// neighbours counts as one), or two for names of five letters and more; "" when none is that
// close. The first of equally close candidates wins.
std::string nearestName(std::string_view name, std::span<const std::string_view> candidates);
// The same among the command names and among the effect names of one command.
std::string nearestCommandName(std::string_view name);
std::string nearestEffectName(std::string_view name, const CommandSyntax& syntax);
// The effect names of a command, for messages: "crossfade, clockwipe or effect=N".
std::string effectNameList(const CommandSyntax& syntax);

// A message line without the blanks around it; a blank after a backslash stays.
std::string_view trimBlanks(std::string_view line);

// Keywords of the byte operands.
inline constexpr EffectName kKeepWords[] = {{0, "clear"}, {1, "keep"}};
inline constexpr EffectName kColourWords[] = {{0, "black"}, {1, "white"}};

// Converts between UTF-8 and Shift-JIS (code page 932) one character at a time, as the runtime
// does, remembering the characters it has seen.
class SjisCodec {
 public:
  // The Shift-JIS bytes of one UTF-8 character, or nothing when it has none.
  std::optional<std::string> encode(std::string_view utf8Char);
  // The UTF-8 form of a one- or two-byte Shift-JIS character, only when encoding it again gives
  // the same bytes.
  std::optional<std::string> decodeExactly(std::string_view sjisChar);

 private:
  std::map<std::string, std::optional<std::string>> encoded_;
  std::map<std::string, std::optional<std::string>> decoded_;
};

// Length in bytes of the UTF-8 character that starts with b (1 for stray bytes).
size_t utf8CharLength(uint8_t b);
// Offset of the first byte that does not belong to a well-formed UTF-8 character (a stray or
// missing continuation byte, an overlong form, a surrogate, a code point past U+10FFFF), or npos.
size_t invalidUtf8At(std::string_view text);
// The text with every such byte replaced by '?'.
std::string repairedUtf8(std::string_view text);
// "U+00E9" for the UTF-8 character.
std::string codePointName(std::string_view utf8Char);
// 1-based column (in characters) of byte offset `offset` of a UTF-8 line.
int columnOf(std::string_view line, size_t offset);

// Where the escaped text is written, which decides what must be escaped.
enum class EscapeContext : uint8_t {
  MessageLine,   // a line of a message block
  QuotedString,  // inside "…"
};

// Shift-JIS bytes as escaped UTF-8: characters that convert back exactly are written as
// themselves, everything else as \xHH; the characters the context reserves are escaped. A 0x0A
// is written as \n.
std::string escapeSjis(SjisCodec& codec, std::string_view sjis, EscapeContext context);

// Turns escaped UTF-8 into Shift-JIS bytes: \\ \" \n \xHH, and a backslash before any other
// ASCII punctuation or a space stands for that character. On failure returns false with the byte
// offset in `text` and a message. sourceOffsets, when given, receives for every output byte the
// offset in `text` it came from.
bool unescapeToSjis(SjisCodec& codec, std::string_view text, std::string& out, size_t& errorOffset,
                    std::string& error, std::vector<size_t>* sourceOffsets = nullptr);

// Shift-JIS bytes of plain UTF-8 text without escapes (a bare word). Same failure reporting.
bool plainToSjis(SjisCodec& codec, std::string_view text, std::string& out, size_t& errorOffset,
                 std::string& error);

// Hex bytes separated by spaces, "00 1F FF".
std::string hexBytes(std::span<const uint8_t> bytes);

}  // namespace tavrin
