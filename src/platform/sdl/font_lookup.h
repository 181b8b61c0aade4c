// Finds the font file for a face name with fontconfig, falling back to a Japanese gothic.
#pragma once

#include <map>
#include <string>

namespace tavrin {

class FontLookup {
 public:
  // The file that stands for the face (Shift-JIS name); it always has Japanese glyphs when the
  // machine has any such font; the build's configured font file when fontconfig finds none.
  // Answers are cached.
  std::string fileFor(const std::string& faceSjis);

  // Without the cache, for a UTF-8 face name.
  static std::string lookUp(const std::string& faceUtf8);

 private:
  std::map<std::string, std::string> cache_;
};

}  // namespace tavrin
