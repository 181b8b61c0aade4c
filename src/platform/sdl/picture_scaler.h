// The picture enlarged smoothed, on the processor, for the software renderer: its own
// stretch costs several times as much for the large pictures of a full screen.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrin {

class PictureScaler {
 public:
  // Draws the picture (width × height pixels, rows top-down) into out (outWidth × outHeight, rows
  // `outPitch` pixels apart): bilinear over the picture first enlarged `whole` times in whole
  // pixels, as the sharp filter has it (1: bilinear over the picture itself, the linear filter).
  // Edges are clamped; every pixel comes out opaque.
  void scale(const uint32_t* picture, int width, int height, int whole, uint32_t* out,
             int outWidth, int outHeight, int outPitch);

  // One sample along a row or a column: the pixels a and b, b's weight out of 256.
  struct Tap {
    int32_t a = 0, b = 0;
    uint32_t weight = 0;
  };
  // The taps for n pixels enlarged `whole` times and then stretched to m.
  static std::vector<Tap> taps(int n, int whole, int m);

 private:
  void sampleRow(const uint32_t* row, std::vector<uint32_t>& into) const;

  int width_ = 0, height_ = 0, whole_ = 0, outWidth_ = 0, outHeight_ = 0;
  std::vector<Tap> columns_, rows_;
  // The picture's rows sampled along, kept while the next output rows use them.
  std::vector<uint32_t> upper_, lower_;
};

}  // namespace tavrin
