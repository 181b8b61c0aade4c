// The MIDI synthesiser linked into the program, where no library can be opened at run time (the
// browser's build): its functions are there from the start.
#include "sound/synth_library.h"

namespace tavrin {

const SynthLibrary* synthLibrary() {
  static const SynthLibrary functions = [] {
    SynthLibrary linked;
#define TAVRIN_BIND(name) linked.name = &::name;
    TAVRIN_SYNTH_FUNCTIONS(TAVRIN_BIND)
#undef TAVRIN_BIND
    return linked;
  }();
  return &functions;
}

}  // namespace tavrin
