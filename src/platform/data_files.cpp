// Reading the environment's choice of font and soundfont.
#include "platform/data_files.h"

#include <cstdlib>

namespace tavrin {

std::string fontFileFromEnvironment() {
  const char* file = std::getenv("TAVRIN_FONT_FILE");
  return file ? std::string(file) : std::string();
}

std::string soundFontFile() {
  const char* file = std::getenv("TAVRIN_SOUNDFONT");
  return file && *file ? std::string(file) : std::string(TAVRIN_SOUNDFONT);
}

}  // namespace tavrin
