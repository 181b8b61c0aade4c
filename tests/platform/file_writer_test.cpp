// The file writer: batches land in order, a failed file stops its batch and is told on polling,
// a write that waits comes after everything queued before it, and a flush lets readers see it.
#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::TempFolder;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
std::string contents(const std::string& path) {
  std::vector<uint8_t> b = Harness::readFile(path);
  return {b.begin(), b.end()};
}

TEST(FileWriter, BatchesLandInOrderAndAFailureStopsItsBatchAndIsToldOnPolling) {
  TempFolder folder;
  ::mkdir("blocked", 0755);  // a folder where the file would go
  FileWriter writer;
  std::vector<FileWriter::Result> results;
  auto note = [&results](FileWriter::Result r) { results.push_back(r); };
  for (int i = 0; i < 50; ++i) writer.write({{"a", bytesOf("a" + std::to_string(i))}}, note);
  writer.write({{"b", bytesOf("b1")}, {"blocked", bytesOf("x")}, {"c", bytesOf("never")}}, note);
  writer.write({{"b", {}, true}}, note);
  // A folder of the player's is made, with its parents, before its first file.
  writer.write({{"made/on/write/d", bytesOf("d"), false, "made/on/write"}}, note);
  EXPECT_TRUE(results.empty());  // nothing is told before polling
  writer.flush();
  EXPECT_EQ(writer.pending(), 0u);
  EXPECT_EQ(contents("a"), "a49");  // the last of the batches for it
  EXPECT_FALSE(Harness::fileExists("c"));
  EXPECT_FALSE(Harness::fileExists("b"));  // removed by the last batch
  EXPECT_TRUE(testing::stillPlanted(testing::Plant::Folder, "blocked"));
  EXPECT_TRUE(testing::newFilesIn(".").empty());
  EXPECT_EQ(contents("made/on/write/d"), "d");
  EXPECT_TRUE(results.empty());
  writer.deliverFinished();
  ASSERT_EQ(results.size(), 53u);
  EXPECT_EQ(results[49].failed, -1);
  EXPECT_EQ(results[50].failed, 1);  // the second file of its batch
  EXPECT_EQ(results[50].error, EISDIR);
  EXPECT_EQ(results[51].failed, -1);  // removing a file is done once it is gone
  EXPECT_EQ(results[52].failed, -1);
  writer.deliverFinished();
  EXPECT_EQ(results.size(), 53u);
}

TEST(FileWriter, AWriteThatWaitsComesAfterEverythingQueuedAndLeavesNoResultBehind) {
  TempFolder folder;
  FileWriter writer;
  int told = 0;
  for (int i = 0; i < 20; ++i)
    writer.write({{"f", bytesOf("queued")}}, [&told](FileWriter::Result) { ++told; });
  EXPECT_EQ(writer.writeNow({{"f", bytesOf("now")}}).failed, -1);
  EXPECT_EQ(contents("f"), "now");
  ::mkdir("g", 0755);
  EXPECT_EQ(writer.writeNow({{"f", bytesOf("again")}, {"g", bytesOf("g")}}).failed, 1);
  EXPECT_EQ(contents("f"), "again");
  writer.deliverFinished();
  EXPECT_EQ(told, 20);  // the queued ones only
}

TEST(FileWriter, EverythingQueuedIsWrittenBeforeTheWriterEnds) {
  TempFolder folder;
  {
    FileWriter writer;
    for (int i = 0; i < 30; ++i) writer.write({{"h" + std::to_string(i), bytesOf("x")}});
  }
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(Harness::fileExists("h" + std::to_string(i))) << i;
}

}  // namespace
}  // namespace tavrin
