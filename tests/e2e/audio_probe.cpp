// Probe: opens the sound device and plays a 440 Hz tone at half scale until the device has taken
// half a second of it.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/sdl/sdl_platform.h"

using namespace tavrin;

namespace {

class Tone : public AudioSource {
 public:
  explicit Tone(int rate) : rate_(rate) {}
  // Silence until the device's rate is known: the device may pull before openAudio returns.
  void render(float* out, int frames) override {
    int rate = rate_.load();
    for (int i = 0; i < frames; ++i) {
      float v = rate > 0 ? 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(n_++) / rate)) : 0;
      out[2 * i] = out[2 * i + 1] = v;
    }
    played_.store(n_);
  }
  void setRate(int rate) { rate_.store(rate); }
  long played() const { return played_.load(); }

 private:
  std::atomic<int> rate_;
  long n_ = 0;
  std::atomic<long> played_{0};
};

}  // namespace

int main() {
  SdlPlatform platform;
  Tone tone(0);
  int rate = 0;
  if (!platform.openAudio(&tone, rate)) {
    std::printf("no device\n");
    return 1;
  }
  tone.setRate(rate);
  std::printf("rate=%d\n", rate);
  std::fflush(stdout);
  // The device pulls at its own pace; a loaded machine may take far longer than the tone lasts.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (tone.played() < rate / 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform.closeAudio();
  return 0;
}
