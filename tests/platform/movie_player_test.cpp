// The movie player's library is there only while a movie or a probe needs it: opened for each,
// closed after, and opened again for the next, without losing memory on the way (this program's
// leak check sees what a library unloaded with memory it kept would lose).
#include "platform/sdl/movie_player.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/thread_list.h"
#include "support/harness.h"
#include "support/movie_fixtures.h"
#include "support/outside_folder.h"
#include "support/scratch.h"

namespace tavrin {
namespace {

bool playerLoaded() {
  void* handle = ::dlopen("libmpv.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

TEST(MoviePlayerTest, TheLibraryIsMappedOnlyWhileAMovieOrAProbeNeedsIt) {
  if (!testing::commandOnPath("ffmpeg"))
    GTEST_SKIP() << "no ffmpeg on this machine to make the movie with";
  testing::TempFolder folder;
  const std::vector<uint8_t>& movie = testing::mpegMovie();
  ASSERT_FALSE(movie.empty()) << "ffmpeg made no movie";
  testing::Harness::writeFile("op.mpg", movie);
  EXPECT_FALSE(playerLoaded());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    MoviePlayer player;
    ASSERT_TRUE(player.open(folder.path() + "/op.mpg", [] {}));
    EXPECT_TRUE(playerLoaded());
    // Its threads go by the player's name, which is how its closing knows they are gone; none
    // runs a script, whose thread the player would not wait for.
    EXPECT_GT(ThreadList::countNamed("mpv/"), 0);
    EXPECT_EQ(ThreadList::countNamed("mpv/lua"), 0);
    player.close();
    EXPECT_EQ(ThreadList::countNamed("mpv/"), 0);
    EXPECT_FALSE(playerLoaded());
    MoviePlayer::Probe probe = MoviePlayer::probe(folder.path() + "/op.mpg", 15000);
    EXPECT_TRUE(probe.opened) << probe.problem;
    EXPECT_NEAR(static_cast<double>(probe.lengthMs), 1000, 100);
    EXPECT_EQ(ThreadList::countNamed("mpv/"), 0);
    EXPECT_FALSE(playerLoaded());
  }
}

// The player reads only a file inside the game folder, whatever path it is handed.
TEST(MoviePlayerTest, AMovieOutsideTheGameFolderDoesNotOpen) {
  testing::TempFolder folder;
  testing::OutsideFolder outside;
  outside.writeFile("op.mpg", {1, 2, 3});  // refused before a byte of it is read
  testing::makeLink(outside.path() + "/op.mpg", "op.mpg");
  MoviePlayer player;
  EXPECT_FALSE(player.open(outside.path() + "/op.mpg", [] {}));
  EXPECT_FALSE(player.open("op.mpg", [] {}));
  MoviePlayer::Probe probe = MoviePlayer::probe("op.mpg", 15000);
  EXPECT_FALSE(probe.opened);
  EXPECT_EQ(probe.problem, "no such file");
}

}  // namespace
}  // namespace tavrin
