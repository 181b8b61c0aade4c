// Writing the generated pictures into the game folder and their previews beside it.
#include "art/output.h"

#include <sys/stat.h>

#include <cstdio>

#include "art/raster.h"

namespace tavrin::art {
namespace {

// Writes one picture into the game folder as TGA or BMP and, when a preview folder is set, a PNG
// copy beside it. Folders along the relative path are made first, because opening a file does not
// create them. A failed write prints its path and sets the shared flag, which later successes
// leave set.
void makeFolders(const std::string& base, const std::string& relative) {
  std::string path = base;
  size_t start = 0;
  while (start < relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    path = base + "/" + relative.substr(0, slash);
    ::mkdir(path.c_str(), 0755);
    start = slash + 1;
  }
}

// Without a slash, npos + 1 wraps to 0 and the whole name stays; "img/icon.tga" gives "icon.png".
std::string previewName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  return name.substr(0, name.rfind('.')) + ".png";
}

}  // namespace

void Output::write(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h,
                   bool tgaFile) const {
  makeFolders(game, path);
  bool ok = tgaFile ? writeTga(game + "/" + path, pixels, w, h) : writeBmp(game + "/" + path, pixels, w, h);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failed = true;
  }
  if (!preview.empty()) writePreview(preview + "/" + previewName(path), pixels, w, h, tgaFile);
}

}  // namespace tavrin::art
