// Where the sound system tells why it refused a file: one line each, to the standard error
// stream unless something else takes them.
#pragma once

namespace tavrin {

using SoundLogSink = void (*)(const char* line);

// Replaces where the lines go; null sends them to the standard error stream again.
void setSoundLogSink(SoundLogSink sink);

// One line, formatted as printf does.
void soundLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tavrin
