// The signals that ask the program to end, and the one that would kill a write past a limit.
#pragma once

#include <cstdint>

namespace tavrin {

// From now on SIGTERM, SIGHUP and SIGINT do not kill the program: they are noted, and the
// backend hands the main loop a request to end, which ends it as the close question's yes does.
// The same signal again while that is being done ends it at once, as before (a second Ctrl+C).
// SIGXFSZ is ignored: a write past the file-size limit fails with EFBIG, as a full disk
// fails, instead of killing the program half-way through a file.
void installTerminationSignals();

// The first of those signals that came since the installation, or 0.
int terminationSignal();

// From now on the process ends with the exit code at the deadline (nanoseconds of the monotonic
// clock) unless it has ended by itself: for the tidying up after an end asked from outside, once
// nothing is left unwritten, which a sound device or a display that stopped answering would
// otherwise hold up for ever.
void endProcessBy(int64_t deadline, int exitCode);

}  // namespace tavrin
