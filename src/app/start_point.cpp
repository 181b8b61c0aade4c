// Finding the start point: the script file and its messages, or the line tables beside the
// scripts that name a source file.
#include "app/start_point.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/script/line_table.h"
#include "game/script/script_format.h"
#include "platform/file_path.h"
#include "platform/sjis.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Turns the command line's wish into a script path and a message number. A script number is
// formatted straight into a path; a source line goes through the line tables, where the first
// table made from that source decides the result. Both ways end in hasMessage, which reads the
// script and counts its messages. The paths are relative, so the game folder must be the working
// directory, and a refusal leaves its reason in error.
constexpr char kScriptFolder[] = "Dat/Scr";

bool isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resolves links and dot parts so that two spellings of one file compare equal. The buffer from
// realpath is ours to free once copied; a path that cannot be resolved gives an empty string.
std::string canonical(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

// The messages of the script at a Shift-JIS path, or false with why not.
bool scriptMessages(const std::string& script, int32_t& count, std::string& error) {
  std::vector<uint8_t> file;
  ScriptFile parsed;
  const std::string name = sjisToUtf8(script);
  if (!readWholeFile(script, file)) {
    error = "there is no " + name + " in the game folder";
    return false;
  }
  if (!readScriptFile(file, parsed) || parsed.truncated()) {
    error = name + " is not a whole script file";
    return false;
  }
  count = countMessages(parsed.body);
  return true;
}

bool hasMessage(const std::string& script, int32_t message, std::string& error) {
  int32_t count = 0;
  if (!scriptMessages(script, count, error)) return false;
  if (message < count) return true;
  const std::string name = sjisToUtf8(script);
  // Numbers start at 0, so a script with 3 messages reports 0 to 2; one without messages needs its
  // own wording, as count - 1 would be -1.
  error = count == 0 ? name + " has no message"
                     : name + " has messages 0 to " + std::to_string(count - 1) +
                           "; there is no message " + std::to_string(message);
  return false;
}

// The number is padded to three digits: 7 becomes Dat/Scr/007.dat.
bool fromScriptNumber(const ProgramOptions& options, StartPoint& out, std::string& error) {
  char name[32];
  std::snprintf(name, sizeof name, "%s/%03d.dat", kScriptFolder, options.startScript);
  out.script = name;
  out.message = options.startMessage;
  return hasMessage(out.script, out.message, error);
}

// Every line table of the script folder, by name.
std::vector<fs::path> lineTables() {
  std::vector<fs::path> out;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(resolvePath(kScriptFolder), ec)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext == ".lines" && entry.is_regular_file(ec)) out.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the search a fixed order of tables.
  std::sort(out.begin(), out.end());
  return out;
}

bool fromSourceLine(const ProgramOptions& options, const std::string& shellFolder, StartPoint& out,
                    std::string& error) {
  const std::string& at = options.startAt;
  size_t colon = at.rfind(':');
  const std::string file = at.substr(0, colon);
  int line = 0;
  auto [end, ec] = std::from_chars(at.data() + colon + 1, at.data() + at.size(), line);
  if (ec != std::errc() || end != at.data() + at.size() || line < 1) {
    error = "line " + at.substr(colon + 1) + " cannot be a line of a source";
    return false;
  }

  std::string found;
  if (fs::path(file).is_absolute()) {
    if (isFile(file)) found = file;
  } else {
    for (const std::string& base : {shellFolder, std::string(".")})
      if (found.empty() && isFile(base + "/" + file)) found = base + "/" + file;
  }
  if (found.empty()) {
    error = "there is no " + file + " here or in the game folder";
    return false;
  }
  const std::string source = canonical(found);

  for (const fs::path& tablePath : lineTables()) {
    LineTable table;
    std::string why;
    std::vector<uint8_t> tableFile;
    if (!readWholeGameFile(tablePath.string(), tableFile) ||
        !table.parse({reinterpret_cast<const char*>(tableFile.data()), tableFile.size()}, why))
      continue;
    if (canonical((tablePath.parent_path() / table.source).string()) != source) continue;

    fs::path scriptPath = tablePath;
    scriptPath.replace_extension(".dat");
    const std::string script = findIgnoringCase(scriptPath.string());
    const std::string tableName = tablePath.lexically_normal().string();
    std::vector<uint8_t> scriptFile, sourceFile;
    if (!readWholeGameFile(script, scriptFile) || !table.matches(scriptFile)) {
      error = tableName + " was not made with " + script +
              " as it is now; build the game again (tavrin-script build)";
      return false;
    }
    if (table.sourceHash != 0 &&
        (!readWholeHostFile(found, sourceFile) || contentHash(sourceFile) != table.sourceHash)) {
      error = file + " was changed since " + script +
              " was built from it; build the game again (tavrin-script build), so that its lines "
              "are the game's";
      return false;
    }
    const LineTableRecord* record = table.recordAtLine(line);
    out.script = utf8ToSjis(fs::path(script).lexically_normal().string());
    out.message = record ? record->message : 0;
    if (!record || !hasMessage(out.script, out.message, error)) {
      error = "no message of " + script + " is written at line " + std::to_string(line) + " of " +
              file + " or after it";
      return false;
    }
    return true;
  }
  error = "no line table in " + std::string(kScriptFolder) + " was made from " + file +
          "; build the game (tavrin-script build) to make them";
  return false;
}

}  // namespace

// A source line takes precedence over a script number when both are given.
bool findStartPoint(const ProgramOptions& options, const std::string& shellFolder, StartPoint& out,
                    std::string& error) {
  if (!options.startAt.empty()) return fromSourceLine(options, shellFolder, out, error);
  return fromScriptNumber(options, out, error);
}

}  // namespace tavrin
