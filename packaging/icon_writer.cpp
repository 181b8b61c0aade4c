// tavrin-icons: writes the window icon into a hicolor icon theme folder, as PNG at the desktop's
// usual sizes and as SVG, from the same drawing the window uses.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/window_icon.h"

namespace {

// Returns false after printing libpng's message, and main stops at the first size that fails.
bool writeIconPng(const std::filesystem::path& path, int size) {
  std::vector<uint32_t> argb = tavrin::makeWindowIcon(size);
  std::vector<png_byte> rgba;
  rgba.reserve(argb.size() * 4);
  // The icon's pixels are ARGB words and PNG wants bytes in the order R, G, B, A, hence the
  // shifts: 0x80FF4000 becomes FF 40 00 80.
  for (uint32_t p : argb)
    for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<png_byte>(p >> shift));
  // libpng's simplified interface needs the structure zeroed and its version set before use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  // The row stride of 0 tells libpng that the rows are packed without gaps, as rgba is filled.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "tavrin-icons: %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tavrin-icons <theme-folder> <icon-name>\n", stderr);
    return 2;
  }
  const std::filesystem::path theme = argv[1];
  const std::string name = argv[2];
  std::error_code error;
  for (int size : {48, 64, 128, 256}) {
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // The error is not looked at here: a folder that could not be made shows when the file in it
    // is opened.
    std::filesystem::create_directories(theme / folder / "apps", error);
    if (!writeIconPng(theme / folder / "apps" / (name + ".png"), size)) return 1;
  }
  std::filesystem::create_directories(theme / "scalable" / "apps", error);
  const std::filesystem::path svgPath = theme / "scalable" / "apps" / (name + ".svg");
  std::FILE* svg = std::fopen(svgPath.c_str(), "wb");
  std::string text = tavrin::windowIconSvg();
  bool written = svg && std::fwrite(text.data(), 1, text.size(), svg) == text.size();
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after fwrite
  // has succeeded.
  if (svg && std::fclose(svg) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "tavrin-icons: %s: cannot write\n", svgPath.c_str());
    return 1;
  }
  return 0;
}
