// Waiting for a state in tests that run something beside them (a thread, a process, a device).
#pragma once

#include <functional>

namespace tavrin::testing {

// Tries the condition every 50 ms until it holds or the time is up; whether it held. The time
// only bounds a hang: it is no measure of how quickly the state comes.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

}  // namespace tavrin::testing
