// The file writer: batches land in order, a failed file stops its batch and is told on polling,
// a write that waits comes after everything queued before it, and a flush lets readers see it.
#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "support/harness.h"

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
  ::mkdir("blocked.new", 0755);  // where "blocked" would be written first
  FileWriter writer;
  std::vector<int> results;
  for (int i = 0; i < 50; ++i)
    writer.write({{"a", bytesOf("a" + std::to_string(i))}},
                 [&results](int failed) { results.push_back(failed); });
  writer.write({{"b", bytesOf("b1")}, {"blocked", bytesOf("x")}, {"c", bytesOf("never")}},
               [&results](int failed) { results.push_back(failed); });
  writer.write({{"b", {}, true}}, [&results](int failed) { results.push_back(failed); });
  EXPECT_TRUE(results.empty());  // nothing is told before polling
  writer.flush();
  EXPECT_EQ(writer.pending(), 0u);
  EXPECT_EQ(contents("a"), "a49");  // the last of the batches for it
  EXPECT_FALSE(Harness::fileExists("c"));
  EXPECT_FALSE(Harness::fileExists("b"));  // removed by the last batch
  EXPECT_FALSE(Harness::fileExists("blocked"));
  EXPECT_TRUE(results.empty());
  writer.deliverFinished();
  ASSERT_EQ(results.size(), 52u);
  EXPECT_EQ(results[49], -1);
  EXPECT_EQ(results[50], 1);   // the second file of its batch
  EXPECT_EQ(results[51], -1);  // removing a file is done once it is gone
  writer.deliverFinished();
  EXPECT_EQ(results.size(), 52u);
}

TEST(FileWriter, AWriteThatWaitsComesAfterEverythingQueuedAndLeavesNoResultBehind) {
  TempFolder folder;
  FileWriter writer;
  int told = 0;
  for (int i = 0; i < 20; ++i) writer.write({{"f", bytesOf("queued")}}, [&told](int) { ++told; });
  EXPECT_EQ(writer.writeNow({{"f", bytesOf("now")}}), -1);
  EXPECT_EQ(contents("f"), "now");
  ::mkdir("g.new", 0755);
  EXPECT_EQ(writer.writeNow({{"f", bytesOf("again")}, {"g", bytesOf("g")}}), 1);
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
