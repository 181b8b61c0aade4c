// The PNG writer: the pixels read back are the picture's, in either row order and at odd sizes,
// opaque whatever the alpha bytes held; a picture of no size writes nothing.
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/png_reading.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::TempFolder;

TEST(PngWriter, ThePixelsReadBackAreThePicturesInEitherRowOrder) {
  struct Case {
    int width, height;
    bool bottomUp;
  };
  TempFolder folder;
  for (const Case c : {Case{1, 1, false}, Case{3, 2, true}, Case{3, 2, false}, Case{641, 5, true},
                       Case{7, 13, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.bottomUp ? " bottom-up" : " top-down"));
    const size_t n = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    std::vector<uint32_t> pixels(n);
    for (size_t i = 0; i < n; ++i)
      pixels[i] = static_cast<uint32_t>(i * 2654435761u);  // every alpha byte, every colour
    ASSERT_TRUE(writePng("picture.png", pixels.data(), c.width, c.height, c.bottomUp));
    std::vector<uint32_t> expected;  // top-down, without alpha
    for (int y = 0; y < c.height; ++y) {
      const int row = c.bottomUp ? c.height - 1 - y : y;
      for (int x = 0; x < c.width; ++x)
        expected.push_back(pixels[static_cast<size_t>(row * c.width + x)] & 0xFFFFFF);
    }
    int width = 0, height = 0;
    EXPECT_EQ(testing::readPngPixels(Harness::readFile("picture.png"), width, height), expected);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(PngWriter, APictureOfNoSizeWritesNothing) {
  TempFolder folder;
  const uint32_t pixel = 0;
  for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 2}}) {
    int error = 0;
    EXPECT_FALSE(writePng("none.png", &pixel, w, h, false, &error));
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(Harness::fileExists("none.png"));
  }
}

}  // namespace
}  // namespace tavrin
