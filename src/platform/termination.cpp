// The signals' flag, set by the handler and read by the main loop, and the deadline of the end.
#include "platform/termination.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include "platform/platform_log.h"

namespace tavrin {
namespace {

// Nothing but the flag is safe in a handler. Lock-free, so that the handler may set it on
// whichever thread the signal lands.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onTerminationSignal(int number) {
  int none = 0;
  received.compare_exchange_strong(none, number);
}

}  // namespace

void installTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  // Back to the default once taken: a second Ctrl+C ends the program whatever it is doing.
  action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, number);
  for (int number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(number, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int terminationSignal() { return received.load(); }

void endProcessBy(int64_t deadline, int exitCode) {
  auto watch = [deadline, exitCode] {
    timespec until{static_cast<time_t>(deadline / 1'000'000'000),
                   static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    // The line is written on a thread of its own: a log stuck behind a full pipe must not hold
    // up the end it tells of.
    try {
      std::thread([] {
        PlatformLog::write(PlatformLog::Level::Warning,
                           "the program's tidying up did not end in time; it ends now");
      }).detach();
      timespec moment{0, 50'000'000};
      nanosleep(&moment, nullptr);
    } catch (const std::system_error&) {
    }
    ::_exit(exitCode);
  };
  // Without a thread to spare there is no deadline, and the end takes the time it takes.
  try {
    std::thread(watch).detach();
  } catch (const std::system_error&) {
  }
}

}  // namespace tavrin
