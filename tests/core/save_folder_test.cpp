// The save folder: which one is chosen, the game's id, the player's folder made at the first
// write with nothing written elsewhere, and failed writes told with why.
#include "core/save_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/application.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "support/harness.h"
#include "support/log_capture.h"
#include "support/scoped_environment.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::HarnessOptions;
using testing::LogCapture;
using testing::ScopedEnvironment;
using testing::TempFolder;

// The tests put the save folder choice through a table of cases, then start whole applications on
// a chosen folder and look at the disk, the dialog boxes and the log. SaveFolderChoice builds a
// game folder and an environment for each row and compares the path that chooseSaveFolder picks.
// The later tests hand a SaveFolder::ofPlayer to the Harness, which saves through it.
// neverWritable takes the place of isWritableFolder where a row needs a Sav that refuses writes.
bool neverWritable(const std::string&) { return false; }

// What stands in the game folder before the choice. ReadOnly makes the same 0755 folder as
// Writable; the two differ only in the predicate handed to chooseSaveFolder.
enum class Sav { Missing, Writable, UpperCase, ReadOnly, AFile };

struct ChoiceCase {
  const char* what;
  Sav sav;
  // Empty where no folder is named. A trailing slash is dropped from the result: "/my/saves/"
  // gives "/my/saves".
  const char* named;
  // Must not be an empty string, since the test reads its first character to tell absolute from
  // relative.
  std::optional<std::string> xdgDataHome;
  const char* expected;  // "<data>" stands for the data home, "<id>" for the game's id
  bool madeOnWrite;
};

class SaveFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SaveFolderChoice, FollowsTheRules) {
  const ChoiceCase& c = GetParam();
  TempFolder game;
  if (c.sav == Sav::Writable || c.sav == Sav::ReadOnly) ::mkdir("Sav", 0755);
  if (c.sav == Sav::UpperCase) ::mkdir("SAV", 0755);
  if (c.sav == Sav::AFile) Harness::writeFile("Sav", {1});
  // HOME points into the temporary folder, so the fallback path is known beforehand and does not
  // depend on who runs the test.
  ScopedEnvironment env({{"HOME", game.path() + "/home"}, {"XDG_DATA_HOME", c.xdgDataHome}});

  SaveFolder f = chooseSaveFolder(game.path(), c.named,
                                  c.sav == Sav::ReadOnly ? neverWritable : isWritableFolder);
  std::string expected = c.expected;
  // rfind at position 0 is a prefix test, and 6 is the length of "<data>". With "/data/home" the
  // row expects "/data/home/tavrin/<id>"; with "rel/data" or nothing it expects
  // "/home/.local/share/tavrin/<id>" under the game folder.
  if (expected.rfind("<data>", 0) == 0)
    expected =
        (c.xdgDataHome && c.xdgDataHome->front() == '/' ? *c.xdgDataHome
                                                        : game.path() + "/home/.local/share") +
        expected.substr(6);
  // The id comes from gameId itself, so this checks only where the id goes; its form has a test of
  // its own below.
  if (size_t at = expected.find("<id>"); at != std::string::npos)
    expected.replace(at, 4, gameId(game.path()));
  EXPECT_EQ(f.path(), expected);
  EXPECT_EQ(f.madeOnFirstWrite(), c.madeOnWrite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFolderChoice,
    ::testing::Values(
        ChoiceCase{"the game's writable Sav", Sav::Writable, "", std::nullopt, "Sav", false},
        ChoiceCase{"a Sav shipped in capitals", Sav::UpperCase, "", std::nullopt, "SAV", false},
        ChoiceCase{"a Sav that cannot be written", Sav::ReadOnly, "", std::nullopt,
                   "<data>/tavrin/<id>", true},
        ChoiceCase{"no Sav", Sav::Missing, "", std::nullopt, "<data>/tavrin/<id>", true},
        ChoiceCase{"a file named Sav", Sav::AFile, "", std::nullopt, "<data>/tavrin/<id>", true},
        ChoiceCase{"no Sav, a data home", Sav::Missing, "", "/data/home", "<data>/tavrin/<id>",
                   true},
        ChoiceCase{"a relative data home is ignored", Sav::Missing, "", "rel/data",
                   "<data>/tavrin/<id>", true},
        ChoiceCase{"a named folder over a writable Sav", Sav::Writable, "/my/saves/", std::nullopt,
                   "/my/saves", true}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may hold only letters, digits and underscores and must differ from each other:
      // "no Sav, a data home" becomes "no_Sav__a_data_home".
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SaveFolder, TheGameIdIsTheFolderNameAndAHashOfItsPath) {
  std::string a = gameId("/games/yukiakari");
  EXPECT_EQ(a.rfind("yukiakari-", 0), 0u);
  EXPECT_EQ(a.size(), std::string("yukiakari-").size() + 8);
  EXPECT_EQ(gameId("/games/yukiakari/"), a);
  EXPECT_NE(gameId("/other/yukiakari"), a);  // two games of one name never share saves
  // The root has no folder name, so "game" takes its place before the hash.
  EXPECT_EQ(gameId("/").rfind("game-", 0), 0u);
}

TEST(SaveFolder, APlayersFolderIsMadeAtTheFirstWriteAndNothingIsWrittenElsewhere) {
  TempFolder data;
  // None of the three levels below the temporary folder exists yet, so the first write has to make
  // the parents too.
  const std::string folder = data.path() + "/share/tavrin/game-0123abcd";
  const SaveFolder saves = SaveFolder::ofPlayer(folder);
  {
    Harness h({.savFolder = false, .saves = saves});
    EXPECT_FALSE(Harness::fileExists(data.path() + "/share"));  // reading made nothing
    h.application->system.textSpeed = 3;
    h.application->saveSystemData();
    EXPECT_EQ(h.platform.dialogs.size(), 1u);                 // only the first-start box
    EXPECT_TRUE(std::filesystem::is_empty(h.folder.path()));  // nothing in the game folder
  }
  std::vector<uint8_t> file = Harness::readFile(folder + "/System.sav");
  ASSERT_EQ(file.size(), SystemData::kFileSize);
  // The low byte of textSpeed, enough for a value as small as 3.
  EXPECT_EQ(file[32776], 3);
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The folder is open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  Harness again({.savFolder = false, .saves = saves});
  EXPECT_TRUE(again.platform.dialogs.empty());  // the system file is found where it was put
  // The default is 2, so a 3 can only have come from the file.
  EXPECT_EQ(again.application->system.textSpeed, 3);
}

TEST(SaveFolder, AFailedWriteSaysWhyAndWhereInTheBoxAndTheLog) {
  TempFolder game;
  // A plain file in the middle of a path makes the write fail with ENOTDIR whatever rights the
  // user has, and the box gives it the same reason as a missing folder.
  Harness::writeFile("not-a-folder", {1});
  LogCapture log;
  Harness h({.saves = SaveFolder::ofPlayer(game.path() + "/not-a-folder/saves")});
  EXPECT_TRUE(log.has({"info: system file ", "not there"}));
  // Drops the boxes of the start, so that the one counted below belongs to the failed write.
  h.platform.dialogs.clear();
  h.application->saveSystemData();
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kSystemFileSaveFailed);
  EXPECT_EQ(h.platform.dialogs[0].detail,
            std::string(text::kFailureNoFolder) + "\n" +
                utf8ToSjis("保存先：" + game.path() + "/not-a-folder/saves"));
  EXPECT_TRUE(log.has(
      {"error: system file ", "/not-a-folder/saves/System.sav", "not saved: Not a directory"}));
}

struct ReasonCase {
  int error;
  std::string reason;  // Shift-JIS
};

TEST(SaveFolder, TheReasonComesFromTheError) {
  SaveFolder f = SaveFolder::ofPlayer("/somewhere");
  for (const ReasonCase& c :
       {ReasonCase{ENOSPC, text::kFailureDiskFull}, ReasonCase{EDQUOT, text::kFailureDiskFull},
        ReasonCase{EACCES, text::kFailureNoPermission},
        ReasonCase{EROFS, text::kFailureNoPermission}, ReasonCase{ENOENT, text::kFailureNoFolder},
        ReasonCase{EFBIG, text::kFailureTooLarge},
        ReasonCase{EIO, std::strerror(EIO)}}) {
    std::string d = f.describeFailure(c.error);
    EXPECT_EQ(d.substr(0, d.find('\n')), c.reason) << c.error;
  }
}

}  // namespace
}  // namespace tavrin
