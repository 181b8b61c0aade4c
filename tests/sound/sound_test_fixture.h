// The sound tests' common ground: the headless system with the audio service started.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/task.h"
#include "resources/texts.h"
#include "sound/audio_service.h"
#include "sound/sound_buffer.h"
#include "support/harness.h"
#include "support/sound_fixtures.h"

namespace tavrin::testing {

// Takes the log's lines while it lives: they go to a file in the test's folder.
class LogCapture {
 public:
  LogCapture() {
    std::remove(kFile);
    logToFile(kFile);
  }
  ~LogCapture() { logToStandardError(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // The lines written so far that hold the text.
  int count(const std::string& text) const {
    std::ifstream in(kFile);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  static constexpr const char* kFile = "test.log";
};

class SoundTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 48000;

  void SetUp() override { audio = startAudioService(h); }

  SoundBuffer* channel(const char* name = text::kTaskSeBuffer) {
    return TaskList::add(new SoundBuffer(*audio), name, 0x1000, 0x1000, nullptr);
  }
  std::vector<float> render(int frames) { return h.platform.renderAudio(frames); }
  // Renders in pieces of the given size, as a device pulls.
  std::vector<float> renderInPieces(int frames, int piece) {
    std::vector<float> out;
    for (int done = 0; done < frames; done += piece) {
      std::vector<float> part = render(std::min(piece, frames - done));
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  static bool silent(const std::vector<float>& stereo) {
    for (float v : stereo)
      if (v != 0.0f) return false;
    return true;
  }
  static void write(const std::string& path, const std::vector<uint8_t>& bytes) {
    Harness::writeFile(path, bytes);
  }

  Harness h;
  AudioService* audio = nullptr;
};

}  // namespace tavrin::testing
