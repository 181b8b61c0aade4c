// After a test run: removes what test processes that died left in the temporary folder.
#include <cstdio>

#include "support/scratch.h"

int main() {
  for (const std::string& path : tavrin::testing::sweepStaleScratch())
    std::printf("removed %s, left by a test that did not finish\n", path.c_str());
  return 0;
}
