// Screenshots: the folder, the file name, and the back buffer written as PNG.
#include "app/screenshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "platform/png_writer.h"
#include "platform/user_dirs.h"

namespace tavrin {

std::string screenshotFolder() {
  std::string pictures = picturesFolder();
  return pictures.empty() ? pictures : pictures + "/tavrin";
}

std::string screenshotFile(const std::string& folder, std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "tavrin-%Y-%m-%d-%H%M%S", &local);
  std::string file = folder + "/" + stamp + ".png";
  struct stat st;
  // Counts up until stat finds nothing, so an earlier picture keeps its name: a second shot within
  // one second ends in -2, a third in -3.
  for (int n = 2; ::stat(file.c_str(), &st) == 0; ++n)
    file = folder + "/" + stamp + "-" + std::to_string(n) + ".png";
  return file;
}

void takeScreenshot(Application& a) {
  const Surface* picture = a.display ? a.display->backBuffer : nullptr;
  if (!picture || picture->width == 0) return;
  const std::string folder = screenshotFolder();
  if (folder.empty()) {
    logError("screenshot: not written: there is no home folder to find the pictures folder in");
    return;
  }
  int error = makeFolders(folder, 0755);
  const std::string file = error == 0 ? screenshotFile(folder, std::time(nullptr)) : folder;
  if (error == 0 && writePng(file, picture->bits, picture->width, picture->height, true, &error)) {
    logInfo("screenshot written to %s", file.c_str());
    return;
  }
  logError("screenshot %s: not written: %s", file.c_str(), std::strerror(error));
}

}  // namespace tavrin
