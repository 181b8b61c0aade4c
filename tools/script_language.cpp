// Command table of the script language and the escaped-text conversions.
#include "script_language.h"

#include <algorithm>
#include <cstdio>

#include "game/script/script_format.h"
#include "platform/sjis.h"

namespace tavrin {
namespace {

using S = SyntaxOperand;

namespace fx = effect;

// Shared by "plain" and "title", so a change here affects both commands.
const std::vector<EffectName> kPlainEffects = {{fx::plainBackground::Crossfade, "crossfade"},
                                               {fx::plainBackground::WaveDown, "wavedown"},
                                               {fx::plainBackground::ClockWipe, "clockwipe"},
                                               {fx::plainBackground::WaveRight, "waveright"}};
// Shared by "bgfx" and "screenfx".
const std::vector<EffectName> kPictureEffects = {{fx::picture::Shake, "shake"},
                                                 {fx::picture::Flash, "flash"},
                                                 {fx::picture::Negative, "negative"}};

const std::vector<CommandSyntax>& table() {
  static const std::vector<CommandSyntax> commands = {
      {"bg",
       cmd::Background,
       {S::Path},
       "an image path",
       {{fx::background::Crossfade, "crossfade"}, {fx::background::ClockWipe, "clockwipe"}}},
      {"scene",
       cmd::BackgroundKeep,
       {S::Path, S::Keep},
       "an image path",
       {{fx::backgroundKeep::Crossfade, "crossfade"},
        {fx::backgroundKeep::ThroughBlack, "fadeblack"},
        {fx::backgroundKeep::ThroughWhite, "fadewhite"},
        {fx::backgroundKeep::ClockWipe, "clockwipe"}}},
      {"plain", cmd::PlainBackground, {S::Colour, S::Keep}, nullptr, kPlainEffects},
      {"bgfx", cmd::BackgroundEffect, {}, nullptr, kPictureEffects},
      {"snow", cmd::Snow, {}, nullptr, {{kSnowOff, "off"}, {kSnowOn, "on"}}, true},
      {"show",
       cmd::ShowCharacter,
       {S::Slot, S::Path, S::X},
       "an image path",
       {{fx::showCharacter::Fade, "fade"},
        {fx::showCharacter::FromLeft, "from-left"},
        {fx::showCharacter::FromRight, "from-right"},
        {fx::showCharacter::FromBelow, "from-below"},
        {fx::showCharacter::FromCentre, "from-center"}}},
      {"change",
       cmd::ChangeCharacter,
       {S::Slot, S::Path},
       "an image path",
       {{fx::changeCharacter::Crossfade, "crossfade"}}},
      {"remove",
       cmd::RemoveCharacter,
       {S::Slot},
       nullptr,
       {{fx::removeCharacter::Fade, "fade"},
        {fx::removeCharacter::ToLeft, "to-left"},
        {fx::removeCharacter::ToRight, "to-right"},
        {fx::removeCharacter::ToBelow, "to-below"},
        {fx::removeCharacter::ToCentre, "to-center"}}},
      {"move",
       cmd::MoveCharacter,
       {S::Slot, S::X},
       nullptr,
       {{fx::moveCharacter::Linear, "linear"},
        {fx::moveCharacter::EaseOut, "ease-out"},
        {fx::moveCharacter::EaseIn, "ease-in"}}},
      {"charfx",
       cmd::CharacterEffect,
       {S::Slot},
       nullptr,
       {{fx::characterEffect::Negative, "negative"}}},
      {"nop", cmd::Nothing, {}, nullptr, {}},
      {"screenfx", cmd::ScreenEffect, {}, nullptr, kPictureEffects},
      {"music", cmd::PlayMusic, {S::Path}, "a music path", {}},
      {"stopmusic", cmd::StopMusic, {}, nullptr, {}},
      {"se", cmd::SoundEffect, {S::Path}, "a sound path", {}},
      {"movie",
       cmd::Movie,
       {S::Path},
       "a movie path",
       {{fx::movie::Skippable, "skippable"}, {fx::movie::Full, "full"}}},
      {"title", cmd::ReturnToTitle, {S::Colour}, nullptr, kPlainEffects},
      {"jump", cmd::Jump, {S::Path}, "a script path", {}},
      {"date", cmd::StoryDate, {S::Month, S::Day}, nullptr, {{fx::storyDate::Wait, "wait"}}},
      {"voice", cmd::Voice, {S::Path}, "a voice path", {}},
  };
  return commands;
}

// The four ranges are the printable ASCII characters around the digits and letters. Space is not
// among them, so unescapeToSjis tests for it separately.
bool isAsciiPunctuation(uint8_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// Returns -1 for anything that is not a hex digit, which callers test as a negative value.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendHex(std::string& out, uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  out += buf;
}

// Converts the UTF-8 characters of text[from, to) and appends them; false at the first character
// without a Shift-JIS form.
bool encodeRun(SjisCodec& codec, std::string_view text, size_t from, size_t to, std::string& out,
               size_t& errorOffset, std::string& error, std::vector<size_t>* offsets = nullptr) {
  for (size_t i = from; i < to;) {
    size_t n = utf8CharLength(static_cast<uint8_t>(text[i]));
    if (i + n > to) n = to - i;
    auto sjis = codec.encode(text.substr(i, n));
    if (!sjis) {
      errorOffset = i;
      std::string_view c = text.substr(i, n);
      uint8_t first = static_cast<uint8_t>(c[0]);
      // A control character is named by its number alone: printed, it would act on the terminal.
      bool printable = !(first < 0x20 || first == 0x7F || (first == 0xC2 && c.size() == 2 && static_cast<uint8_t>(c[1]) < 0xA0));
      error = "the character " + (printable ? std::string("'").append(c).append("' ") : std::string()) + "(" +
              codePointName(c) + ") has no Shift-JIS form, so the game cannot show it";
      return false;
    }
    out += *sjis;
    if (offsets) offsets->insert(offsets->end(), sjis->size(), i);
    i += n;
  }
  return true;
}

}  // namespace

const CommandSyntax* syntaxByName(std::string_view name) {
  for (const CommandSyntax& c : table())
    if (name == c.name) return &c;
  return nullptr;
}

const CommandSyntax* syntaxByNumber(uint8_t number) {
  for (const CommandSyntax& c : table())
    if (c.number == number) return &c;
  return nullptr;
}

std::string commandNameList() {
  std::string out;
  for (const CommandSyntax& c : table()) out += std::string(out.empty() ? "" : ", ") + c.name;
  // These two are appended by hand because they have no entry in the table.
  return out + ", choice, raw";
}

std::string nearestName(std::string_view name, std::span<const std::string_view> candidates) {
  // Edit distance, with a swap of two neighbours counting as one edit.
  auto distance = [](std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      for (size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  size_t bestDistance = name.size() >= 5 ? 3 : 2;
  for (std::string_view candidate : candidates) {
    size_t d = distance(name, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

std::string nearestCommandName(std::string_view name) {
  std::vector<std::string_view> names = {"choice", "raw", "end"};
  for (const CommandSyntax& c : table()) names.push_back(c.name);
  return nearestName(name, names);
}

std::string nearestEffectName(std::string_view name, const CommandSyntax& syntax) {
  std::vector<std::string_view> names;
  for (const EffectName& e : syntax.effects) names.push_back(e.name);
  return nearestName(name, names);
}

std::string_view trimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  // A backslash escapes the blank that follows it.
  size_t slashes = 0;
  while (b - slashes > a && s[b - 1 - slashes] == '\\') ++slashes;
  if (slashes % 2 == 1 && b < s.size()) ++b;
  return s.substr(a, b - a);
}

std::string effectNameList(const CommandSyntax& syntax) {
  std::string out;
  for (const EffectName& e : syntax.effects) out += std::string(e.name) + ", ";
  // Turns the last comma into "or". A command without named effects skips this and yields just
  // "effect=N".
  if (!out.empty()) out.replace(out.size() - 2, 2, " or ");
  return out + "effect=N";
}

std::optional<std::string> SjisCodec::encode(std::string_view utf8Char) {
  std::string key(utf8Char);
  auto it = encoded_.find(key);
  if (it != encoded_.end()) return it->second;
  // The conversion puts '?' for what has no form, and nothing for what it drops.
  std::optional<std::string> result = utf8ToSjis(utf8Char);
  if (result->empty() || (result->find('?') != std::string::npos && utf8Char != "?")) result.reset();
  return encoded_.emplace(key, result).first->second;
}

std::optional<std::string> SjisCodec::decodeExactly(std::string_view sjisChar) {
  std::string key(sjisChar);
  auto it = decoded_.find(key);
  if (it != decoded_.end()) return it->second;
  std::optional<std::string> utf8 = sjisToUtf8(sjisChar);
  if (encode(*utf8) != key) utf8.reset();
  return decoded_.emplace(key, utf8).first->second;
}

// Looks only at the leading bits and checks nothing else; wellFormedLength does the strict test.
// The result is never 0, so loops that step by it always advance.
size_t utf8CharLength(uint8_t b) {
  if (b < 0x80) return 1;
  if ((b >> 5) == 6) return 2;
  if ((b >> 4) == 14) return 3;
  if ((b >> 3) == 30) return 4;
  return 1;
}

namespace {

// Length of the well-formed UTF-8 character at text[i], or 0 when it is not one.
size_t wellFormedLength(std::string_view text, size_t i) {
  auto at = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b = at(i);
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would pass U+10FFFF, so
  // neither counts as a lead byte. The same goes for a continuation byte standing alone.
  size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  // This must come before the loop below, which reads n - 1 bytes past the first.
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  // For these four lead bytes the range of the second byte is narrower than for other continuation
  // bytes.
  uint8_t second = at(i + 1);
  if (b == 0xE0 && second < 0xA0) return 0;  // overlong
  if (b == 0xED && second > 0x9F) return 0;  // a surrogate
  if (b == 0xF0 && second < 0x90) return 0;  // overlong
  if (b == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
  return n;
}

}  // namespace

size_t invalidUtf8At(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = wellFormedLength(text, i);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

std::string repairedUtf8(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = wellFormedLength(text, i);
    out += n == 0 ? std::string_view("?") : text.substr(i, n);
    i += n == 0 ? 1 : n;
  }
  return out;
}

std::string codePointName(std::string_view c) {
  uint32_t cp = 0;
  size_t n = c.empty() ? 0 : utf8CharLength(static_cast<uint8_t>(c[0]));
  // A stray or cut-off byte is named by its own value, and an empty string gives U+0000.
  if (n == 1 || n > c.size()) {
    cp = c.empty() ? 0 : static_cast<uint8_t>(c[0]);
  } else {
    // The mask keeps the payload bits of the lead byte, 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. For 0xC3 0xA9 this gives 3, and then 3 * 64 + 0x29 = 0xE9.
    cp = static_cast<uint8_t>(c[0]) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(c[k]) & 0x3F);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

int columnOf(std::string_view line, size_t offset) {
  int column = 1;
  // Steps by whole characters, so offset 3 after one three-byte character is column 2. An offset
  // past the end gives the column just after the last character.
  for (size_t i = 0; i < offset && i < line.size(); i += utf8CharLength(static_cast<uint8_t>(line[i])))
    ++column;
  return column;
}

std::string escapeSjis(SjisCodec& codec, std::string_view sjis, EscapeContext context) {
  std::string out;
  for (size_t i = 0; i < sjis.size();) {
    uint8_t b = static_cast<uint8_t>(sjis[i]);
    // A single-byte text is both first and last, so a lone space is escaped too.
    bool edge = i == 0 || i + 1 == sjis.size();
    if (b == 0x0A) {
      out += "\\n";
      ++i;
    } else if (b == '\\' || (b == '"' && context == EscapeContext::QuotedString)) {
      out += '\\';
      out += static_cast<char>(b);
      ++i;
    } else if ((b == ' ' || b == '\t') && edge && context == EscapeContext::MessageLine) {
      appendHex(out, b);  // the compiler trims white space at both ends of a line
      ++i;
    } else if ((b == '@' || b == '#') && i == 0 && context == EscapeContext::MessageLine) {
      out += '\\';
      out += static_cast<char>(b);
      ++i;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else {
      // A lead byte as the last byte has no partner and is tried alone.
      size_t n = isSjisLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
      std::optional<std::string> utf8;
      if (b >= 0x80) utf8 = codec.decodeExactly(sjis.substr(i, n));
      // Single bytes from 0x80 to 0xA0 are written as hex even when the converter round-trips
      // them. Half-width katakana start at 0xA1 and are kept as characters.
      if (utf8 && n == 1 && b < 0xA1) utf8.reset();
      if (utf8) {
        out += *utf8;
        i += n;
      } else {
        // Only the first byte of a failed pair is escaped, and the next one is then examined on
        // its own. The escape takes exactly two digits, so a letter or digit that follows is not
        // drawn into it.
        appendHex(out, b);
        ++i;
      }
    }
  }
  return out;
}

bool unescapeToSjis(SjisCodec& codec, std::string_view text, std::string& out, size_t& errorOffset,
                    std::string& error, std::vector<size_t>* offsets) {
  // Start of the plain text not yet converted. It is encoded in one go when an escape or the end
  // is reached.
  size_t run = 0;
  for (size_t i = 0; i < text.size();) {
    // Stepping by bytes works because every byte of a multi-byte UTF-8 character is 0x80 or above,
    // so a 0x5C is always a real backslash.
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    if (!encodeRun(codec, text, run, i, out, errorOffset, error, offsets)) return false;
    // Taken after the pending run is encoded, so the difference in size further down covers the
    // escape alone.
    size_t before = out.size(), escapeAt = i;
    if (i + 1 >= text.size()) {
      errorOffset = i;
      error = "a backslash at the end of the text; write \\\\ for a backslash";
      return false;
    }
    char c = text[i + 1];
    if (c == 'n') {
      out += '\n';
      i += 2;
    } else if (c == 'x') {
      // A digit beyond the end of the text counts as invalid, so a cut-off escape takes the error
      // path below.
      int hi = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
      int lo = i + 3 < text.size() ? hexValue(text[i + 3]) : -1;
      if (hi < 0 || lo < 0) {
        errorOffset = i;
        error = "expected two hex digits after \\x";
        return false;
      }
      // The byte goes straight to the output without passing the codec, which lets script text
      // carry bytes that form no character.
      out += static_cast<char>(hi * 16 + lo);
      i += 4;
    } else if (isAsciiPunctuation(static_cast<uint8_t>(c)) || c == ' ') {
      out += c;
      i += 2;
    } else {
      errorOffset = i;
      error = std::string("unknown escape \\") + c +
              "; expected \\\\, \\\", \\n, \\xHH or a backslash before punctuation";
      return false;
    }
    // The bytes of an escape all point at its backslash: a\x41b gives the output aAb with offsets
    // 0, 1 and 5.
    if (offsets) offsets->insert(offsets->end(), out.size() - before, escapeAt);
    run = i;
  }
  return encodeRun(codec, text, run, text.size(), out, errorOffset, error, offsets);
}

bool plainToSjis(SjisCodec& codec, std::string_view text, std::string& out, size_t& errorOffset,
                 std::string& error) {
  // A backslash is an ordinary character on this path, in contrast to unescapeToSjis.
  return encodeRun(codec, text, 0, text.size(), out, errorOffset, error);
}

std::string hexBytes(std::span<const uint8_t> bytes) {
  std::string out;
  // Room for two digits and the terminating null.
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

}  // namespace tavrin
