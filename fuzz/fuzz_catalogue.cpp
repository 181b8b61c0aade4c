// Fuzzes the reader of the program's message catalogues (gettext .mo files): any bytes as the
// file, then the program's own texts looked up in what was read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "resources/catalogue.h"
#include "resources/texts.h"

namespace {

const std::string& catalogueFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/tavrin-fuzz-catalogue-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    return std::string(folder) + "/tavrin.mo";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = catalogueFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  tavrin::Catalogue catalogue;
  if (!catalogue.load(path, tavrin::utf8ToSjis)) {
    if (catalogue.size() != 0) __builtin_trap();  // nothing is kept from a file refused
    return 0;
  }
  // Every answer is a whole C string: the translation, or the text asked for.
  for (const char* text : {tavrin::text::kAskRollBack, tavrin::text::kFailureTooLarge,
                           tavrin::text::kLabelBacklog, ""}) {
    const char* answer = catalogue.translate(text);
    if (!answer) __builtin_trap();
    volatile size_t length = std::strlen(answer);
    (void)length;
  }
  return 0;
}
