// The writer against a hostile folder: whatever stands at a name it tries is left as it was and
// another name is taken; a link at the final name is replaced, a folder there fails the write.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::Plant;
using testing::TempFolder;

const std::vector<uint8_t> kData = {'n', 'e', 'w', 0, 1, 2};

// The mode the writer asks for shows whole under this mask.
class FileReplaceTest : public ::testing::Test {
 protected:
  FileReplaceTest() : mask_(::umask(022)) {}
  ~FileReplaceTest() override { ::umask(mask_); }

 private:
  mode_t mask_;
};

TEST_F(FileReplaceTest, NothingAtANameTriedIsWrittenThroughAndTheFileStillLandsInPlace) {
  const Plant tried[] = {Plant::LinkToFile, Plant::DanglingLink, Plant::LinkToFolder, Plant::Folder,
                         Plant::File};
  struct Row {
    const char* what;
    std::optional<Plant> atFinalName;
  };
  const Row rows[] = {
      {"nothing at the final name", std::nullopt},
      {"an old file at the final name", Plant::File},
      {"a link to a file outside at the final name", Plant::LinkToFile},
      {"a dangling link at the final name", Plant::DanglingLink},
      {"a link to a folder at the final name", Plant::LinkToFolder},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    if (row.atFinalName) testing::plant(*row.atFinalName, "out.bin");
    std::vector<std::string> planted;
    for (Plant p : tried) {
      planted.push_back("out.bin." + std::string(1, static_cast<char>('a' + planted.size())) +
                        ".new");
      testing::plant(p, planted.back());
    }
    int asked = 0;
    auto names = [&asked] { return std::string(1, static_cast<char>('a' + asked++)); };
    int error = 0;
    ASSERT_TRUE(writeFileReplacing("out.bin", kData.data(), kData.size(), &error, names))
        << std::strerror(error);
    EXPECT_TRUE(testing::isRegularFile("out.bin"));
    EXPECT_EQ(Harness::readFile("out.bin"), kData);
    struct stat st;
    ASSERT_EQ(::stat("out.bin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    for (size_t i = 0; i < planted.size(); ++i)
      EXPECT_TRUE(testing::stillPlanted(tried[i], planted[i])) << planted[i];
    testing::expectOutsideUntouched();
    EXPECT_EQ(testing::newFilesIn("."), planted);  // nothing of the writer's left beside them
  }
}

TEST_F(FileReplaceTest, AFolderAtTheFinalNameFailsTheWriteAndLeavesNoNewFile) {
  TempFolder folder;
  testing::plant(Plant::Folder, "out.bin");
  int error = 0;
  EXPECT_FALSE(writeFileReplacing("out.bin", kData.data(), kData.size(), &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_TRUE(testing::stillPlanted(Plant::Folder, "out.bin"));
  EXPECT_TRUE(testing::newFilesIn(".").empty());
}

TEST_F(FileReplaceTest, WhenEveryNameTriedIsTakenTheWriteFailsAndTouchesNothing) {
  TempFolder folder;
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  Harness::writeFile("out.bin", old);
  testing::plant(Plant::LinkToFile, "out.bin.a.new");
  int error = 0;
  EXPECT_FALSE(writeFileReplacing("out.bin", kData.data(), kData.size(), &error,
                                  [] { return std::string("a"); }));
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(Harness::readFile("out.bin"), old);
  EXPECT_TRUE(testing::stillPlanted(Plant::LinkToFile, "out.bin.a.new"));
  testing::expectOutsideUntouched();
  EXPECT_EQ(testing::newFilesIn("."), std::vector<std::string>{"out.bin.a.new"});
}

}  // namespace
}  // namespace tavrin
