// The program's own texts in the player's language: the Japanese texts are the source, other
// languages come from gettext message catalogues (.mo files compiled from po/ at build time).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tavrin {

class Catalogue {
 public:
  // With nothing loaded every text is its own translation: Japanese.
  Catalogue() = default;

  // Turns a UTF-8 text of a catalogue file into the program's Shift-JIS.
  using ToSjis = std::string (*)(std::string_view utf8);
  // Reads a .mo file whose texts are UTF-8, each turned into Shift-JIS by toSjis (the platform's
  // code page, which the caller hands in). False, and nothing kept, when the file is missing or
  // is not a catalogue.
  bool load(const std::string& moFile, ToSjis toSjis);

  // The translation of a Shift-JIS source text, in Shift-JIS; the text itself when there is none.
  // The pointer lives as long as the catalogue.
  const char* translate(const char* sjis) const;
  size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<std::string, std::string> texts_;  // Shift-JIS source → Shift-JIS translation
};

// The languages there are texts for: "ja" (the source) and "en".
// The choice: the one asked for by name (--lang), else the first entry of LANGUAGE naming one of
// them, else LC_ALL, LC_MESSAGES or LANG (the first that is set) when it starts with one, else
// Japanese. The variables are read as they are: a locale that is not installed still counts.
std::string chooseLanguage(const std::string& asked);
// Whether a name (as given to --lang) names one of the languages.
bool isKnownLanguage(const std::string& name);

// The .mo file of a language: under locale/ beside the executable in the build tree, or under
// the installed share/locale. Empty when neither has it.
std::string catalogueFile(const std::string& language);

// The catalogue every program text is looked up in; Japanese until one is installed at start.
const Catalogue& programTexts();
void installProgramTexts(Catalogue catalogue);

// A program text in the player's language (Shift-JIS in, Shift-JIS out).
inline const char* tr(const char* sjis) { return programTexts().translate(sjis); }

// A text with its %s replaced by the value. Texts come from catalogue files: they are never
// handed to printf as a format.
std::string fillIn(const char* text, const std::string& value);

}  // namespace tavrin
