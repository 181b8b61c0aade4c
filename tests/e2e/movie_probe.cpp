// Probe: plays the movie named on the command line and ends once it has finished.
#include <string>

#include "graphics/display_service.h"
#include "probe.h"

using namespace tavrin;

namespace {

std::string movie;
int frames = 0;

void scene(Application* a) {
  if (!a->display) {
    probe::createServices(*a);
    probe::fillPicture(*a, 0x00FF00);
    a->display->playMovie(movie.c_str());
    probe::say("playing");
  }
  ++frames;
  // Nothing invalidates the window from here on: the backend shows the frames by itself.
  if (a->display->movieFinished()) {
    probe::say("finished after %d frames", frames);
    probe::quit(*a);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  movie = argv[1];
  return probe::run(scene);
}
