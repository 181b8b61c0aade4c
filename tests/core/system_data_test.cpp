// The system file: offsets, short files, and writes that never leave a cut file.
#include <gtest/gtest.h>

#include "core/application.h"
#include "resources/texts.h"
#include "support/harness.h"
#include "support/planted_files.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::HarnessOptions;

uint32_t word(const std::vector<uint8_t>& b, size_t offset) {
  return static_cast<uint32_t>(b[offset]) | (static_cast<uint32_t>(b[offset + 1]) << 8) | (static_cast<uint32_t>(b[offset + 2]) << 16) | (static_cast<uint32_t>(b[offset + 3]) << 24);
}

TEST(SystemData, FieldOffsetsAndDefaults) {
  SystemData d;
  d.fullScreen = 1;
  d.markRead(5, 37);
  d.textSpeed = 3;
  std::vector<uint8_t> b(SystemData::kFileSize);
  d.toBytes(b.data());
  EXPECT_EQ(b[0], 1);
  // A script has 1024 marks, which is 32 words, so the word is 5 * 32 + 37 / 32 = 161 and the bit
  // 37 % 32 = 5. The table starts at byte 4: 4 + 161 * 4 = 648.
  EXPECT_EQ(word(b, 648), 1u << 5);  // message 37 of script 5: word 161, bit 5
  EXPECT_EQ(b[32772], 1);            // skipReadOnly
  EXPECT_EQ(word(b, 32776), 3u);
  EXPECT_EQ(static_cast<int32_t>(word(b, 32780)), -1000);
  EXPECT_EQ(static_cast<int32_t>(word(b, 32784)), -2000);
  EXPECT_EQ(static_cast<int32_t>(word(b, 32788)), -2000);
  EXPECT_EQ(word(b, 32792), 2u);

  SystemData back;
  back.fromBytes(b.data(), b.size());
  EXPECT_TRUE(back.isRead(5, 37));
  EXPECT_FALSE(back.isRead(5, 36));
  EXPECT_EQ(back.textSpeed, 3);
}

TEST(SystemData, ReadMarksOutsideTheTableAreNeitherSetNorTested) {
  SystemData d;
  // One step outside on each side. Without a check, message 1024 of script 0 would land on message
  // 0 of script 1.
  for (auto [s, m] : {std::pair{-1, 0}, {256, 0}, {0, 1024}, {0, -1}}) {
    d.markRead(s, m);
    EXPECT_FALSE(d.isRead(s, m));
  }
  // Looks through the whole table, since a stray mark could sit where isRead was not asked.
  for (uint32_t w : d.readBits) ASSERT_EQ(w, 0u);
}

TEST(SystemData, ShortFileKeepsDefaultsBeyondItsEnd) {
  SystemData full;
  full.fullScreen = 1;
  full.textSpeed = 0;
  std::vector<uint8_t> b(SystemData::kFileSize);
  full.toBytes(b.data());
  SystemData d;
  d.fromBytes(b.data(), 32776);  // ends just before textSpeed
  EXPECT_EQ(d.fullScreen, 1);
  // The bytes held 0, so the 2 is the default and not something read past the given length.
  EXPECT_EQ(d.textSpeed, 2);
  EXPECT_EQ(d.musicVolume, -1000);
  // fullScreen was 1 from the call before; fromBytes goes back to the defaults first, even with no
  // bytes at all.
  d.fromBytes(b.data(), 0);
  EXPECT_EQ(d.fullScreen, 0);
}

TEST(SystemData, FirstStartShowsTheInformationBoxAndUsesDefaults) {
  Harness h({.systemFile = false});
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kSystemFileCreated);
  EXPECT_EQ(h.platform.dialogs[0].icon, DialogIcon::Information);
  EXPECT_EQ(h.application->system.textSpeed, 2);
  // The start only shows the box; no file appears until something is saved.
  EXPECT_FALSE(Harness::fileExists("Sav/System.sav"));
}

TEST(SystemData, SaveWithoutSavFolderWarnsAndKeepsTheRecord) {
  Harness h({.savFolder = false});
  h.platform.dialogs.clear();
  h.application->system.textSpeed = 1;
  h.application->saveSystemData();
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kSystemFileSaveFailed);
  EXPECT_EQ(h.platform.dialogs[0].icon, DialogIcon::Warning);
  // A failed save leaves the settings in memory as the player set them.
  EXPECT_EQ(h.application->system.textSpeed, 1);
}

TEST(SystemData, FailedWriteKeepsTheOldFileWhole) {
  Harness h;
  std::vector<uint8_t> before = Harness::readFile("Sav/System.sav");
  h.application->system.fullScreen = 1;
  {
    testing::FileSizeLimit limit(4096);  // the write fails midway
    h.application->saveSystemData();
  }
  EXPECT_EQ(Harness::readFile("Sav/System.sav"), before);
  EXPECT_TRUE(testing::newFilesIn("Sav").empty());
  ASSERT_FALSE(h.platform.dialogs.empty());
  EXPECT_EQ(h.platform.dialogs.back().text, text::kSystemFileSaveFailed);
}

}  // namespace
}  // namespace tavrin
