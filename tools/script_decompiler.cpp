// The decompiler: every record is written in the language when compiling that text gives its bytes
// back, and as raw bytes otherwise.
#include "script_decompiler.h"

#include <cstdio>
#include <optional>

#include "game/script/script_format.h"
#include "platform/file_replace.h"
#include "platform/sjis.h"
#include "script_compiler.h"
#include "script_language.h"

namespace tavrin {
namespace {

// A longer run is split, so 20 bytes come out as one line of 16 and one line of 4.
constexpr size_t kHexPerLine = 16;

// run walks the records of the body. For each complete one, message or command drafts script text,
// and verify compiles that draft by itself and compares the result with the record. A draft is
// kept only when the bytes match, so a wrong draft costs readability but not bytes. hexLines
// writes the records that have no confirmed draft.
class Decompiler {
 public:
  explicit Decompiler(bool offsets) : offsets_(offsets) {}
  std::string run(std::span<const uint8_t> file);

 private:
  void hexLines(const char* directive, std::span<const uint8_t> bytes, const std::string& why);
  std::string message(std::span<const uint8_t> text);
  std::optional<std::string> command(std::span<const uint8_t> record);
  std::optional<std::string> bareWord(std::string_view sjis);
  std::string word(std::string_view sjis);
  std::string quoted(std::string_view sjis);
  // Compiles the text alone; its reason for failing, or "" when it gives exactly these bytes.
  std::string verify(const std::string& text, std::span<const uint8_t> bytes);

  bool offsets_;
  // Shared by all records of a run, so a character converted once is afterwards only looked up.
  SjisCodec codec_;
  std::string out_;
};

std::string Decompiler::run(std::span<const uint8_t> file) {
  ScriptFile script;
  if (!readScriptFile(file, script)) {
    out_ += "# Shorter than a script header: the file's bytes as they are.\n";
    // hexLines writes nothing for an empty span, so an empty file needs its bare directive written
    // here.
    if (file.empty()) out_ += "@rawfile\n";
    hexLines("@rawfile", file, "");
    return out_;
  }
  std::span<const uint8_t> body = script.body;
  int32_t messages = countMessages(body);
  out_ += "# " + std::to_string(messages) + (messages == 1 ? " message" : " messages") + ".\n";
  // The header's own length and message count are written only where they disagree with the body,
  // so a consistent file shows neither directive.
  if (script.length != static_cast<int32_t>(body.size()))
    out_ += "@length " + std::to_string(script.length) + "  # the body holds " +
            std::to_string(body.size()) + " bytes\n";
  if (script.messageCount != messages) out_ += "@messages " + std::to_string(script.messageCount) + "\n";
  out_ += "\n";

  RecordWalker walker(body);
  ScriptRecord r;
  // Counts text records from 0, including those that end up as raw bytes. The offset comment
  // prints the value before it is raised, so the first message is number 0.
  int messageNumber = 0;
  while (walker.next(r)) {
    auto bytes = body.subspan(r.offset, r.size);
    if (offsets_) {
      char line[64];
      std::snprintf(line, sizeof line, "# offset 0x%04zX", r.offset);
      out_ += line;
      if (r.kind == RecordKind::Text) out_ += ", message " + std::to_string(messageNumber);
      out_ += "\n";
    }
    if (r.kind == RecordKind::Text) ++messageNumber;
    // An empty why is what lets text through below, so each branch that produces no text has to
    // set a reason.
    std::string text, why;
    if (!r.complete) {
      why = r.kind == RecordKind::Text ? "a message cut short by the end of the body"
                                       : "a command cut short by the end of the body";
    } else if (r.kind == RecordKind::Text) {
      // The last byte of a complete text record is left out of the draft, but verify still
      // compares the whole record, that byte included.
      text = message(bytes.first(bytes.size() - 1));
      why = verify(text, bytes);
    } else if (auto line = command(bytes)) {
      text = *line;
      why = verify(text, bytes);
    } else {
      // A number that has a layout got here because its operands could not be decoded. The choice
      // is tested separately because the syntax table does not hold it.
      why = syntaxByNumber(bytes[1]) || bytes[1] == cmd::Choice
                ? "command " + std::to_string(bytes[1]) + ": the operands do not fit its layout"
                : "command " + std::to_string(bytes.size() > 1 ? bytes[1] : 0) +
                      " does not exist";
    }
    if (why.empty()) {
      out_ += text;
      if (r.kind == RecordKind::Text) out_ += "\n";  // the empty line that ends the message
    } else {
      hexLines("@raw", bytes, why);
    }
  }
  if (!script.trailing.empty()) {
    out_ += "\n";
    hexLines("@trailing", script.trailing, "bytes after the body");
  }
  return out_;
}

void Decompiler::hexLines(const char* directive, std::span<const uint8_t> bytes,
                          const std::string& why) {
  // The directive is repeated on every line, while the reason is added to the first line only.
  for (size_t i = 0; i < bytes.size(); i += kHexPerLine) {
    out_ += std::string(directive) + " " + hexBytes(bytes.subspan(i, std::min(kHexPerLine, bytes.size() - i)));
    if (i == 0 && !why.empty()) out_ += "  # " + why;
    out_ += "\n";
  }
}

std::string Decompiler::message(std::span<const uint8_t> text) {
  std::string_view sjis(reinterpret_cast<const char*>(text.data()), text.size());
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The index runs one past the last byte so that the piece after the final line feed is collected
  // too: "A" followed by 0x0A gives the two lines "A" and "".
  for (size_t i = 0; i <= sjis.size(); ++i) {
    if (i == sjis.size() || sjis[i] == '\n') {
      lines.push_back(sjis.substr(start, i - start));
      start = i + 1;
    }
  }
  bool anyEmpty = false;
  for (std::string_view l : lines) anyEmpty = anyEmpty || l.empty();
  // An empty line ends a message in script text, so a message that contains one cannot be spread
  // over several lines. It is written as a single line with its line feeds escaped: A, 0x0A, 0x0A,
  // B becomes A\n\nB.
  if (anyEmpty) return escapeSjis(codec_, sjis, EscapeContext::MessageLine) + "\n";
  std::string out;
  for (std::string_view l : lines) out += escapeSjis(codec_, l, EscapeContext::MessageLine) + "\n";
  return out;
}

std::optional<std::string> Decompiler::bareWord(std::string_view sjis) {
  // An empty word would be invisible on the line, and a leading quote or # would read as the start
  // of a quoted string or a comment. The caller falls back to quotes for these.
  if (sjis.empty() || sjis[0] == '"' || sjis[0] == '#') return std::nullopt;
  std::string out;
  for (size_t i = 0; i < sjis.size();) {
    uint8_t b = static_cast<uint8_t>(sjis[i]);
    // A backslash passes through unescaped here, because bare words are read without escapes.
    if (b > 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (b < 0x80) return std::nullopt;
    // Both bytes of a pair are taken together, since the second may look like ASCII: in 0x83 0x5C
    // the 0x5C is half of a katakana, not a backslash.
    size_t n = isSjisLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
    auto utf8 = codec_.decodeExactly(sjis.substr(i, n));
    // The full-width space would split the word for a reader, though not for the compiler.
    if (!utf8 || *utf8 == "\xE3\x80\x80") return std::nullopt;
    out += *utf8;
    i += n;
  }
  return out;
}

std::string Decompiler::quoted(std::string_view sjis) {
  return std::string("\"").append(escapeSjis(codec_, sjis, EscapeContext::QuotedString)).append("\"");
}

std::string Decompiler::word(std::string_view sjis) {
  auto bare = bareWord(sjis);
  return bare ? *bare : quoted(sjis);
}

std::optional<std::string> Decompiler::command(std::span<const uint8_t> record) {
  CommandRecord c;
  if (!decodeCommand(record, c)) return std::nullopt;
  if (c.number == cmd::Choice) {
    std::string out = "@choice";
    // Fields at their usual value are left out to keep the block short; verify turns the record
    // into raw bytes if the compiler fills in something else.
    if (c.effect != effect::choice::Wait) out += " effect=" + std::to_string(c.effect);
    if (c.reserved != 0) out += " reserved=" + std::to_string(c.reserved);
    out += "\n";
    for (const ChoiceOption& o : c.options) out += "  " + quoted(o.label) + " " + word(o.target) + "\n";
    return out + "@end\n";
  }
  const CommandSyntax* syntax = syntaxByNumber(c.number);
  if (!syntax) return std::nullopt;
  // A value without a keyword is written as a number, so for the keep operand 1 gives "keep" and 2
  // gives "2".
  auto byteWord = [](uint8_t v, std::span<const EffectName> words) {
    for (const EffectName& w : words)
      if (w.value == v) return std::string(w.name);
    return std::to_string(v);
  };
  std::string out = std::string("@") + syntax->name;
  // Path, slot and x have fields of their own, while the remaining operands share byte1 and byte2
  // in order. For "date" the month takes byte1 and the day byte2; for "scene" the path uses
  // neither, so the keep operand takes byte1.
  bool firstByte = true;
  for (SyntaxOperand operand : syntax->operands) {
    out += " ";
    uint8_t byte = firstByte ? c.byte1 : c.byte2;
    switch (operand) {
      case SyntaxOperand::Path: out += word(c.path); break;
      case SyntaxOperand::Slot: out += std::to_string(c.slot); break;
      case SyntaxOperand::X: out += std::to_string(c.x); break;
      case SyntaxOperand::Keep: out += byteWord(byte, kKeepWords); break;
      case SyntaxOperand::Colour: out += byteWord(byte, kColourWords); break;
      // These bytes are read as signed, so 0xFF is written as -1.
      case SyntaxOperand::Month:
      case SyntaxOperand::Day: out += std::to_string(static_cast<int8_t>(byte)); break;
    }
    if (operand != SyntaxOperand::Path && operand != SyntaxOperand::Slot && operand != SyntaxOperand::X)
      firstByte = false;
  }
  // The effect is dropped only when it equals the default and the command does not insist on one,
  // so "snow" always shows its effect. A value without a name is written as effect=N.
  if (c.effect != syntax->defaultEffect || syntax->effectRequired) {
    std::string name = "effect=" + std::to_string(c.effect);
    for (const EffectName& e : syntax->effects)
      if (e.value == c.effect) name = e.name;
    out += " " + name;
  }
  return out + "\n";
}

std::string Decompiler::verify(const std::string& text, std::span<const uint8_t> bytes) {
  CompiledScript compiled = compileScript(text);
  // The first error becomes the comment beside the raw bytes. Diagnostics that are not errors do
  // not reject the draft.
  for (const Diagnostic& d : compiled.diagnostics)
    if (d.error) return d.message;
  if (compiled.file.body.size() != bytes.size() ||
      !std::equal(bytes.begin(), bytes.end(), compiled.file.body.begin()))
    return "bytes the language does not write this way";
  return "";
}

}  // namespace

std::string decompileScript(std::span<const uint8_t> file, bool offsets) {
  return Decompiler(offsets).run(file);
}

bool decompileScriptFile(const std::string& inputPath, const std::string& outputPath, bool offsets,
                         std::vector<std::string>& report) {
  std::vector<uint8_t> bytes;
  // Binary mode matters on platforms whose text mode would translate line endings inside the data.
  std::FILE* f = std::fopen(inputPath.c_str(), "rb");
  if (!f) {
    report.push_back(inputPath + ": error: cannot read the file");
    return false;
  }
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  std::string text = decompileScript(bytes, offsets);
  if (outputPath.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
  }
  if (!writeFileReplacing(outputPath, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
    report.push_back(outputPath + ": error: cannot write the file");
    return false;
  }
  return true;
}

}  // namespace tavrin
