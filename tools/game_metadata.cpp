// Reading, checking and writing game.ini: one `key = value` a line, read field by field.
#include "game_metadata.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "script_language.h"

namespace tavrin {
namespace {

struct Key {
  const char* name;
  std::string GameMetadata::*field;
  bool required;
  const char* comment;
};

constexpr std::array<Key, 6> kKeys{{
    {"id", &GameMetadata::id, true,
     "The name of the game's package and of the command that starts it: lower-case letters,\n"
     "# digits, '+', '-' and '.'."},
    {"title", &GameMetadata::title, true, "The game's name in the menus and software centres."},
    {"version", &GameMetadata::version, true,
     "The version players get; raise it for every release (1.0, 1.1, 2.0~beta1)."},
    {"maker", &GameMetadata::maker, true,
     "Who made it, with an address players and package tools can write to."},
    {"homepage", &GameMetadata::homepage, false, "The game's page on the web (may stay empty)."},
    {"license", &GameMetadata::license, true,
     "The terms the game is shipped under, on one line (\"All rights reserved\", CC-BY-4.0)."},
}};

std::string trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Why the text cannot stand on one line of a package's files, or "".
std::string textProblem(const std::string& value) {
  if (size_t at = invalidUtf8At(value); at != std::string::npos)
    return "is not UTF-8 (byte " + std::to_string(at + 1) + ")";
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return "holds a control character";
  }
  return "";
}

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i += std::max<size_t>(1, utf8CharLength(static_cast<uint8_t>(utf8[i]))))
    ++n;
  return n;
}

bool lowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool asciiAlnum(char c) { return lowerOrDigit(c) || (c >= 'A' && c <= 'Z'); }

// Why the value is not right for the key, or "".
std::string valueProblem(const std::string& key, const std::string& value) {
  if (key == "id") {
    bool ok = value.size() >= 2 && value.size() <= 64 && lowerOrDigit(value[0]) &&
              std::all_of(value.begin(), value.end(), [](char c) {
                return lowerOrDigit(c) || c == '+' || c == '-' || c == '.';
              });
    if (!ok)
      return "is not a package name: 2 to 64 lower-case letters, digits, '+', '-' and '.', "
             "starting with a letter or a digit (for example my-game)";
    if (value == "tavrin") return "is the runtime's own name; choose the game's";
    return "";
  }
  if (std::string problem = textProblem(value); !problem.empty()) return problem;
  if (key == "title") {
    if (characters(value) > 60) return "is longer than 60 characters";
    return "";
  }
  if (key == "version") {
    bool ok = !value.empty() && value.size() <= 32 && value[0] >= '0' && value[0] <= '9' &&
              std::all_of(value.begin(), value.end(), [](char c) {
                return asciiAlnum(c) || c == '.' || c == '+' || c == '~';
              });
    return ok ? "" : "must start with a digit and hold only letters, digits, '.', '+' and '~' "
                     "(at most 32), for example 1.0 or 2.0~beta1";
  }
  if (key == "maker") {
    size_t open = value.rfind(" <");
    bool ok = open != std::string::npos && open > 0 && value.back() == '>';
    if (ok) {
      std::string name = value.substr(0, open), address = value.substr(open + 2);
      address.pop_back();
      size_t at = address.find('@');
      ok = name.find_first_of("<>,\"") == std::string::npos && at != std::string::npos && at > 0 &&
           at + 1 < address.size() && address.find('@', at + 1) == std::string::npos &&
           address.find_first_of(" <>,\"") == std::string::npos;
    }
    return ok ? "" : "must be a name and an e-mail address, as in `Yuuyake Works "
                     "<works@example.org>` (no comma or quote in the name)";
  }
  if (key == "homepage") {
    bool web = value.starts_with("http://") || value.starts_with("https://");
    bool plain = std::all_of(value.begin(), value.end(), [](char c) {
      return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\';
    });
    return value.empty() || (web && plain) ? "" : "must be an http:// or https:// address "
                                                  "without blanks or quotes, or empty";
  }
  if (key == "license") return value.size() > 200 ? "is longer than 200 bytes" : "";
  return "";
}

}  // namespace

std::string GameMetadata::makerName() const {
  size_t open = maker.rfind(" <");
  return open == std::string::npos ? maker : maker.substr(0, open);
}

bool parseGameMetadata(const std::string& text, GameMetadata& metadata,
                       std::vector<std::string>& problems) {
  const size_t before = problems.size();
  const std::string file = kGameMetadataFile;
  std::array<int, kKeys.size()> seenAt{};
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  int number = 0;
  for (size_t pos = 0; pos < body.size();) {
    size_t end = std::min(body.find('\n', pos), body.size());
    std::string line = trimmed(body.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    const std::string where = file + ":" + std::to_string(number) + ": error: ";
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      problems.push_back(where + "not a `key = value` line");
      continue;
    }
    std::string key = trimmed(std::string_view(line).substr(0, equals));
    std::string value = trimmed(std::string_view(line).substr(equals + 1));
    auto known = std::find_if(kKeys.begin(), kKeys.end(),
                              [&](const Key& k) { return key == k.name; });
    if (known == kKeys.end()) {
      std::string names;
      for (const Key& k : kKeys) names += std::string(names.empty() ? "" : ", ") + k.name;
      problems.push_back(where + "unknown key '" + key + "'; the keys are " + names);
      continue;
    }
    int& seen = seenAt[static_cast<size_t>(known - kKeys.begin())];
    if (seen) {
      problems.push_back(where + key + " is given twice (first at line " + std::to_string(seen) +
                         ")");
      continue;
    }
    seen = number;
    if (value.empty() && known->required) {
      problems.push_back(where + key + " is empty");
      continue;
    }
    if (std::string problem = valueProblem(key, value); !problem.empty()) {
      problems.push_back(where + key + " '" + value + "' " + problem);
      continue;
    }
    metadata.*(known->field) = value;
  }
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (!seenAt[i] && kKeys[i].required)
      problems.push_back(file + ": error: no " + kKeys[i].name + " line (" + kKeys[i].name +
                         " = …); " + kKeys[i].comment);
  return problems.size() == before;
}

bool readGameMetadata(const std::string& folder, GameMetadata& metadata,
                      std::vector<std::string>& problems) {
  std::ifstream in(folder + "/" + kGameMetadataFile, std::ios::binary);
  if (!in) {
    problems.push_back(std::string(kGameMetadataFile) +
                       ": error: missing from the game folder; it says what the game is called "
                       "and who made it, one `key = value` a line: " +
                       [] {
                         std::string keys;
                         for (const Key& k : kKeys)
                           keys += std::string(keys.empty() ? "" : ", ") + k.name;
                         return keys;
                       }() +
                       " (`tavrin-script new` writes one to copy)");
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseGameMetadata(text, metadata, problems);
}

std::string gameMetadataText(const GameMetadata& metadata) {
  std::string text =
      "# What the game is, for `tavrin-script dist`: the packages and archives it makes are named\n"
      "# and labelled from these lines. One `key = value` a line, UTF-8; # starts a comment.\n";
  for (const Key& k : kKeys) {
    const std::string& value = metadata.*(k.field);
    text += "\n# " + std::string(k.comment) + "\n" + k.name + " =" + (value.empty() ? "" : " ") +
            value + "\n";
  }
  return text;
}

std::string gameIdFrom(const std::string& name) {
  std::string id;
  for (char c : name) {
    char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lowerOrDigit(lower) || lower == '+' || lower == '.') id += lower;
    else if (!id.empty() && id.back() != '-') id += '-';
  }
  while (!id.empty() && !lowerOrDigit(id.front())) id.erase(0, 1);
  while (!id.empty() && id.back() == '-') id.pop_back();
  if (id.size() > 64) id.resize(64);
  while (!id.empty() && !lowerOrDigit(id.back())) id.pop_back();
  if (id.size() < 2 || id == "tavrin") id = "my-game";
  return id;
}

}  // namespace tavrin
