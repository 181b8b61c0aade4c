// Probe: the services of the boot scene over a plain blue picture; Alt+Enter switches modes.
#include "probe.h"

#include "core/system_data.h"

using namespace tavrin;

namespace {

int shownMode = -1;

void scene(Application* a) {
  if (!a->display) {
    probe::createServices(*a);
    probe::fillPicture(*a, 0x3366CC);
  }
  if (a->system.fullScreen != shownMode) {
    shownMode = a->system.fullScreen;
    probe::say("fullscreen=%d", shownMode);
  }
}

}  // namespace

int main() { return probe::run(scene); }
