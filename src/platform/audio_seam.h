// The sound device's seam: one output stream the mixer fills.
#pragma once

namespace tavrin {

// Pulls mixed output from the system's mixer: interleaved stereo float frames.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void render(float* interleavedStereo, int frames) = 0;
};

class AudioSeam {
 public:
  virtual ~AudioSeam() = default;

  // Opens the sound device pulling from source; false when there is none. Output is silent
  // while the program is inactive, without pausing the source.
  virtual bool openAudio(AudioSource* source, int& sampleRate) = 0;
  virtual void closeAudio() = 0;
};

}  // namespace tavrin
