// Reading gettext's .mo format, choosing the language from the environment, and finding the
// catalogue beside the executable.
//
// The C library's gettext is not used: it ignores LANGUAGE and answers with the source text
// whenever the locale could not be set, and a fresh system often has no English locale installed.
// Reading the catalogue here keeps the choice to the variables alone.
#include "resources/catalogue.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#ifndef TAVRIN_LOCALE_FROM_BIN
#define TAVRIN_LOCALE_FROM_BIN "../share/locale"
#endif

namespace tavrin {
namespace {

constexpr uint32_t kMoMagic = 0x950412de;
constexpr char kDomain[] = "tavrin";

Catalogue& current() {
  static Catalogue catalogue;
  return catalogue;
}

// "en", "en_GB.UTF-8", "ja_JP" → the language there are texts for; empty for any other.
std::string languageOf(std::string_view name) {
  for (std::string_view l : {"ja", "en"}) {
    if (name.substr(0, 2) != l) continue;
    if (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@' || name[2] == '-')
      return std::string(l);
  }
  return {};
}

std::string executableFolder() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

bool isFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

bool Catalogue::load(const std::string& moFile, ToSjis toSjis) {
  std::ifstream in(moFile, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (mo.size() < 28) return false;

  const bool swapped = mo[0] == 0x95 && mo[1] == 0x04 && mo[2] == 0x12 && mo[3] == 0xde;
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > mo.size()) return 0;
    const uint8_t* p = mo.data() + at;
    return swapped ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                   : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
  };
  if (u32(0) != kMoMagic || (u32(4) >> 16) > 1) return false;
  const uint32_t count = u32(8), originals = u32(12), translations = u32(16);
  // A text is a length and an offset; it must lie inside the file with its terminating zero.
  auto text = [&](uint32_t table, uint32_t i, std::string_view& out) {
    uint64_t entry = uint64_t{table} + uint64_t{i} * 8;
    if (entry + 8 > mo.size()) return false;
    // Inside the file, so within a size_t.
    const size_t at = static_cast<size_t>(entry);
    uint32_t length = u32(at), offset = u32(at + 4);
    if (uint64_t{offset} + length + 1 > mo.size() || mo[offset + length] != 0) return false;
    out = std::string_view(reinterpret_cast<const char*>(mo.data()) + offset, length);
    return true;
  };

  std::unordered_map<std::string, std::string> texts;
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view source, translation;
    if (!text(originals, i, source) || !text(translations, i, translation)) return false;
    // The header (empty source), plural and context entries: the program has none of its own.
    if (source.empty() || translation.empty() || source.find('\0') != std::string_view::npos ||
        source.find('\x04') != std::string_view::npos)
      continue;
    texts[toSjis(source)] = toSjis(translation.substr(0, translation.find('\0')));
  }
  texts_ = std::move(texts);
  return true;
}

const char* Catalogue::translate(const char* sjis) const {
  if (!sjis || texts_.empty()) return sjis;
  auto it = texts_.find(sjis);
  return it == texts_.end() ? sjis : it->second.c_str();
}

bool isKnownLanguage(const std::string& name) { return !languageOf(name).empty(); }

std::string chooseLanguage(const std::string& asked) {
  if (std::string l = languageOf(asked); !l.empty()) return l;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      if (std::string l = languageOf(rest.substr(0, colon)); !l.empty()) return l;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(variable);
    if (!v || !*v) continue;
    std::string l = languageOf(v);
    return l.empty() ? "ja" : l;
  }
  return "ja";
}

std::string catalogueFile(const std::string& language) {
  std::string folder = executableFolder();
  if (folder.empty() || languageOf(language).empty()) return {};
  const std::string tail = "/" + language + "/LC_MESSAGES/" + kDomain + ".mo";
  for (const std::string& base : {folder + "/locale", folder + "/" + TAVRIN_LOCALE_FROM_BIN})
    if (isFile(base + tail)) return base + tail;
  return {};
}

std::string fillIn(const char* text, const std::string& value) {
  std::string out = text ? text : "";
  size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

const Catalogue& programTexts() { return current(); }

void installProgramTexts(Catalogue catalogue) { current() = std::move(catalogue); }

}  // namespace tavrin
