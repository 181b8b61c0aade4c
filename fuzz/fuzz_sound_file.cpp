// Fuzzes the sound loader from a path: the input is a path's length (one byte), the path, and the
// file that Dat/Sud/fuzz.wav holds. The path goes through the real lookup (Shift-JIS, separators,
// case), the file through the RIFF walk and the decoder, and what loads is played and mixed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/application.h"
#include "core/priorities.h"
#include "core/task.h"
#include "fuzz_game.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrin::fuzz::FuzzGame& game = tavrin::fuzz::FuzzGame::get();
  static tavrin::SoundBuffer* channel =
      tavrin::TaskList::add(new tavrin::SoundBuffer(*game.harness.application->audio),
                            tavrin::text::kTaskSeBuffer, tavrin::priority::kSoundChannel, nullptr);
  if (size == 0) return 0;
  const size_t length = std::min<size_t>(data[0], size - 1);
  const std::string path(reinterpret_cast<const char*>(data + 1), length);
  tavrin::fuzz::FuzzGame::writeFile("Dat/Sud/fuzz.wav", data + 1 + length, size - 1 - length);
  if (channel->loadAndPlay(path.c_str(), -1000)) {
    game.listen();
    channel->play(tavrin::SoundBuffer::kKeepVolume);  // from its start again
    game.listen();
  }
  return 0;
}
