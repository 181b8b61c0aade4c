// The script compiler: messages, command lines, the choice block and the raw escapes.
#include "script_compiler.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/file_replace.h"
#include "platform/sjis.h"
#include "script_language.h"

namespace tavrin {
namespace {

// Both views point into the current source line, so a token is valid while that line's text lives.
// The offset is that of the opening quote when there is one, which is why code that reports a
// place inside a quoted token adds one.
struct Token {
  size_t offset = 0;  // in the line
  bool quoted = false;
  std::string_view text;  // a quoted token without its quotes, escapes still in it
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string describe(const Token& t) {
  const char* quote = t.quoted ? "\"" : "'";
  return std::string(quote).append(t.text).append(quote);
}

// Turns one source into a script in a single pass over its lines. Message lines gather in message_
// until an empty line, a command or the end of the source flushes them; commands are encoded at
// once; a choice collects its options until @end. All three reach body_ through emit, which also
// notes their source place for the line table. Errors are collected and the pass goes on, so one
// run can report several.
class Compiler {
 public:
  explicit Compiler(std::string_view source) : source_(source) {}
  CompiledScript run();

 private:
  // One physical line of a message, converted.
  struct MessagePart {
    int line = 0;
    std::string_view physical;  // the whole source line
    std::string_view text;      // the message part of it, trimmed
    // The converted bytes run parallel to offsets, which lets a check on the Shift-JIS bytes
    // report the column of the source character.
    std::string sjis;
    std::vector<size_t> offsets;  // source offset in the physical line of every byte of sjis
    size_t textStart = 0;         // offset of text in the physical line
  };

  void error(size_t offset, std::string message) { diagnose(true, offset, std::move(message)); }
  void warning(size_t offset, std::string message) { diagnose(false, offset, std::move(message)); }
  // The place comes from lineNo_ and line_, so code that reports on an earlier line has to set
  // these first and restore them afterwards.
  void diagnose(bool isError, size_t offset, std::string message) {
    out_.diagnostics.push_back({isError, lineNo_, columnOf(line_, offset), std::move(message)});
  }
  // Used as the place of an operand that is missing, since there is no token to point at.
  size_t endOfLine() const { return line_.size(); }

  bool tokenize(size_t from, std::vector<Token>& tokens);
  void messageLine(size_t start);
  void flushMessage();
  void commandLine(size_t at);
  void choiceLine(size_t start);
  void endChoice();
  void emit(const std::vector<uint8_t>& record, SourcePosition start, int lastLine,
            std::vector<SourcePosition> parts = {});

  std::optional<long long> number(const Token& t, long long min, long long max, const char* what);
  bool sjisOf(const Token& t, std::string& out);
  std::optional<std::string> pathOperand(const Token& t, const char* noun);
  std::optional<uint8_t> wordOrNumber(const Token& t, std::span<const EffectName> words,
                                      const char* what);
  std::optional<uint8_t> effectOperand(const Token& t, const CommandSyntax& syntax);
  void commandWithSyntax(const CommandSyntax& syntax, const std::vector<Token>& args);
  // Where the next emitted bytes come from.
  SourcePosition here(size_t offset) const { return {lineNo_, columnOf(line_, offset)}; }
  void buildLineTable();
  void hexLine(const std::vector<Token>& args, std::vector<uint8_t>& into);
  void headerLine(const std::vector<Token>& args, std::optional<int32_t>& field, const char* name);

  std::string_view source_;
  std::string_view line_;
  // A deque, because message parts and tokens hold views into these strings and emplace_back on a
  // deque leaves the existing elements where they are. In a vector, growth would move short
  // strings and leave the views dangling.
  std::deque<std::string> repairedLines_;  // lines that were not UTF-8, with '?' for the bad bytes
  int lineNo_ = 0;
  SjisCodec codec_;
  CompiledScript out_;
  std::vector<uint8_t> body_;
  std::vector<MessagePart> message_;
  // Empty until the source gives @length or @messages; run then uses the real body size and
  // message count instead.
  std::optional<int32_t> length_, messages_;
  int lengthLine_ = 0;
  // Together these detect a @rawfile mixed with anything else. The check waits for the end of the
  // source, so the order of the two does not matter.
  bool haveRawFile_ = false, haveOtherContent_ = false;
  int rawFileLine_ = 0;
  // The open choice block.
  bool inChoice_ = false;
  int choiceLine_ = 0;
  CommandRecord choice_;
  SourcePosition choiceStart_;
  // Source places of the option targets, in step with choice_.options: choiceLine adds to both or
  // to neither.
  std::vector<SourcePosition> choiceTargets_;
  // Where each run of emitted bytes came from, in body order.
  struct Place {
    // Offset in body_ of the first byte of the run; the offsets grow from one entry to the next,
    // which buildLineTable relies on.
    size_t offset = 0;
    SourcePosition start;
    int lastLine = 0;
    std::vector<SourcePosition> parts;
  };
  std::vector<Place> places_;
  // The first record that ends the flow of the file (jump, choice, return to the title).
  bool flowEnded_ = false, warnedUnreachable_ = false;
};

// Reads the source line by line, then closes what is still open, checks the header values and
// builds the result. It moves the results out at the end, so a Compiler serves for one run.
CompiledScript Compiler::run() {
  std::string_view rest = source_;
  // The UTF-8 byte order mark would otherwise count as the start of the first line and hide a '#'
  // or '@' there.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    line_ = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    // Removes the carriage return of a CRLF line ending, which is not a blank here and would
    // otherwise stay in the message or the last token.
    if (line_.ends_with('\r')) line_.remove_suffix(1);
    ++lineNo_;
    if (size_t bad = invalidUtf8At(line_); bad != std::string_view::npos) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<uint8_t>(line_[bad]));
      int column = columnOf(line_, bad);
      out_.diagnostics.push_back({true, lineNo_, column,
                                  std::string("not UTF-8 (byte ") + byte + " at column " +
                                      std::to_string(column) + "); save the file as UTF-8"});
      // The line keeps its place in the story (a message line stays one), so that no error
      // follows from this one.
      line_ = repairedLines_.emplace_back(repairedUtf8(line_));
    }
    size_t start = 0;
    while (start < line_.size() && isBlank(line_[start])) ++start;
    // An empty line ends the message being gathered. A comment line does not: the message lines
    // before and after it stay one message. The tests for '#' and '@' come before the one for an
    // open choice, so an option label starting with either must be quoted.
    if (start == line_.size()) {
      if (!inChoice_) flushMessage();
    } else if (line_[start] == '#') {
      // a comment
    } else if (line_[start] == '@') {
      commandLine(start);
    } else if (inChoice_) {
      choiceLine(start);
    } else {
      messageLine(start);
    }
  }
  ++lineNo_;
  line_ = {};
  // The last message usually has no empty line after it, so it is written here, before the body is
  // measured and counted.
  flushMessage();
  if (inChoice_) {
    lineNo_ = choiceLine_;
    line_ = {};
    error(0, "the choice is not closed; expected '@end' before the end of the file");
  }
  if (haveRawFile_ && haveOtherContent_) {
    lineNo_ = rawFileLine_;
    error(0, "@rawfile stands for the whole file; nothing else may be in the source");
  }
  if (length_) {
    // A negative length is accepted with an empty body alone. Otherwise the length may exceed the
    // body but not fall short of it: for a 20-byte body 20 and 30 pass and 19 is an error.
    bool fits = *length_ < 0 ? body_.empty() : body_.size() <= static_cast<size_t>(*length_);
    if (!fits) {
      out_.diagnostics.push_back({true, lengthLine_, 1,
                                  "@length " + std::to_string(*length_) + " is shorter than the " +
                                      std::to_string(body_.size()) + " bytes of the body"});
    }
  }
  out_.file.length = length_ ? *length_ : static_cast<int32_t>(body_.size());
  out_.file.messageCount = messages_ ? *messages_ : countMessages(body_);
  // Must run before body_ is moved into the result, as must the size and message count above,
  // because all of them read body_.
  buildLineTable();
  out_.file.body = std::move(body_);
  return std::move(out_);
}

// Walks the finished body record by record and, in step, the list of emitted runs. Both go forward
// through the body, so one pass is enough. With runs at 0, 10 and 14, a record at 12 gets the
// source place of the run at 10.
void Compiler::buildLineTable() {
  // Each record takes the place of the emitted bytes its first byte belongs to: a @raw line can
  // hold several records, or a record its bytes started on an earlier line.
  RecordWalker walker(body_);
  ScriptRecord r;
  int message = 0;
  size_t place = 0;
  while (walker.next(r)) {
    while (place + 1 < places_.size() && places_[place + 1].offset <= r.offset) ++place;
    if (places_.empty()) break;
    const Place& p = places_[place];
    LineTableRecord entry;
    entry.offset = r.offset;
    entry.text = r.kind == RecordKind::Text;
    // A text record gets its own number and moves the counter on; another record gets the number
    // of the message that comes next. Text, command, text gives 0, 1, 1.
    entry.message = entry.text ? message++ : message;
    entry.start = p.start;
    entry.lastLine = p.lastLine;
    // The parts describe the record that opens the run. A later record inside the same run gets
    // the start and last line but no parts.
    if (p.offset == r.offset) entry.parts = p.parts;
    out_.lines.records.push_back(std::move(entry));
  }
}

// Splits the rest of the line at blanks and appends to tokens. On false the error is already
// reported and tokens may hold the ones found before it, so callers give up on the line.
bool Compiler::tokenize(size_t from, std::vector<Token>& tokens) {
  size_t i = from;
  while (true) {
    while (i < line_.size() && isBlank(line_[i])) ++i;
    // A '#' starts a comment where a token could begin. Inside a token, as in a#b, it is an
    // ordinary character.
    if (i >= line_.size() || line_[i] == '#') return true;
    Token t;
    t.offset = i;
    if (line_[i] == '"') {
      size_t j = i + 1;
      while (j < line_.size() && line_[j] != '"') j += line_[j] == '\\' ? 2 : 1;
      // An escape steps over two characters, so a backslash at the end of the line can carry j
      // past the size; hence the test is not for equality.
      if (j >= line_.size()) {
        error(i, "expected a closing '\"' for this string");
        return false;
      }
      t.quoted = true;
      t.text = line_.substr(i + 1, j - i - 1);
      i = j + 1;
      if (i < line_.size() && !isBlank(line_[i])) {
        error(i, "expected a space after the closing '\"'");
        return false;
      }
    } else {
      size_t j = i;
      while (j < line_.size() && !isBlank(line_[j])) ++j;
      t.text = line_.substr(i, j - i);
      i = j;
    }
    tokens.push_back(t);
  }
}

// Appends the bytes of a record, or of a whole @raw line, to the body. Every byte of the body goes
// through here, so places_ covers it without gaps.
void Compiler::emit(const std::vector<uint8_t>& record, SourcePosition start, int lastLine,
                    std::vector<SourcePosition> parts) {
  haveOtherContent_ = true;
  // Has to come before the insert below, while the size of body_ is still the offset of the new
  // bytes.
  places_.push_back({body_.size(), start, lastLine, std::move(parts)});
  // Tested before the new record can set flowEnded_, so the jump that ends the flow is not itself
  // reported. The warning is given once, at the first record after it.
  if (flowEnded_ && !warnedUnreachable_) {
    warning(0, "the records from here on are never reached: the story has already left this file");
    warnedUnreachable_ = true;
  }
  body_.insert(body_.end(), record.begin(), record.end());
  // A command starts with a zero byte and its number. A message cannot be mistaken for one,
  // because flushMessage refuses a NUL in the text.
  if (record.size() >= 2 && record[0] == 0 &&
      (record[1] == cmd::Jump || record[1] == cmd::Choice || record[1] == cmd::ReturnToTitle))
    flowEnded_ = true;
}

void Compiler::messageLine(size_t start) {
  MessagePart part;
  part.line = lineNo_;
  part.physical = line_;
  part.text = trimBlanks(line_.substr(start));
  part.textStart = static_cast<size_t>(part.text.data() - line_.data());
  size_t errorOffset = 0;
  std::string problem;
  if (!unescapeToSjis(codec_, part.text, part.sjis, errorOffset, problem, &part.offsets)) {
    error(start + errorOffset, problem);
    return;
  }
  message_.push_back(std::move(part));
}

// Joins the gathered lines with line breaks, checks them against the text window's limits and
// emits them as one NUL-terminated record. The first problem stops the check and drops the whole
// message. It runs when a later line has already been read, so the current line is saved and put
// back.
void Compiler::flushMessage() {
  if (message_.empty()) return;
  std::vector<MessagePart> parts = std::move(message_);
  message_.clear();
  int savedLine = lineNo_;
  std::string_view savedText = line_;
  std::string text;
  int lines = 1, column = 0;
  bool ok = true;
  // Bytes are taken as the text window takes them: a lead byte and the byte after it are one
  // character, whatever that byte is.
  for (size_t p = 0; p < parts.size() && ok; ++p) {
    const MessagePart& part = parts[p];
    lineNo_ = part.line;
    line_ = part.physical;
    // Maps a byte of the converted text to its place in the source line. A byte past the last one
    // maps to the end of the text.
    auto at = [&](size_t byte) {
      return part.textStart + (byte < part.offsets.size() ? part.offsets[byte] : part.text.size());
    };
    if (p > 0) {
      text += '\n';
      ++lines;
      column = 0;
      if (lines == kMessageMaxLines + 1) {
        error(part.textStart, "a message has at most 4 lines; this is line 5 (an empty line "
                              "starts a new message)");
        ok = false;
        break;
      }
    }
    const std::string& b = part.sjis;
    for (size_t i = 0; i < b.size(); ++i) {
      uint8_t c = static_cast<uint8_t>(b[i]);
      if (c == 0) {
        error(at(i), "a message cannot hold a NUL byte: it would end the message there");
        ok = false;
        break;
      }
      // A line break within the converted text comes from an escape, since source lines are split
      // at theirs. It counts towards the same limit: two source lines with one such break each
      // make four lines.
      if (c == '\n') {
        column = 0;
        if (++lines == kMessageMaxLines + 1) {
          error(at(i), "a message has at most 4 lines; this line break starts line 5");
          ok = false;
          break;
        }
        continue;
      }
      if (isSjisLeadByte(c)) {
        bool last = i + 1 == b.size();
        // A lead byte takes the next byte with it. As the last byte of the message, or just before
        // a NUL, it would swallow the terminator and the text would run on into the next record.
        if ((last && p + 1 == parts.size()) || (!last && b[i + 1] == 0)) {
          error(at(i), "a Shift-JIS lead byte without its second byte at the end of the message");
          ok = false;
          break;
        }
        if (last || b[i + 1] == '\n') {
          error(at(i), "a Shift-JIS lead byte before a line break: the break would become part "
                       "of the character");
          ok = false;
          break;
        }
        // Steps onto the second byte, so that it is not tested as a character of its own, and
        // counts one column here and one below. With 62 bytes used, a full-width character makes
        // 64 and is refused, while a half-width one makes 63 and fits.
        ++i;
        ++column;
      }
      if (++column > kMessageMaxLineBytes) {
        // For a full-width character i is already on the second byte, so one is taken off to point
        // at the lead byte.
        error(at(i + 1 - (isSjisLeadByte(c) ? 2 : 1)),
              "this line of the message is longer than 63 bytes (a full-width character takes "
              "2); the rest does not fit the text window");
        ok = false;
        break;
      }
    }
    text += b;
  }
  int first = parts.front().line;
  lineNo_ = savedLine;
  line_ = savedText;
  if (!ok) return;
  std::vector<uint8_t> record(text.begin(), text.end());
  record.push_back(0);
  std::vector<SourcePosition> places;
  for (const MessagePart& part : parts)
    places.push_back({part.line, columnOf(part.physical, part.textStart)});
  // A warning from emit should name the first line of the message, not the line that caused the
  // flush.
  lineNo_ = first;
  emit(record, places.front(), parts.back().line, places);
  lineNo_ = savedLine;
}

// Parses a decimal number that must fill the whole token, so 12px is refused, as is a quoted
// number. An empty result means the error has been reported and the caller just returns.
std::optional<long long> Compiler::number(const Token& t, long long min, long long max,
                                          const char* what) {
  long long value = 0;
  const char* first = t.text.data();
  const char* last = first + t.text.size();
  // from_chars takes a minus sign but not a plus, so the plus is skipped here.
  if (!t.quoted && first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (t.quoted || ec != std::errc() || ptr != last) {
    error(t.offset, std::string("expected ") + what + ", found " + describe(t));
    return std::nullopt;
  }
  if (value < min || value > max) {
    error(t.offset, std::string("expected ") + what + " from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", found " + std::to_string(value));
    return std::nullopt;
  }
  return value;
}

bool Compiler::sjisOf(const Token& t, std::string& out) {
  size_t offset = 0;
  std::string problem;
  bool ok = t.quoted ? unescapeToSjis(codec_, t.text, out, offset, problem)
                     : plainToSjis(codec_, t.text, out, offset, problem);
  // The offset counts from the start of the token's text; for a quoted token one is added to step
  // over the opening quote.
  if (!ok) error(t.offset + (t.quoted ? 1 : 0) + offset, problem);
  return ok;
}

// A string operand must survive the record: no NUL (it would end the string) and no 0xFF (it
// would end the record for everything that walks records by their terminator).
std::optional<std::string> Compiler::pathOperand(const Token& t, const char* noun) {
  std::string sjis;
  if (!sjisOf(t, sjis)) return std::nullopt;
  if (sjis.empty()) {
    error(t.offset, std::string("expected ") + noun + ", found an empty string");
    return std::nullopt;
  }
  if (sjis.find('\0') != std::string::npos || sjis.find('\xFF') != std::string::npos) {
    error(t.offset, "a path cannot hold a NUL or a 0xFF byte");
    return std::nullopt;
  }
  // Measured after conversion, so a full-width character counts as two bytes, whatever its length
  // in UTF-8.
  if (sjis.size() > static_cast<size_t>(kPathMaxBytes)) {
    error(t.offset, "the path is " + std::to_string(sjis.size()) +
                        " bytes long in Shift-JIS; at most 255 fit");
    return std::nullopt;
  }
  return sjis;
}

// Accepts one of the listed words or a plain number. A token that looks like neither gets an error
// naming the words, while one that starts like a number goes to number, whose error can name the
// range.
std::optional<uint8_t> Compiler::wordOrNumber(const Token& t, std::span<const EffectName> words,
                                              const char* what) {
  if (!t.quoted)
    for (const EffectName& w : words)
      if (t.text == w.name) return w.value;
  bool numeric = !t.text.empty() && (t.text[0] == '-' || t.text[0] == '+' ||
                                     (t.text[0] >= '0' && t.text[0] <= '9'));
  if (!numeric) {
    std::string names;
    for (const EffectName& w : words) names += std::string(names.empty() ? "" : " or ") + w.name;
    error(t.offset, std::string("expected ") + what + " (" + names + " or a number), found " +
                        describe(t));
    return std::nullopt;
  }
  // The limit is 254 because a 0xFF byte would end the record early for code that walks records by
  // their terminator.
  auto v = number(t, 0, 254, what);
  if (!v) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

std::optional<uint8_t> Compiler::effectOperand(const Token& t, const CommandSyntax& syntax) {
  std::string where = std::string("@") + syntax.name;
  uint8_t value = 0;
  if (!t.quoted && t.text.starts_with("effect=")) {
    Token n = t;
    n.text.remove_prefix(7);
    n.offset += 7;
    auto v = number(n, 0, 254, "an effect number");
    if (!v) return std::nullopt;
    value = static_cast<uint8_t>(*v);
  } else {
    bool found = false;
    for (const EffectName& e : syntax.effects) {
      if (!t.quoted && t.text == e.name) {
        value = e.value;
        found = true;
      }
    }
    if (!found) {
      std::string expected = syntax.effects.empty() ? "nothing more (" + where + " has no effects)"
                                                    : "an effect: " + effectNameList(syntax);
      std::string nearest = t.quoted ? "" : nearestEffectName(t.text, syntax);
      error(t.offset, "expected " + expected + ", found " + describe(t) +
                          (nearest.empty() ? "" : "; did you mean '" + nearest + "'?"));
      return std::nullopt;
    }
  }
  if (!isListedEffect(syntax.number, value)) {
    error(t.offset, "effect " + std::to_string(value) + " of " + where +
                        " is one the game never ends; use " + effectNameList(syntax));
    return std::nullopt;
  }
  return value;
}

// Fills the record by going through the operands the syntax lists, with k as the next token to
// read. Any error returns before emit, so a faulty command leaves no bytes in the body.
void Compiler::commandWithSyntax(const CommandSyntax& syntax, const std::vector<Token>& args) {
  CommandRecord c;
  c.number = syntax.number;
  c.effect = syntax.defaultEffect;
  std::string where = std::string("@") + syntax.name;
  size_t k = 1;
  bool firstByte = true;
  std::vector<SourcePosition> paths;
  for (SyntaxOperand operand : syntax.operands) {
    const char* what = "";
    switch (operand) {
      case SyntaxOperand::Path: what = syntax.pathNoun; break;
      case SyntaxOperand::Slot: what = "a character slot"; break;
      case SyntaxOperand::X: what = "the x of the character's centre"; break;
      case SyntaxOperand::Keep: what = "keep or clear"; break;
      case SyntaxOperand::Colour: what = "white or black"; break;
      case SyntaxOperand::Month: what = "a month"; break;
      case SyntaxOperand::Day: what = "a day"; break;
    }
    if (k >= args.size()) {
      error(endOfLine(), std::string("expected ") + what + " after " +
                             (k == 1 ? where : describe(args[k - 1])));
      return;
    }
    const Token& t = args[k++];
    switch (operand) {
      case SyntaxOperand::Path: {
        auto path = pathOperand(t, what);
        if (!path) return;
        c.path = *path;
        paths.push_back(here(t.offset));
        break;
      }
      case SyntaxOperand::Slot: {
        auto v = number(t, 0, kCharacterSlots - 1, what);
        if (!v) return;
        c.slot = static_cast<uint8_t>(*v);
        break;
      }
      case SyntaxOperand::X: {
        auto v = number(t, -32768, 32767, what);
        if (!v) return;
        // The cast gives the two's complement bits, so both stored bytes can be tested: 255 is
        // 0x00FF and fails on the low byte, -2 is 0xFFFE and fails on the high byte.
        uint16_t bits = static_cast<uint16_t>(*v);
        if ((bits & 0xFF) == 0xFF || (bits >> 8) == 0xFF) {
          error(t.offset, "x " + std::to_string(*v) +
                              " would be stored with a 0xFF byte, which ends the record early; "
                              "move it by one pixel");
          return;
        }
        c.x = static_cast<int16_t>(*v);
        break;
      }
      case SyntaxOperand::Keep:
      case SyntaxOperand::Colour: {
        bool keep = operand == SyntaxOperand::Keep;
        auto v = keep ? wordOrNumber(t, kKeepWords, what) : wordOrNumber(t, kColourWords, what);
        if (!v) return;
        (firstByte ? c.byte1 : c.byte2) = *v;
        firstByte = false;
        break;
      }
      case SyntaxOperand::Month:
      case SyntaxOperand::Day: {
        bool month = operand == SyntaxOperand::Month;
        auto v = number(t, 0, month ? 12 : 31, what);
        if (!v) return;
        (firstByte ? c.byte1 : c.byte2) = static_cast<uint8_t>(*v);
        firstByte = false;
        break;
      }
    }
  }
  if (k < args.size()) {
    auto e = effectOperand(args[k++], syntax);
    if (!e) return;
    c.effect = *e;
  } else if (syntax.effectRequired) {
    error(endOfLine(), "expected " + effectNameList(syntax) + " after " +
                           (args.size() == 1 ? where : describe(args.back())));
    return;
  }
  if (k < args.size()) {
    error(args[k].offset, "expected the end of the line after " + describe(args[k - 1]) +
                              ", found " + describe(args[k]));
    return;
  }
  // commandLine has made sure that the name directly follows the '@', so one less than its offset
  // is the start of the command.
  emit(encodeCommand(c), here(args[0].offset - 1), lineNo_, paths);
}

// Reads tokens of hex digit pairs, which may be joined: 001F is the two bytes 00 and 1F. The bytes
// go into the target only when the whole line is good.
void Compiler::hexLine(const std::vector<Token>& args, std::vector<uint8_t>& into) {
  // @rawfile may stand without bytes, which gives an empty file.
  if (args.size() < 2 && args[0].text != "rawfile") {
    error(endOfLine(), "expected hex bytes after " + describe(args[0]));
    return;
  }
  std::vector<uint8_t> bytes;
  for (size_t k = 1; k < args.size(); ++k) {
    const Token& t = args[k];
    bool ok = !t.quoted && t.text.size() % 2 == 0;
    for (size_t i = 0; ok && i < t.text.size(); i += 2) {
      uint8_t v = 0;
      auto [ptr, ec] = std::from_chars(t.text.data() + i, t.text.data() + i + 2, v, 16);
      // Both digits must be consumed. In 0x1F the pair "0x" stops at the x, so a prefix is
      // refused.
      ok = ec == std::errc() && ptr == t.text.data() + i + 2;
      bytes.push_back(v);
    }
    if (!ok) {
      error(t.offset, "expected hex bytes such as 00 1F FF, found " + describe(t));
      return;
    }
  }
  into.insert(into.end(), bytes.begin(), bytes.end());
}

// Shared by @length and @messages. The field is set last, after all checks, so a set field means
// that a good value was given before.
void Compiler::headerLine(const std::vector<Token>& args, std::optional<int32_t>& field,
                          const char* name) {
  if (field) {
    error(args[0].offset, std::string("@") + name + " is given twice");
    return;
  }
  if (args.size() != 2) {
    error(args.size() < 2 ? endOfLine() : args[2].offset,
          std::string("expected one number after @") + name);
    return;
  }
  auto v = number(args[1], INT32_MIN, INT32_MAX, "a 32-bit number");
  if (!v) return;
  field = static_cast<int32_t>(*v);
  // The length can be compared with the body only at the end of the source, so its line is kept
  // for that error.
  if (&field == &length_) lengthLine_ = lineNo_;
}

void Compiler::commandLine(size_t at) {
  // Writes the waiting message first, so that its record comes before that of the command. Inside
  // a choice none can be waiting, because the @choice line has flushed it.
  if (!inChoice_) flushMessage();
  std::vector<Token> args;
  if (!tokenize(at + 1, args)) return;
  // The offset test refuses a blank between '@' and the name.
  if (args.empty() || args[0].offset != at + 1 || args[0].quoted) {
    error(at + 1, "expected a command name after '@'");
    return;
  }
  std::string_view name = args[0].text;
  if (inChoice_) {
    if (name != "end") {
      error(at, "expected an option (a label and a script path) or '@end' in the choice");
      return;
    }
    if (args.size() > 1) {
      error(args[1].offset, "expected the end of the line after @end");
      return;
    }
    endChoice();
    return;
  }
  if (name == "choice") {
    choice_ = CommandRecord{};
    choice_.number = cmd::Choice;
    choice_.effect = effect::choice::Wait;
    choiceStart_ = here(at);
    choiceTargets_.clear();
    for (size_t k = 1; k < args.size(); ++k) {
      const Token& t = args[k];
      bool isEffect = !t.quoted && t.text.starts_with("effect=");
      bool isReserved = !t.quoted && t.text.starts_with("reserved=");
      if (!isEffect && !isReserved) {
        error(t.offset, "expected effect=N or reserved=N after @choice, found " + describe(t));
        return;
      }
      Token n = t;
      size_t skip = isEffect ? 7 : 9;
      n.text.remove_prefix(skip);
      n.offset += skip;
      auto v = number(n, isEffect ? 1 : 0, 254, isEffect ? "an effect number" : "a byte");
      if (!v) return;
      (isEffect ? choice_.effect : choice_.reserved) = static_cast<uint8_t>(*v);
    }
    inChoice_ = true;
    choiceLine_ = lineNo_;
    return;
  }
  if (name == "end") {
    error(at, "@end without a @choice to close");
  } else if (name == "raw") {
    std::vector<uint8_t> bytes;
    hexLine(args, bytes);
    if (!bytes.empty()) emit(bytes, here(at), lineNo_);
  } else if (name == "trailing") {
    // Goes to the bytes kept apart from the body, so they count neither for the length nor for the
    // line table. Several @trailing lines add up.
    hexLine(args, out_.file.trailing);
    haveOtherContent_ = true;
  } else if (name == "rawfile") {
    haveRawFile_ = true;
    out_.wholeFileRaw = true;
    rawFileLine_ = lineNo_;
    hexLine(args, out_.rawFile);
  } else if (name == "length") {
    headerLine(args, length_, "length");
    haveOtherContent_ = true;
  } else if (name == "messages") {
    headerLine(args, messages_, "messages");
    haveOtherContent_ = true;
  } else if (const CommandSyntax* syntax = syntaxByName(name)) {
    commandWithSyntax(*syntax, args);
  } else {
    std::string nearest = nearestCommandName(name);
    error(args[0].offset, "unknown command @" + std::string(name) + "; expected one of " +
                              commandNameList() + (nearest.empty() ? "" : "; did you mean @" + nearest + "?"));
  }
}

// Reads one option, a label and a script path, and adds it to the open choice. A faulty option is
// reported and left out, and the choice stays open for the next line.
void Compiler::choiceLine(size_t start) {
  std::vector<Token> args;
  if (!tokenize(start, args)) return;
  if (args.size() < 2) {
    error(endOfLine(), "expected a script path after the option's label");
    return;
  }
  if (args.size() > 2) {
    error(args[2].offset, "expected the end of the line after the script path, found " +
                              describe(args[2]) + " (quote a label that holds spaces)");
    return;
  }
  ChoiceOption option;
  if (!sjisOf(args[0], option.label)) return;
  if (option.label.find('\0') != std::string::npos || option.label.find('\xFF') != std::string::npos) {
    error(args[0].offset, "a label cannot hold a NUL or a 0xFF byte");
    return;
  }
  if (option.label.size() > static_cast<size_t>(kChoiceLabelMaxBytes)) {
    error(args[0].offset, "the label is " + std::to_string(option.label.size()) +
                              " bytes long in Shift-JIS; at most 63 fit");
    return;
  }
  auto target = pathOperand(args[1], "a script path");
  if (!target) return;
  option.target = *target;
  if (choice_.options.size() == static_cast<size_t>(kChoiceMaxOptions)) {
    error(start, "a choice has at most 8 options");
    return;
  }
  choice_.options.push_back(std::move(option));
  choiceTargets_.push_back(here(args[1].offset));
}

// Closes the block even when it has no options, so that the lines after @end are read as story
// again.
void Compiler::endChoice() {
  inChoice_ = false;
  int endLine = lineNo_;
  if (choice_.options.empty()) {
    lineNo_ = choiceLine_;
    error(0, "a choice needs at least one option between @choice and @end");
    lineNo_ = endLine;
    return;
  }
  // Fits the signed byte, since choiceLine refuses a ninth option.
  choice_.optionCount = static_cast<int8_t>(choice_.options.size());
  // Emitted under the line of @choice, so that a warning from emit names the start of the block;
  // the line of @end is passed on as the last line.
  lineNo_ = choiceLine_;
  emit(encodeCommand(choice_), choiceStart_, endLine, choiceTargets_);
  lineNo_ = endLine;
}

}  // namespace

std::string formatDiagnostic(const std::string& sourceName, const Diagnostic& d) {
  std::string where = sourceName;
  if (d.line > 0) where.append(":").append(std::to_string(d.line));
  if (d.line > 0 && d.column > 0) where.append(":").append(std::to_string(d.column));
  return where + (d.error ? ": error: " : ": warning: ") + d.message;
}

bool CompiledScript::ok() const {
  for (const Diagnostic& d : diagnostics)
    if (d.error) return false;
  return true;
}

// A source with @rawfile is written byte for byte as given, without the header that
// writeScriptFile would make from the other fields.
std::vector<uint8_t> CompiledScript::bytes() const {
  return wholeFileRaw ? rawFile : writeScriptFile(file);
}

CompiledScript compileScript(std::string_view source) { return Compiler(source).run(); }

// Compiles one source and writes the script with its line table. With an error in the source it
// returns before any write, so an earlier output stays as it was.
bool compileScriptFile(const std::string& sourcePath, const std::string& outputPath,
                       std::vector<std::string>& report) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    report.push_back(sourcePath + ": error: cannot read the file");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CompiledScript compiled = compileScript(text.str());
  // Done before the test for errors, so that warnings reach the report of a successful compile
  // too.
  for (const Diagnostic& d : compiled.diagnostics) report.push_back(formatDiagnostic(sourcePath, d));
  if (!compiled.ok()) return false;
  std::vector<uint8_t> bytes = compiled.bytes();
  if (!writeFileReplacing(outputPath, bytes.data(), bytes.size())) {
    report.push_back(outputPath + ": error: cannot write the file");
    return false;
  }
  LineTable& table = compiled.lines;
  std::string tablePath = LineTable::pathFor(outputPath);
  // Sizes and hashes tie the table to this very script and source, so that a reader can tell when
  // either has changed since.
  table.scriptSize = bytes.size();
  table.scriptHash = contentHash(bytes);
  table.source = sourceNameFrom(tablePath, sourcePath);
  // The hash covers the file as read, with byte order mark and line endings, so a change in those
  // alone also makes the table out of date.
  const std::string& sourceText = text.str();
  table.sourceHash = contentHash({reinterpret_cast<const uint8_t*>(sourceText.data()), sourceText.size()});
  std::string tableText = table.write();
  // The script is already written and usable without its table, so a failure here is a warning and
  // the result stays true.
  if (!writeFileReplacing(tablePath, reinterpret_cast<const uint8_t*>(tableText.data()), tableText.size()))
    report.push_back(tablePath + ": warning: cannot write the line table; messages about this "
                                 "script will name offsets instead of source lines");
  return true;
}

// Names the source relative to the folder of the table, with forward slashes, so the pair can be
// moved together. Where no relative path exists, as between two Windows drives, the absolute path
// is used.
std::string sourceNameFrom(const std::string& tablePath, const std::string& sourcePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder = fs::absolute(fs::path(tablePath), ec).parent_path();
  fs::path source = fs::absolute(fs::path(sourcePath), ec);
  fs::path relative = fs::relative(source, folder, ec);
  return (ec || relative.empty() ? source : relative).generic_string();
}

}  // namespace tavrin
