// The text seam: which font file stands for a face name, and the rasteriser that draws with it.
#pragma once

#include <memory>
#include <string>

namespace tavrin {

class TextRasteriser;

class TextSeam {
 public:
  TextSeam();
  virtual ~TextSeam();
  TextSeam(const TextSeam&) = delete;
  TextSeam& operator=(const TextSeam&) = delete;

  // The font file that stands for a face name (Shift-JIS), with Japanese glyphs.
  virtual std::string fontFileFor(const std::string& faceSjis) = 0;
  // Draws with the files fontFileFor names; the same for every backend.
  TextRasteriser& text();

 private:
  std::unique_ptr<TextRasteriser> text_;
};

}  // namespace tavrin
