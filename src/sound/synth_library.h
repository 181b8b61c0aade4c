// The MIDI synthesiser's library, opened at the first MIDI piece: its header gives the functions'
// types, nothing links to it, and a run without MIDI music maps none of it.
#pragma once

#include <fluidsynth.h>

namespace tavrin {

// clang-format off
#define TAVRIN_SYNTH_FUNCTIONS(X)                                                            \
  X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings)                  \
  X(fluid_settings_setnum) X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) \
  X(fluid_synth_sfload) X(fluid_synth_write_float) X(fluid_synth_all_sounds_off)            \
  X(fluid_synth_system_reset) X(fluid_synth_noteoff) X(fluid_synth_noteon)                  \
  X(fluid_synth_key_pressure) X(fluid_synth_cc) X(fluid_synth_program_change)               \
  X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend) X(fluid_synth_sysex)
// clang-format on

// The synthesiser's functions, named as in its header.
struct SynthLibrary {
#define TAVRIN_DECLARE(name) decltype(&::name) name = nullptr;
  TAVRIN_SYNTH_FUNCTIONS(TAVRIN_DECLARE)
#undef TAVRIN_DECLARE
  // The OpenMP runtime's, when the synthesiser was built with it (Debian's is): it loads a
  // soundfont's samples with a team of threads, one for each core, that then wait for the rest
  // of the run.
  void (*omp_set_num_threads)(int) = nullptr;
};

// The soname opened, for what is told to the player when it is missing.
inline constexpr char kSynthLibrary[] = "libfluidsynth.so.3";

// Opened at the first call, with one log line on how it went; null from then on when the library
// is absent or lacks a function, and then no MIDI piece plays.
const SynthLibrary* synthLibrary();

// How a music player finds the synthesiser: synthLibrary, or a stand-in.
using SynthLoader = const SynthLibrary* (*)();

}  // namespace tavrin
