// A flag set by the signal handler and read by the main loop: nothing else is safe in a handler.
#include "platform/termination.h"

#include <atomic>
#include <csignal>

namespace tavrin {
namespace {

// Lock-free, so that the handler may set it on whichever thread the signal lands.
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

}  // namespace tavrin
