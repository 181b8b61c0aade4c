// The main loop: messages first, then one frame while active; and the program's whole life.
#include "app/main_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "app/start_point.h"
#include "core/log.h"
#include "core/save_folder.h"
#include "core/task.h"
#include "platform/file_path.h"
#include "platform/folder_lock.h"
#include "platform/platform_log.h"
#include "platform/sjis.h"
#include "platform/user_dirs.h"
#include "resources/catalogue.h"
#include "resources/texts.h"

namespace tavrin {

bool runOnce(Application& a) {
  WindowMessage m;
  while (a.platform->peekMessage(m)) {
    if (const auto* quit = std::get_if<QuitEvent>(&m)) {
      a.exitCode = quit->exitCode;
      return false;
    }
    windowProc(a, m);
  }
  // A save finished in the background tells its failure now, between frames.
  a.writer.deliverFinished();
  if (a.active == 1) {
    a.tickScene();
    TaskList::runUpdates();
    a.waitFrame();
  } else {
    a.platform->waitMessage();
  }
  return true;
}

namespace {

constexpr char kFirstScript[] = "Dat/Scr/000.dat";

int runApplication(Platform& platform, GameHooks game, SaveFolder saves,
                   std::optional<bool> fullScreen, RunOptions run = {}) {
  auto* application =
      new Application(&platform, text::kProductTitle, 640, 480, game, std::move(saves));
  // This run's mode over the system file's; from here on the display service keeps the field,
  // and the file its own mode until the player changes it.
  if (fullScreen) {
    application->fullScreenOnFile = application->system.fullScreen;
    application->system.fullScreen = *fullScreen ? 1 : 0;
  }
  application->run = std::move(run);
  application->setFrameRate(60);
  TaskList::init();
  int code = 0;
  if (!application->activateOtherInstance()) {
    if (application->createMainWindow(text::kProductTitle)) {
      while (runOnce(*application)) {
      }
      code = application->exitCode;
    } else {
      // The platform has said why at error level.
      logInfo("the main window could not be made");
      code = 1;  // no window is a failure, not a normal end
    }
  }
  TaskList::destroyAll();
  delete application;
  return code;
}

void chooseTexts(const std::string& asked) {
  std::string language = chooseLanguage(asked);
  if (language == "ja") return;
  Catalogue catalogue;
  std::string file = catalogueFile(language);
  if (file.empty() || !catalogue.load(file, utf8ToSjis)) {
    logWarning("no catalogue for %s beside the program%s%s; the texts stay Japanese",
               language.c_str(), file.empty() ? "" : ": ", file.c_str());
    return;
  }
  logInfo("program texts in %s from %s", language.c_str(), file.c_str());
  installProgramTexts(std::move(catalogue));
}

// Whether the folder holds the first script, found the way the game finds it.
bool holdsGame(const std::string& folder) {
  struct stat st;
  // The lookup ignores case, so a folder with DAT/SCR/000.DAT passes too; S_ISREG refuses a
  // directory of that name.
  std::string first = findIgnoringCase(folder + "/" + kFirstScript);
  return ::stat(first.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int runProgram(Platform& platform, GameHooks game) {
  // No options means no override: the working directory, the default save folder and the display
  // mode of the system file.
  return runApplication(platform, game, SaveFolder(), std::nullopt);
}

int runProgram(Platform& platform, GameHooks game, const ProgramOptions& options) {
  int verbosity = std::clamp(options.verbosity, 0, 2);
  setLogLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Warning) + verbosity));
  if (!options.logFile.empty() && !logToFile(options.logFile)) {
    std::fprintf(stderr, "tavrin: --log: cannot write %s: %s\n", options.logFile.c_str(),
                 std::strerror(errno));
    return kExitCommandLine;
  }
  installCrashReport();
  PlatformLog::redirect([](PlatformLog::Level level, std::string_view line) {
    const int length = static_cast<int>(line.size());
    switch (level) {
      case PlatformLog::Level::Error: logError("%.*s", length, line.data()); break;
      case PlatformLog::Level::Warning: logWarning("%.*s", length, line.data()); break;
      case PlatformLog::Level::Info: logInfo("%.*s", length, line.data()); break;
    }
  });
  chooseTexts(options.language);

  // Paths named on the command line are the shell's, relative to where the program was started.
  const std::string shellFolder = absolutePath(".");
  std::string folder = absolutePath(options.gameFolder.empty() ? "." : options.gameFolder);
  RunOptions run{options.continueGame, options.textOut};
  if (!run.textOut.empty() && run.textOut != kTextOutClipboard)
    run.textOut = absolutePath(run.textOut);
  if (char* real = ::realpath(folder.c_str(), nullptr)) {
    folder = real;
    std::free(real);
  }
  if (!holdsGame(folder) || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "tavrin: no game found in %s (there is no %s)\n", folder.c_str(),
                 kFirstScript);
    platform.messageBox(fillIn(tr(text::kNoGameFound), utf8ToSjis(folder)), text::kProductTitle,
                        DialogButtons::Ok, DialogIcon::Stop);
    return kExitNoGame;
  }
  run.watch = options.watch;
  if (options.startScript >= 0 || !options.startAt.empty()) {
    StartPoint start;
    std::string error;
    if (!findStartPoint(options, shellFolder, start, error)) {
      std::string option = options.startAt.empty()
                               ? "--script " + std::to_string(options.startScript)
                               : "--at " + options.startAt;
      std::fprintf(stderr, "tavrin: %s: %s\n", option.c_str(), error.c_str());
      return kExitCommandLine;
    }
    run.startScript = start.script;
    run.startMessage = start.message;
  }
  SaveFolder saves = chooseSaveFolder(folder, absolutePath(options.saveFolder));
  logInfo("game folder %s, saves in %s", folder.c_str(), absolutePath(saves.path()).c_str());
  // One running copy per save folder, on whatever display and by whatever path it is reached:
  // two would write their system files and autosaves over each other's. Taken before the folder
  // is read, so that a second copy shows no box and writes nothing; held until the end.
  FolderLock saveLock;
  const std::string realSaves = realFolderPath(absolutePath(saves.path()));
  if (saveLock.take(realSaves) == FolderLock::Outcome::HeldElsewhere) {
    // The copy on this display, when there is one, shows itself as a second start has it do.
    platform.activateOtherInstance();
    std::fprintf(stderr, "tavrin: %s\n",
                 fillIn(sjisToUtf8(tr(text::kSaveFolderInUse)).c_str(), realSaves).c_str());
    return 0;
  }
  return runApplication(platform, game, std::move(saves), options.fullScreen, std::move(run));
}

}  // namespace tavrin
