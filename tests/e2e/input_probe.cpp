// Probe: prints the input service's flags in every frame where any is set, and every tenth
// frame's number; F8 ends it.
#include "input/input_service.h"
#include "probe.h"

using namespace tavrin;

namespace {

// The last printed position starts at -1,-1, so a mouse position of 0,0 in the first frame still
// counts as a move and is printed.
int16_t lastX = -1, lastY = -1;
int frame = 0;

void scene(Application* a) {
  if (!a->display) {
    probe::createServices(*a);
    probe::fillPicture(*a, 0x808080);
    probe::say("ready");
  }
  ++frame;
  const InputService& in = *a->input;
  bool any = in.click || in.cancel || in.keyUp || in.keyDown || in.wheelUp || in.wheelDown ||
             in.pageDown || in.backlogRequest || in.optionRequest || in.mouseX != lastX ||
             in.mouseY != lastY;
  if (any)
    probe::say("frame=%d mouse=%d,%d click=%d cancel=%d keyUp=%d keyDown=%d wheelUp=%d wheelDown=%d "
               "pageDown=%d backlog=%d option=%d shift=%d",
               frame, in.mouseX, in.mouseY, in.click, in.cancel, in.keyUp, in.keyDown, in.wheelUp,
               in.wheelDown, in.pageDown, in.backlogRequest, in.optionRequest,
               a->platform->isKeyDown(ModifierKey::Shift) ? 1 : 0);
  if (frame % 10 == 0) probe::say("frame=%d", frame);  // the test counts frames by these
  lastX = in.mouseX;
  lastY = in.mouseY;
  if (in.optionRequest) probe::quit(*a);
}

}  // namespace

int main() { return probe::run(scene); }
