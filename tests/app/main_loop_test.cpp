// The frame loop: pacing on the virtual clock, scene ticks, activation and the close question.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>

#include "app/program_options.h"
#include "core/application.h"
#include "core/task.h"
#include "game/game_session.h"
#include "game/scenes.h"
#include "resources/texts.h"
#include "support/game_fixtures.h"
#include "support/harness.h"

namespace tavrin {
namespace {

using testing::Harness;

// Steps an application frame by frame on a headless platform and compares its frameMark, scene and
// dialogs with what each step should leave. The pacing tests advance the virtual clock by hand to
// stand for a frame's work, then measure how far frameMark moved. The scene and quit tests count
// calls through plain functions, so their counters are globals that a test must zero before use.
// Close, activate and terminate messages are queued on the platform first and take effect while
// h.frame() runs. The last tests do without the harness and hand runProgram a platform prepared
// for one startup outcome.
constexpr int64_t kTicksPerMilli = HeadlessPlatform::kFrequency / 1000;
constexpr double kFrame = 1000.0 / 60;

// Divides as double so that parts of a millisecond survive; the frame length of 16.67 ms could not
// be checked in whole ones.
double millis(int64_t ticks) { return static_cast<double>(ticks) / kTicksPerMilli; }

TEST(FramePacing, FirstFrameDoesNotWaitThenFramesAreMeasuredFromWaitToWait) {
  Harness h;
  h.platform.advanceClock(5000 * kTicksPerMilli);  // frameMark is still 0: long past
  int64_t start = h.platform.counter();
  h.frame();
  int64_t first = h.application->frameMark;
  EXPECT_LE(first - start, h.platform.yieldTicks);  // one yield only

  h.frame();
  EXPECT_GE(millis(h.application->frameMark - first), kFrame);
  // The 0.2 ms of slack is for the last yield, since the wait ends at the first clock reading past
  // the deadline and not exactly on it.
  EXPECT_LT(millis(h.application->frameMark - first), kFrame + 0.2);
}

// The lost time is dropped, not carried over. If it were carried, the next deadline would be mark
// + 33.3 ms, already past after 40 ms of work, and the third frame would follow at once.
TEST(FramePacing, AnOverrunEndsAfterOneYieldAndIsNotMadeUp) {
  Harness h;
  h.frame();
  int64_t mark = h.application->frameMark;
  h.platform.advanceClock(40 * kTicksPerMilli);  // a frame whose work took 40 ms
  h.frame();
  // An exact match works because only the test and the yields move the clock here: 40 ms of work
  // is past the 16.67 ms deadline, so a single yield is added.
  EXPECT_EQ(h.application->frameMark - mark, 40 * kTicksPerMilli + h.platform.yieldTicks);
  int64_t after = h.application->frameMark;
  h.frame();
  EXPECT_GE(millis(h.application->frameMark - after), kFrame);  // a full frame again
  EXPECT_LT(millis(h.application->frameMark - after), kFrame + 0.2);
}

TEST(FramePacing, TimeLeftIsSleptToJustShortOfTheDeadlineAndAnOverrunSleepsNot) {
  Harness h;
  h.frame();
  const int64_t mark = h.application->frameMark;
  // The deadline counts from the previous mark, not from the start of this frame, so the 5 ms of
  // work below comes out of the wait.
  const int64_t deadline = mark + static_cast<int64_t>(kFrame * kTicksPerMilli);
  h.platform.advanceClock(5 * kTicksPerMilli);  // the frame's work
  // The first frame may have slept too; clearing makes entry 0 belong to the frame under test.
  h.platform.sleeps.clear();
  h.frame();
  ASSERT_EQ(h.platform.sleeps.size(), 1u);
  EXPECT_LT(h.platform.sleeps[0], deadline);
  // Sleeps are recorded as the clock value to wake at, so they compare directly with the deadline.
  // The target must lie within the last millisecond before it.
  EXPECT_GT(h.platform.sleeps[0], deadline - kTicksPerMilli);
  // The yields take the rest: the wait ends at the first reading past the deadline.
  EXPECT_GE(h.application->frameMark, deadline);
  EXPECT_LE(h.application->frameMark, deadline + h.platform.yieldTicks);

  h.platform.sleeps.clear();
  h.platform.advanceClock(40 * kTicksPerMilli);
  h.frame();
  EXPECT_TRUE(h.platform.sleeps.empty());
}

int sceneRuns = 0;
void countingScene(Application*) { ++sceneRuns; }
// Adds 100 where countingScene adds 1, so the total tells which of the two ran: 101 would mean
// both did.
void otherScene(Application*) { sceneRuns += 100; }

TEST(FramePacing, InactiveRunsNoFrameAndReactivationDoesNotWait) {
  Harness h;
  sceneRuns = 0;
  h.application->scene = countingScene;
  h.frame();
  EXPECT_EQ(sceneRuns, 1);
  h.platform.queueActivate(false);
  // Three frames while inactive leave the count at 1, so the scene is skipped and not merely
  // delayed.
  h.frame(3);
  EXPECT_EQ(sceneRuns, 1);
  EXPECT_EQ(h.application->active, 0);
  // After a second away the old deadline is long past, so the first active frame costs at most one
  // yield and the scene runs at once.
  h.platform.advanceClock(1000 * kTicksPerMilli);
  h.platform.queueActivate(true);
  int64_t before = h.platform.counter();
  h.frame();
  EXPECT_EQ(sceneRuns, 2);
  EXPECT_LE(h.application->frameMark - before, h.platform.yieldTicks);
}

TEST(SceneTick, SwitchTakesEffectNextTickAndTheLastRequestWins) {
  Harness h;
  sceneRuns = 0;
  h.application->scene = countingScene;
  h.application->switchScene(idleScene);
  h.application->switchScene(otherScene);
  // A request must not touch the current scene pointer, since a scene may ask for a switch while
  // it is itself running.
  EXPECT_EQ(h.application->scene, countingScene);
  h.frame();
  // Exactly 100 shows that the switch came before the scene call of this tick and that
  // countingScene did not run once more.
  EXPECT_EQ(sceneRuns, 100);
  // A delay of 2 holds the scene back for two ticks, yet frameCount still goes up by 2: the delay
  // stops the scene, not the frame count.
  h.application->sceneDelay = 2;
  int before = h.application->frameCount;
  h.frame(2);
  EXPECT_EQ(sceneRuns, 100);
  EXPECT_EQ(h.application->frameCount, before + 2);
}

// One answer and its two independent results. No ends without saving, Cancel does neither, and a
// box that could not be shown counts as Yes, so progress is kept when nobody can be asked.
struct CloseCase {
  DialogAnswer answer;
  bool ends;
  bool saves;
};

class CloseQuestion : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseQuestion, AnswersDecideWindowAndFile) {
  Harness h({.systemFile = false});
  // Boxes put up during the start are dropped, so the size of 1 below counts the close question
  // alone.
  h.platform.dialogs.clear();
  h.platform.dialogAnswers.push_back(GetParam().answer);
  // A marker value: it is looked for in the saved file below, which proves that the live settings
  // were written.
  h.application->system.textSpeed = 3;
  h.platform.queueClose();
  h.frame(3);
  // Three frames ran after one close request, so a size of 1 also shows that the question is not
  // repeated after Cancel.
  ASSERT_EQ(h.platform.dialogs.size(), 1u);
  EXPECT_EQ(h.platform.dialogs[0].text, text::kAskClose);
  EXPECT_EQ(h.platform.dialogs[0].caption, text::kProductTitle);
  EXPECT_EQ(h.platform.dialogs[0].buttons, DialogButtons::YesNoCancel);
  EXPECT_EQ(h.quit, GetParam().ends);
  EXPECT_EQ(Harness::fileExists("Sav/System.sav"), GetParam().saves);
  if (GetParam().saves) {
    std::vector<uint8_t> file = Harness::readFile("Sav/System.sav");
    ASSERT_EQ(file.size(), SystemData::kFileSize);
    EXPECT_EQ(file[32776], 3);
  }
  if (GetParam().ends) {
    EXPECT_EQ(h.application->exitCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         ::testing::Values(CloseCase{DialogAnswer::Yes, true, true},
                                           CloseCase{DialogAnswer::No, true, false},
                                           CloseCase{DialogAnswer::Cancel, false, false},
                                           CloseCase{DialogAnswer::NotShown, true, true}));

int quitHooks = 0;
void countQuitHook(Application*) { ++quitHooks; }

// Asked to end from outside (a signal), the program ends as the close question's yes does but
// asks nothing; a system file that cannot be written is logged, never told in a box nobody may be
// there to answer.
TEST(CloseFromOutside, SavesTheSystemFileRunsTheQuitHookAndEndsWithoutABox) {
  for (bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "not writable");
    Harness h({.savFolder = writable, .systemFile = false});
    if (!writable) Harness::writeFile("Sav", {1});  // a file where the folder would be
    h.platform.dialogs.clear();
    h.application->hooks.beforeQuit = countQuitHook;
    quitHooks = 0;
    h.application->system.textSpeed = 3;
    h.platform.queue(TerminateEvent{SIGTERM});
    h.frame(3);
    EXPECT_TRUE(h.platform.dialogs.empty());
    EXPECT_TRUE(h.quit);
    EXPECT_EQ(h.application->exitCode, 0);
    EXPECT_EQ(quitHooks, 1);
    if (writable) {
      std::vector<uint8_t> file = Harness::readFile("Sav/System.sav");
      ASSERT_EQ(file.size(), SystemData::kFileSize);
      EXPECT_EQ(file[32776], 3);
    }
  }
}

// --fullscreen and --window count for their run: it starts in that mode, and the system file
// keeps the mode it had unless the player changes the mode in the run (Alt+Enter here, before the
// close question's yes writes the file).
struct RunModeCase {
  const char* what;
  uint8_t onFile;
  std::optional<bool> asked;
  int toggles;
  bool startsFullScreen;
  uint8_t stored;
};

class RunMode : public ::testing::TestWithParam<RunModeCase> {};

HeadlessPlatform* modePlatform = nullptr;
int modeToggles = 0;
bool startedFullScreen = false;

TEST_P(RunMode, TheSystemFileKeepsItsModeUnlessThePlayerChangesIt) {
  const RunModeCase& c = GetParam();
  testing::TempFolder folder;
  testing::writeScript("Dat/Scr/000.dat", "x\n");
  SystemData onFile;
  onFile.fullScreen = c.onFile;
  std::vector<uint8_t> bytes(SystemData::kFileSize);
  onFile.toBytes(bytes.data());
  Harness::writeFile("Sav/System.sav", bytes);

  HeadlessPlatform platform;
  modePlatform = &platform;
  modeToggles = c.toggles;
  GameSession session;
  GameHooks hooks = gameHooks(session);
  hooks.firstScene = [](Application* a) {
    bootScene(a);
    startedFullScreen = a->platform->isFullScreen();
    for (int i = 0; i < modeToggles; ++i) modePlatform->queueSysKey(Key::Return);
    modePlatform->dialogAnswers = {DialogAnswer::Yes};
    modePlatform->queueClose();
  };
  ProgramOptions options;
  options.fullScreen = c.asked;
  options.language = "ja";
  EXPECT_EQ(runProgram(platform, hooks, options), 0);
  EXPECT_EQ(startedFullScreen, c.startsFullScreen);
  std::vector<uint8_t> stored = Harness::readFile("Sav/System.sav");
  ASSERT_EQ(stored.size(), SystemData::kFileSize);
  EXPECT_EQ(stored[0], c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Program, RunMode,
    ::testing::Values(
        RunModeCase{"full screen for one run", 0, true, 0, true, 0},
        RunModeCase{"a window for one run", 1, false, 0, false, 1},
        RunModeCase{"the same mode asked again", 1, true, 0, true, 1},
        RunModeCase{"full screen and the player goes to a window", 1, true, 1, true, 0},
        RunModeCase{"full screen there and back by the player", 0, true, 2, true, 1},
        RunModeCase{"a window and the player goes full screen", 0, false, 1, false, 1},
        RunModeCase{"no option and the player changes the mode", 1, {}, 1, true, 0}),
    [](const auto& info) { return testing::testName(info.param.what); });

TEST(Program, SecondInstanceRaisesTheFirstAndExitsWithoutAWindow) {
  testing::TempFolder folder;
  HeadlessPlatform platform;
  platform.otherInstanceRunning = true;
  GameSession session;
  EXPECT_EQ(runProgram(platform, gameHooks(session)), 0);
  EXPECT_EQ(platform.otherInstanceRaised, 1);
  EXPECT_FALSE(platform.hasMainWindow());
  EXPECT_EQ(platform.dialogs.size(), 1u);  // it read the system file: the first-start box
}

TEST(Program, NoWindowIsAFailure) {
  testing::TempFolder folder;
  HeadlessPlatform platform;
  platform.failWindowCreation = true;
  GameSession session;
  EXPECT_NE(runProgram(platform, gameHooks(session)), 0);
}

}  // namespace
}  // namespace tavrin
