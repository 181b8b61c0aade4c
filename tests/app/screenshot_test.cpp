// Screenshots: F12 writes the back buffer as it is into the pictures folder, which comes from the
// environment, user-dirs.dirs or the desktop's default; names by date and time never overwrite.
#include "app/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/save_folder.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "support/harness.h"
#include "support/log_capture.h"
#include "support/png_reading.h"
#include "support/scoped_environment.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::LogCapture;
using testing::readPngPixels;
using testing::ScopedEnvironment;

TEST(Screenshot, F12WritesTheBackBufferAsItIsWithALogLine) {
  Harness h({.runBootScene = true});
  h.frame(2);
  ASSERT_NE(h.application->display, nullptr);
  ScopedEnvironment env({{"XDG_PICTURES_DIR", h.folder.path() + "/Pictures"}});
  Surface* back = h.application->display->backBuffer;
  ASSERT_EQ(back->width, 640);
  ASSERT_EQ(back->height, 480);
  for (int i = 0; i < 640 * 480; ++i)
    back->bits[i] = 0xFF000000u | static_cast<uint32_t>(static_cast<uint32_t>(i) * 2654435761u >> 8);
  std::vector<uint32_t> expected;  // top-down, as a picture file holds it
  for (int y = 479; y >= 0; --y)
    for (int x = 0; x < 640; ++x) expected.push_back(back->bits[y * 640 + x] & 0xFFFFFF);

  LogCapture log;
  h.platform.queueKey(Key::F12);
  h.pump();  // the key comes before the paint that would redraw the picture
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(h.folder.path() + "/Pictures/tavrin"))
    files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("tavrin-", 0), 0u);
  EXPECT_EQ(files[0].extension(), ".png");
  int width = 0, height = 0;
  EXPECT_EQ(readPngPixels(Harness::readFile(files[0].string()), width, height), expected);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_TRUE(log.has({"info: screenshot written to " + files[0].string()}));
}

// Never the save folder: without a word from the environment or user-dirs.dirs, the desktop's
// default pictures folder.
TEST(Screenshot, TheFolderComesFromTheEnvironmentUserDirsOrTheDesktopsDefault) {
  Harness h;
  const std::string home = h.folder.path() + "/home";
  const std::string dirs =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  Harness::writeFile(home + "/.config/user-dirs.dirs", {dirs.begin(), dirs.end()});
  const std::string other = "XDG_PICTURES_DIR=\"relative/Bilder\"\n";
  Harness::writeFile(home + "/other/user-dirs.dirs", {other.begin(), other.end()});
  struct Case {
    std::optional<std::string> pictures, configHome;
    std::string expected;
  };
  for (const Case& c : {Case{"/shots", std::nullopt, "/shots/tavrin"},
                        Case{"relative/shots", std::nullopt, home + "/Bilder/tavrin"},
                        Case{std::nullopt, std::nullopt, home + "/Bilder/tavrin"},
                        Case{std::nullopt, home + "/elsewhere", home + "/Pictures/tavrin"},
                        Case{std::nullopt, home + "/other", home + "/Pictures/tavrin"}}) {
    ScopedEnvironment env(
        {{"HOME", home}, {"XDG_PICTURES_DIR", c.pictures}, {"XDG_CONFIG_HOME", c.configHome}});
    EXPECT_EQ(screenshotFolder(), c.expected);
  }
}

TEST(Screenshot, NamesByTimeNeverOverwrite) {
  Harness h;
  // This moment is in the middle of November 2023, so the year and month are the same in every
  // time zone; the day and hour are not, and stay unchecked.
  std::time_t when = 1700000000;
  std::string first = screenshotFile(h.folder.path(), when);
  EXPECT_EQ(first.rfind(h.folder.path() + "/tavrin-2023-11-", 0), 0u) << first;
  // screenshotFile only picks a name, so the file has to be created here before that name counts
  // as taken.
  Harness::writeFile(first, {1});
  std::string second = screenshotFile(h.folder.path(), when);
  // The number goes before the extension: the last four characters, ".png", are cut off and
  // "-2.png" is put in their place.
  EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
}

}  // namespace
}  // namespace tavrin
