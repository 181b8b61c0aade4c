// Reading and writing line tables, and the lookups by offset, message number and source line.
#include "game/script/line_table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace tavrin {
namespace {

// Turns line tables into text and back, and finds the record for a script offset, a message number
// or a source line. parse reads the header and then the records, whose offsets must rise strictly
// because the binary search in recordAt depends on that order. matches ties a table to one exact
// script by size and hash, so the game scene parses, then matches, and only then keeps the table
// for lookups.
constexpr std::string_view kMagic = "tavrin-line-table";
constexpr int kVersion = 1;

// Bounds a table read from disk can hold; a larger value is a damaged file, not a script.
constexpr int kMaxLine = 1 << 24;
constexpr size_t kMaxParts = 64;
// 2^40, or all a narrower size_t can count (from_chars refuses more on its own there).
constexpr size_t kMaxOffset = static_cast<size_t>(std::min<uint64_t>(uint64_t{1} << 40, SIZE_MAX));

std::string positionText(const SourcePosition& p) {
  return std::to_string(p.line) + ":" + std::to_string(p.column);
}

// The whole text must be the number: "12x" and an empty text fail. out may already be overwritten
// when this returns false, so callers give up on the value then.
template <typename T>
bool number(std::string_view s, T& out, T max) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || ptr != s.data() + s.size() || out > max) return false;
  if constexpr (std::is_signed_v<T>) return out >= 0;
  return true;
}

bool hexNumber(std::string_view s, uint64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool position(std::string_view s, SourcePosition& out) {
  size_t colon = s.find(':');
  return colon != std::string_view::npos && number(s.substr(0, colon), out.line, kMaxLine) &&
         number(s.substr(colon + 1), out.column, kMaxLine) && out.line > 0;
}

// Runs of spaces separate words and never yield empty ones. The views point into line and are
// valid only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

// 64-bit FNV-1a: the xor comes before the multiplication. Any change here makes tables already
// written fail matches.
uint64_t contentHash(std::span<const uint8_t> file) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : file) h = (h ^ b) * 1099511628211ull;
  return h;
}

// "src/001.tvs" gives "src/001.lines". Only a dot after the first character of the file name
// starts an extension, so "a.b/001" becomes "a.b/001.lines" and ".tvs" becomes ".tvs.lines".
std::string LineTable::pathFor(std::string_view scriptPath) {
  size_t slash = scriptPath.find_last_of("/\\");
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = scriptPath.rfind('.');
  std::string base(scriptPath.substr(0, dot != std::string_view::npos && dot > nameStart ? dot : scriptPath.size()));
  return base + ".lines";
}

std::string LineTable::write() const {
  char hash[32];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(scriptHash));
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  out += "script-size " + std::to_string(scriptSize) + "\n";
  out += std::string("script-hash ") + hash + "\n";
  out += "source " + source + "\n";
  if (sourceHash != 0) {
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(sourceHash));
    out += std::string("source-hash ") + hash + "\n";
  }
  out += "# offset, t (message) or c (command), message number, line:column, last line, parts\n";
  for (const LineTableRecord& r : records) {
    out += std::to_string(r.offset) + (r.text ? " t " : " c ") + std::to_string(r.message) + " " +
           positionText(r.start) + " " + std::to_string(r.lastLine);
    for (const SourcePosition& p : r.parts) out.append(" ").append(positionText(p));
    out += "\n";
  }
  return out;
}

bool LineTable::parse(std::string_view text, std::string& error) {
  *this = LineTable();
  bool haveMagic = false, haveSize = false, haveHash = false, haveSource = false;
  int lineNo = 0;
  size_t previous = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (!haveMagic) {
      auto w = words(line);
      int version = 0;
      if (w.size() != 2 || w[0] != kMagic || !number(w[1], version, 1 << 20))
        return fail("not a line table");
      if (version != kVersion) return fail("a line table of version " + std::to_string(version) +
                                           "; this program reads version " + std::to_string(kVersion));
      haveMagic = true;
    } else if (line.starts_with("source-hash ")) {
      if (!hexNumber(line.substr(12), sourceHash)) return fail("a bad source hash");
    } else if (line.starts_with("source ")) {
      // A table written on one system and edited on another may end its lines in any number of
      // carriage returns; none of them belongs to the path.
      std::string_view path = line.substr(7);
      while (path.ends_with('\r')) path.remove_suffix(1);
      source = std::string(path);
      haveSource = true;
    } else if (line.starts_with("script-size ")) {
      if (!number(line.substr(12), scriptSize, uint64_t{1} << 40)) return fail("a bad script size");
      haveSize = true;
    } else if (line.starts_with("script-hash ")) {
      if (!hexNumber(line.substr(12), scriptHash)) return fail("a bad script hash");
      haveHash = true;
    } else {
      auto w = words(line);
      LineTableRecord r;
      if (w.size() < 5 || w.size() > 5 + kMaxParts || !number(w[0], r.offset, kMaxOffset) ||
          (w[1] != "t" && w[1] != "c") || !number(w[2], r.message, kMaxLine) ||
          !position(w[3], r.start) || !number(w[4], r.lastLine, kMaxLine))
        return fail("not a record");
      r.text = w[1] == "t";
      if (r.lastLine < r.start.line) return fail("a record that ends before it starts");
      if (!records.empty() && r.offset <= previous) return fail("records out of order");
      for (size_t k = 5; k < w.size(); ++k) {
        SourcePosition p;
        if (!position(w[k], p)) return fail("not a record");
        r.parts.push_back(p);
      }
      previous = r.offset;
      records.push_back(std::move(r));
    }
  }
  if (!haveMagic) {
    error = "not a line table";
    return false;
  }
  if (!haveSize || !haveHash || !haveSource) {
    error = "the header lacks the script's size, hash or source";
    return false;
  }
  return true;
}

bool LineTable::load(const std::string& hostPath, std::string& error) {
  // Binary mode hands parse the bytes unchanged; it strips carriage returns itself.
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), error);
}

bool LineTable::matches(std::span<const uint8_t> scriptFile) const {
  return scriptFile.size() == scriptSize && contentHash(scriptFile) == scriptHash;
}

const LineTableRecord* LineTable::recordAt(size_t offset) const {
  // Finds the first record starting after offset, then steps back one. With records at 0, 10 and
  // 25, offset 12 gives the one at 10 and 25 its own; an offset past the last start gives the last
  // record.
  auto it = std::upper_bound(records.begin(), records.end(), offset,
                             [](size_t o, const LineTableRecord& r) { return o < r.offset; });
  return it == records.begin() ? nullptr : &*(it - 1);
}

const LineTableRecord* LineTable::message(int number) const {
  for (const LineTableRecord& r : records)
    if (r.text && r.message == number) return &r;
  return nullptr;
}

const LineTableRecord* LineTable::recordAtLine(int line) const {
  const LineTableRecord* next = nullptr;
  for (const LineTableRecord& r : records) {
    if (r.start.line <= line && line <= r.lastLine) return &r;
    if (r.start.line > line && (!next || r.start.line < next->start.line)) next = &r;
  }
  return next;
}

}  // namespace tavrin
