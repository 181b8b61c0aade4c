// Where the tests keep their temporary files, and the sweep of what dead test processes left.
// The names carry the test process's id, so that what one that died (a sanitizer report, a
// crash, a kill at the time limit) left behind is told from what a running one still uses.
#pragma once

#include <string>
#include <vector>

namespace tavrin::testing {

// "<temporary folder>/tavrin-test-<this process's id>-<what>"; `what` may end in XXXXXX for
// mkdtemp or mkstemp.
std::string scratchPath(const std::string& what);

// Removes the scratch files and folders in the temporary folder whose process no longer runs;
// the paths removed.
std::vector<std::string> sweepStaleScratch();

// Whether a program of that name is on the search path (a tool a test needs).
bool commandOnPath(const std::string& name);

}  // namespace tavrin::testing
