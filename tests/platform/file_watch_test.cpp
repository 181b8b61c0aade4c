// The file watch: what a write, a rename into place and a deletion in a watched folder report,
// and what it does not.
#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

TEST(FileWatch, TellsTheFilesWrittenRenamedIntoPlaceOrDeletedInAWatchedFolder) {
  testing::TempFolder folder;
  ::mkdir("watched", 0755);
  ::mkdir("other", 0755);
  FileWatch watch;
  ASSERT_TRUE(watch.ready());
  ASSERT_TRUE(watch.watchFolder("watched"));
  EXPECT_TRUE(watch.watchFolder("watched"));  // once is enough
  EXPECT_FALSE(watch.watchFolder("missing"));
  EXPECT_TRUE(watch.changes().empty());

  Harness::writeFile("watched/a.dat", {1, 2, 3});
  Harness::writeFile("other/b.dat", {1});
  std::vector<std::string> changes = watch.changes();
  ASSERT_FALSE(changes.empty());
  for (const std::string& c : changes) EXPECT_EQ(c, "watched/a.dat");
  EXPECT_TRUE(watch.changes().empty());  // each change is told once

  // A file written beside and renamed over the old one, as the tools write.
  Harness::writeFile("watched/.a.dat.new", {4});
  watch.changes();
  ASSERT_EQ(std::rename("watched/.a.dat.new", "watched/a.dat"), 0);
  changes = watch.changes();
  EXPECT_NE(std::find(changes.begin(), changes.end(), "watched/a.dat"), changes.end());

  std::remove("watched/a.dat");
  changes = watch.changes();
  EXPECT_NE(std::find(changes.begin(), changes.end(), "watched/a.dat"), changes.end());
}

}  // namespace
}  // namespace tavrin
