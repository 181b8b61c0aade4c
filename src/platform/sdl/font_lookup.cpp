// fontconfig matching: the named face when it has Japanese glyphs, else a Japanese monospace gothic.
#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include "platform/data_files.h"
#include "platform/sjis.h"

namespace tavrin {
namespace {

// Hiragana, katakana and a common kanji: a face without them cannot show the system's texts.
bool coversJapanese(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) return false;
  for (FcChar32 c : {0x3042u, 0x30A2u, 0x6587u})
    if (!FcCharSetHasChar(charset, c)) return false;
  return true;
}

// The best match for the pattern, or empty when it has no file or no Japanese glyphs.
std::string match(FcPattern* pattern) {
  std::string file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  if (font) {
    FcChar8* path = nullptr;
    if (coversJapanese(font) && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string FontLookup::lookUp(const std::string& faceUtf8) {
  if (std::string chosen = fontFileFromEnvironment(); !chosen.empty()) return chosen;
  if (!FcInit()) return TAVRIN_FONT_FILE;
  std::string file;
  if (!faceUtf8.empty()) {
    FcPattern* named = FcPatternCreate();
    FcPatternAddString(named, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceUtf8.c_str()));
    file = match(named);
  }
  if (file.empty()) {
    // fontconfig has no alias for the gothic face the texts name; take what stands in for it.
    FcPattern* gothic = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:spacing=mono"));
    if (gothic) file = match(gothic);
  }
  if (file.empty()) {
    FcPattern* japanese = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (japanese) file = match(japanese);
  }
  return file.empty() ? std::string(TAVRIN_FONT_FILE) : file;
}

std::string FontLookup::fileFor(const std::string& faceSjis) {
  auto it = cache_.find(faceSjis);
  if (it != cache_.end()) return it->second;
  std::string file = lookUp(sjisToUtf8(faceSjis));
  cache_.emplace(faceSjis, file);
  return file;
}

}  // namespace tavrin
