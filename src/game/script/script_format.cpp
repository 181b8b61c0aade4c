// Script files: header and body, the record walk, operand layouts and the script number rule.
#include "game/script/script_format.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace tavrin {
namespace {

using K = OperandKind;

// One row a command: its number, its operands, and the highest effect byte that has an end (the
// snow, the date and the choice are checked by hand in isListedEffect). The choice lays its
// options out itself.
struct CommandRow {
  uint8_t number;
  CommandLayout layout;
  uint8_t highestEffect;
};

constexpr CommandRow kCommands[cmd::Count] = {
    {cmd::Background, {1, {K::Path}}, effect::background::ClockWipe},
    {cmd::BackgroundKeep, {2, {K::Path, K::Keep}}, effect::backgroundKeep::ClockWipe},
    {cmd::PlainBackground, {2, {K::Colour, K::Keep}}, effect::plainBackground::WaveRight},
    {cmd::BackgroundEffect, {0, {}}, effect::picture::Negative},
    {cmd::Snow, {0, {}}, effect::None},
    {cmd::ShowCharacter, {3, {K::Slot, K::Path, K::X}}, effect::showCharacter::FromCentre},
    {cmd::ChangeCharacter, {2, {K::Slot, K::Path}}, effect::changeCharacter::Crossfade},
    {cmd::RemoveCharacter, {1, {K::Slot}}, effect::removeCharacter::ToCentre},
    {cmd::MoveCharacter, {2, {K::Slot, K::X}}, effect::moveCharacter::EaseIn},
    {cmd::CharacterEffect, {1, {K::Slot}}, effect::characterEffect::Negative},
    {cmd::Nothing, {0, {}}, effect::None},
    {cmd::ScreenEffect, {0, {}}, effect::picture::Negative},
    {cmd::PlayMusic, {1, {K::Path}}, effect::None},
    {cmd::StopMusic, {0, {}}, effect::None},
    {cmd::SoundEffect, {1, {K::Path}}, effect::None},
    {cmd::Movie, {1, {K::Path}}, effect::movie::Full},
    {cmd::ReturnToTitle, {1, {K::Colour}}, effect::plainBackground::WaveRight},
    {cmd::Jump, {1, {K::Path}}, effect::None},
    {cmd::StoryDate, {2, {K::Month, K::Day}}, effect::None},
    {cmd::Voice, {1, {K::Path}}, effect::None},
    {cmd::Choice, {0, {}}, effect::None},
};

// Every number below cmd::Count has its row, in order.
constexpr bool rowsInOrder() {
  for (int n = 0; n < cmd::Count; ++n)
    if (kCommands[n].number != n) return false;
  return true;
}
static_assert(rowsInOrder(), "a command's row stands at its number");

// The caller must make sure that four bytes exist at `at`. Each byte is widened before its shift,
// so a top byte of 0x80 or more never lands in the sign bit of an int.
uint32_t readU32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void writeU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Reads a zero-terminated string at pos inside [pos, end); false when no NUL comes first.
bool takeString(std::span<const uint8_t> r, size_t& pos, size_t end, std::string& out) {
  size_t start = pos;
  while (pos < end && r[pos] != 0) ++pos;
  // Reaching end without a NUL fails with out untouched, though pos has already moved;
  // decodeCommand gives up at that point, so the moved position is never used.
  if (pos >= end) return false;
  out.assign(reinterpret_cast<const char*>(r.data() + start), pos - start);
  ++pos;
  return true;
}

void putString(std::vector<uint8_t>& out, const std::string& s) {
  for (char c : s) {
    // A NUL inside the string has to end it here, since takeString would stop there too and read
    // the remainder as the next operand.
    if (c == 0) break;
    out.push_back(static_cast<uint8_t>(c));
  }
  out.push_back(0);
}

}  // namespace

const CommandLayout* commandLayout(uint8_t number) {
  return number < cmd::Count && number != cmd::Choice ? &kCommands[number].layout : nullptr;
}

bool isListedEffect(uint8_t number, uint8_t effect) {
  switch (number) {
    case cmd::Snow:
      return effect == kSnowOff || effect == kSnowOn;
    case cmd::StoryDate:
      return true;
    case cmd::Choice:
      return effect != effect::None;
    default:
      return number < cmd::Count ? effect <= kCommands[number].highestEffect
                                 : effect == effect::None;
  }
}

void scrambleBody(std::span<uint8_t> bytes, uint8_t key) {
  // XOR with 0 changes nothing. This happens whenever the length is a multiple of 256, and such a
  // body is stored as plain bytes.
  if (key == 0) return;
  for (uint8_t& b : bytes) b ^= key;
}

bool readScriptFile(std::span<const uint8_t> file, ScriptFile& out) {
  out = ScriptFile{};
  if (file.size() < kScriptHeaderSize) return false;
  out.length = static_cast<int32_t>(readU32(file, 0));
  out.messageCount = static_cast<int32_t>(readU32(file, 4));
  size_t available = file.size() - kScriptHeaderSize;
  // A length beyond the end of the file is cut to the bytes present. With a zero or negative
  // length the body is empty, and everything after the header goes to trailing.
  size_t bodySize = out.length > 0 ? std::min(available, static_cast<size_t>(out.length)) : 0;
  auto body = file.subspan(kScriptHeaderSize, bodySize);
  out.body.assign(body.begin(), body.end());
  // The key comes from the header's length, not from the number of bytes found, so a cut file
  // still descrambles: length 300 is 0x12C and gives key 0x2C even if only 100 body bytes are
  // there.
  descrambleBody(out.body, scrambleKey(out.length));
  auto rest = file.subspan(kScriptHeaderSize + bodySize);
  out.trailing.assign(rest.begin(), rest.end());
  return true;
}

std::vector<uint8_t> writeScriptFile(const ScriptFile& file) {
  std::vector<uint8_t> out;
  out.reserve(kScriptHeaderSize + file.body.size() + file.trailing.size());
  writeU32(out, static_cast<uint32_t>(file.length));
  writeU32(out, static_cast<uint32_t>(file.messageCount));
  size_t bodyStart = out.size();
  out.insert(out.end(), file.body.begin(), file.body.end());
  // Scrambled in place before the trailing bytes are appended, so the XOR reaches neither them nor
  // the header. The key uses the stored length, as in readScriptFile, which lets a cut file be
  // written back as it was.
  scrambleBody(std::span<uint8_t>(out).subspan(bodyStart), scrambleKey(file.length));
  out.insert(out.end(), file.trailing.begin(), file.trailing.end());
  return out;
}

ScriptFile scriptFileForBody(std::vector<uint8_t> body) {
  ScriptFile file;
  file.length = static_cast<int32_t>(body.size());
  // Counted before the move below, which takes the bytes out of body.
  file.messageCount = countMessages(body);
  file.body = std::move(body);
  return file;
}

bool recordAt(std::span<const uint8_t> body, size_t offset, ScriptRecord& out) {
  if (offset >= body.size()) return false;
  out.offset = offset;
  out.kind = body[offset] != 0 ? RecordKind::Text : RecordKind::Command;
  uint8_t end = out.kind == RecordKind::Text ? 0 : kRecordTerminator;
  // The search starts after the first byte, so a record is at least one byte long and RecordWalker
  // moves forward on each call.
  size_t i = offset + 1;
  if (i < body.size()) {
    // memchr: long scripts are walked whole (the backlog indexes every message).
    const void* found = std::memchr(body.data() + i, end, body.size() - i);
    i = found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - body.data()) : body.size();
  }
  out.complete = i < body.size();
  // For a command 0, 13, 0, 0xFF at offset 10, i ends at 13 and the size is 4. Without an end byte
  // the record takes the rest of the body, and the walk stops after it.
  out.size = (out.complete ? i + 1 : i) - offset;
  return true;
}

bool RecordWalker::next(ScriptRecord& out) {
  if (!recordAt(body_, offset_, out)) return false;
  offset_ += out.size;
  return true;
}

int32_t countMessages(std::span<const uint8_t> body) {
  RecordWalker walker(body);
  ScriptRecord r;
  int32_t n = 0;
  // A last text record without its NUL is counted too, since complete is not looked at.
  while (walker.next(r))
    if (r.kind == RecordKind::Text) ++n;
  return n;
}

// Two-byte characters take two columns. For 0x82 0xA0 0x0A 0x41 the first line reaches column 2,
// the break resets the column, and the result is two lines with a longest line of 2.
MessageShape measureMessage(std::span<const uint8_t> text) {
  MessageShape shape;
  int column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t b = text[i];
    if (b == 0x0A) {
      ++shape.lines;
      column = 0;
      continue;
    }
    if (isSjisLeadByte(b)) {
      if (i + 1 >= text.size()) {
        shape.splitCharacter = true;
      } else {
        if (text[i + 1] == 0x0A) shape.swallowedBreak = true;
        // The trail byte is skipped so that it is not tested as a line break or as another lead
        // byte; its column is added here and the lead's below.
        ++i;
        ++column;
      }
    }
    ++column;
    shape.longestLine = std::max(shape.longestLine, column);
  }
  return shape;
}

bool decodeCommand(std::span<const uint8_t> r, CommandRecord& out) {
  out = CommandRecord{};
  // 0, number, effect, …, terminator: at least four bytes, ending in the terminator.
  if (r.size() < 4 || r[0] != 0 || r.back() != kRecordTerminator) return false;
  out.number = r[1];
  out.effect = r[2];
  size_t pos = 3;
  const size_t end = r.size() - 1;
  if (out.number == cmd::Choice) {
    if (end - pos < 2) return false;
    out.optionCount = static_cast<int8_t>(r[pos++]);
    out.reserved = r[pos++];
    for (int i = 0; i < out.optionCount; ++i) {
      ChoiceOption option;
      if (!takeString(r, pos, end, option.label) || !takeString(r, pos, end, option.target))
        return false;
      out.options.push_back(std::move(option));
    }
    return pos == end;
  }
  const CommandLayout* layout = commandLayout(out.number);
  if (!layout) return false;
  bool firstByte = true;
  for (int k = 0; k < layout->operandCount; ++k) {
    switch (layout->operands[k]) {
      case OperandKind::Path:
        if (!takeString(r, pos, end, out.path)) return false;
        break;
      case OperandKind::Slot:
        if (pos >= end) return false;
        out.slot = r[pos++];
        break;
      case OperandKind::X:
        if (end - pos < 2) return false;
        out.x = static_cast<int16_t>(r[pos] | (r[pos + 1] << 8));
        pos += 2;
        break;
      case OperandKind::Keep:
      case OperandKind::Colour:
      case OperandKind::Month:
      case OperandKind::Day:
        if (pos >= end) return false;
        (firstByte ? out.byte1 : out.byte2) = r[pos++];
        firstByte = false;
        break;
    }
  }
  return pos == end;
}

std::vector<uint8_t> encodeCommand(const CommandRecord& c) {
  std::vector<uint8_t> out = {0, c.number, c.effect};
  if (c.number == cmd::Choice) {
    out.push_back(static_cast<uint8_t>(c.optionCount));
    out.push_back(c.reserved);
    for (const ChoiceOption& option : c.options) {
      putString(out, option.label);
      putString(out, option.target);
    }
  } else if (const CommandLayout* layout = commandLayout(c.number)) {
    bool firstByte = true;
    for (int k = 0; k < layout->operandCount; ++k) {
      switch (layout->operands[k]) {
        case OperandKind::Path:
          putString(out, c.path);
          break;
        case OperandKind::Slot:
          out.push_back(c.slot);
          break;
        case OperandKind::X:
          out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(c.x) & 0xFF));
          out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(c.x) >> 8));
          break;
        case OperandKind::Keep:
        case OperandKind::Colour:
        case OperandKind::Month:
        case OperandKind::Day:
          out.push_back(firstByte ? c.byte1 : c.byte2);
          firstByte = false;
          break;
      }
    }
  }
  out.push_back(kRecordTerminator);
  return out;
}

int scriptNumberOfPath(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  // The first dot counts, even one in a folder name: "../a012.x" has nothing before it and gives
  // 0, not 12.
  size_t dot = path.find('.');
  if (dot == std::string_view::npos) return -1;
  // Fewer than three characters before the dot are taken as they are. In "ab012.x" the dot is at
  // 5, so the piece is "012" and the result 12; "s1.x" gives "s1", which starts with no digit and
  // yields 0.
  std::string_view digits = path.substr(dot >= 3 ? dot - 3 : 0, std::min<size_t>(dot, 3));
  size_t i = 0;
  while (i < digits.size() && (digits[i] == ' ' || (digits[i] >= '\t' && digits[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  int value = 0;
  while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') value = value * 10 + (digits[i++] - '0');
  if (negative) value = -value;
  // Three characters hold at most 999, so value cannot overflow. "300" and "-05" fall outside the
  // range and give −1, while "-00" gives 0.
  return value >= 0 && value < kScriptNumberCount ? value : -1;
}

}  // namespace tavrin
