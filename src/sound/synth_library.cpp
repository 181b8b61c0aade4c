// The MIDI synthesiser's library: opened once, on the first call, its functions bound by name.
#include "sound/synth_library.h"

#include "platform/shared_library.h"

namespace tavrin {

const SynthLibrary* synthLibrary() {
  static const SynthLibrary* loaded = []() -> const SynthLibrary* {
    // Never destroyed: it stays until the program ends, for a synthesiser lives as long as the
    // music player and may still be played by the sound device's thread as the program ends.
    static SharedLibrary& library = *new SharedLibrary(kSynthLibrary);
    static SynthLibrary functions;
#define TAVRIN_BIND(name) library.bind(functions.name, #name);
    TAVRIN_SYNTH_FUNCTIONS(TAVRIN_BIND)
#undef TAVRIN_BIND
    library.bindIfThere(functions.omp_set_num_threads, "omp_set_num_threads");
    return library.report("the MIDI synthesiser", "MIDI music is not played") ? &functions
                                                                              : nullptr;
  }();
  return loaded;
}

}  // namespace tavrin
