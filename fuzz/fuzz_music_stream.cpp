// Fuzzes music files through the stream path: any bytes as a sampled piece (WAV, Ogg, FLAC, MP3
// or whatever libsndfile takes them for), prepared, played, mixed past a loop and restarted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/mixer.h"
#include "sound/music_loader.h"
#include "sound/music_player.h"
#include "core/log.h"

namespace {

struct Device {
  Device() {
    tavrin::setLogLevel(tavrin::LogLevel::Error);
    mixer.setSampleRate(48000);
  }
  tavrin::Mixer mixer;
  tavrin::MusicPlayer player{mixer};
  std::vector<float> out = std::vector<float>(2 * 1024);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Device device;
  tavrin::MusicPiece piece;
  piece.kind = tavrin::MusicPiece::Kind::Sampled;
  piece.bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  if (device.player.download(piece) && device.player.play(piece)) {
    for (int pull = 0; pull < 2; ++pull) device.mixer.render(device.out.data(), 512);
    device.player.play(piece);
    device.mixer.render(device.out.data(), 256);
  }
  device.player.unload(piece);
  return 0;
}
