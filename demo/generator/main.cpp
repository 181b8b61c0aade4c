// tavrin-demo-assets: draws, synthesises and encodes the demo game's files into a game folder.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "assets.h"
#include "platform/text_rasteriser.h"

namespace tavrin::demo {

namespace {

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

}  // namespace tavrin::demo

int main(int argc, char** argv) {
  using namespace tavrin::demo;
  if (argc < 3) {
    std::fputs("usage: tavrin-demo-assets interface|backgrounds|characters|sounds|music <game> [<preview>]\n"
               "       tavrin-demo-assets movie <game> <ffmpeg>\n",
               stderr);
    return 2;
  }
  std::string what = argv[1];
  std::string game = argv[2];
  auto font = makeFont();
  Output out{game, argc > 3 && what != "movie" ? argv[3] : "", font.get()};
  ::mkdir(game.c_str(), 0755);
  if (!out.preview.empty()) ::mkdir(out.preview.c_str(), 0755);
  bool ok = true;
  if (what == "interface") makeInterface(out);
  else if (what == "backgrounds") makeBackgrounds(out);
  else if (what == "characters") makeCharacters(out);
  else if (what == "sounds") ok = makeSounds(game);
  else if (what == "music") ok = makeMusic(game);
  else if (what == "movie") ok = makeMovie(game, argc > 3 ? argv[3] : "ffmpeg", *font);
  else return 2;
  return ok && !out.failed ? 0 : 1;
}
