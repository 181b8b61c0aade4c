// Probe: a test card (four colours, a one-pixel checkerboard, a white edge) shown with the scale
// and filter of its arguments (--scale N, --filter NAME); prints mouse positions, F3 asks a box.
#include <cstdlib>
#include <cstring>

#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "probe.h"

using namespace tavrin;

namespace {

int16_t lastX = -1, lastY = -1;

uint32_t card(int x, int y) {
  if (x == 0 || y == 0 || x == 639 || y == 479) return 0xFFFFFF;
  if (x >= 256 && x < 384 && y >= 176 && y < 304) return (x + y) % 2 ? 0xFFFFFF : 0x000000;
  if (y < 240) return x < 320 ? 0xFF0000 : 0x00C000;
  return x < 320 ? 0x0000FF : 0xFFFF00;
}

void scene(Application* a) {
  if (!a->display) {
    probe::createServices(*a);
    Surface& back = *a->display->backBuffer;
    for (int y = 0; y < back.height; ++y)
      for (int x = 0; x < back.width; ++x) back.at(x, y) = 0xFF000000u | card(x, y);
    a->requestRepaint();
    probe::say("ready");
  }
  const InputService& in = *a->input;
  if (in.mouseX != lastX || in.mouseY != lastY) probe::say("mouse=%d,%d", in.mouseX, in.mouseY);
  lastX = in.mouseX;
  lastY = in.mouseY;
  if (in.skipRequest) {
    a->messageBox("box", DialogButtons::Ok, DialogIcon::Information);
    probe::say("answered");
  }
  if (in.optionRequest) probe::quit(*a);
}

}  // namespace

int main(int argc, char** argv) {
  DisplayOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0) options.scale = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--filter") == 0)
      options.filter = scaleFilterNamed(argv[i + 1]).value_or(options.filter);
  }
  return probe::run(scene, options);
}
