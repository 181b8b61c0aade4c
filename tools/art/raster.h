// A small vector painter for the games' pictures: supersampled shapes with gradients, soft blurs,
// noise, antialiased Japanese text, and writers for the BMP, TGA and PNG files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {
class TextRasteriser;
}

namespace tavrin::art {

// Premultiplied colour, components 0–1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// A straight colour from 0xRRGGBB and an opacity.
Rgba rgb(uint32_t hex, float alpha = 1.0f);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scaled(const Rgba& c, float alpha);  // the colour at `alpha` times its opacity

struct Point {
  float x = 0, y = 0;
};
using Path = std::vector<Point>;

// A colour for every position (picture coordinates).
using Paint = std::function<Rgba(float x, float y)>;
Paint solid(const Rgba& c);
Paint linear(Point from, Point to, const std::vector<std::pair<float, Rgba>>& stops);
Paint radial(Point centre, float radius, const std::vector<std::pair<float, Rgba>>& stops);

// Shapes as outlines.
Path ellipse(float cx, float cy, float rx, float ry, int segments = 96);
Path rect(float x, float y, float w, float h);
Path roundRect(float x, float y, float w, float h, float r);
Path quadBezier(Point a, Point control, Point b, int segments = 24);
Path cubicBezier(Point a, Point c1, Point c2, Point b, int segments = 32);
// A closed smooth outline through the points (Catmull-Rom).
Path smoothClosed(const Path& points, int perSegment = 12);
// An open smooth line through the points.
Path smoothOpen(const Path& points, int perSegment = 12);
// The outline of a line of the given width from a to b along the path, with round ends.
std::vector<Path> stroke(const Path& line, float width);
void append(Path& to, const Path& more);
// A polygon whose corners are rounded with the given radius.
Path roundedPolygon(const Path& corners, float radius);
// Points moved by (dx, dy), or scaled about a centre.
Path moved(const Path& p, float dx, float dy);
Path mirroredX(const Path& p, float axis);
// The six arms of a snow crystal as line outlines (arms with two side branches each).
std::vector<Path> snowCrystal(float cx, float cy, float radius, float width, float rotation = 0);

// A picture of width × height; drawing happens at `scale` samples a pixel in each direction and
// is averaged down by resolve().
class Picture {
 public:
  Picture(int width, int height, int scale = 3);
  int width() const { return width_; }
  int height() const { return height_; }

  void fill(const Paint& paint);
  // Nonzero-winding fill of one or more outlines as one shape.
  void fillShape(const std::vector<Path>& outlines, const Paint& paint);
  void fillShape(const Path& outline, const Paint& paint) { fillShape(std::vector<Path>{outline}, paint); }
  void strokeLine(const Path& line, float width, const Paint& paint);
  // The part of the shape that lies inside `clip`.
  void fillClipped(const std::vector<Path>& outlines, const std::vector<Path>& clip, const Paint& paint);
  // Composites another picture of the same size over this one.
  void drawOver(const Picture& other, float opacity = 1.0f);
  // Antialiased Shift-JIS text from UTF-8; cell is the full-width character height in pixels.
  void text(TextRasteriser& font, std::string_view utf8, float x, float y, int cell,
            const Paint& paint);
  static int textWidth(std::string_view utf8, int cell);

  // Down to one sample a pixel; the picture keeps working at scale 1 afterwards.
  void resolve();
  // Softens the picture (once resolved, or at its samples) with a blur of about `radius` pixels.
  void blur(float radius);
  Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * static_cast<size_t>(sw_) + static_cast<size_t>(x)]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * static_cast<size_t>(sw_) + static_cast<size_t>(x)]; }
  int scale() const { return scale_; }

  // 0xAARRGGBB pixels, rows top-down, straight (not premultiplied) colours. Resolves first.
  std::vector<uint32_t> pixels();
  // Opaque pixels over `key` where the shape covers at least half a pixel: hard edges for the
  // colour-keyed pictures, whose soft edges would show the key colour.
  std::vector<uint32_t> keyedPixels(uint32_t key = 0x00FF00);

 private:
  // Which samples the outlines cover, within their bounding box.
  struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> bits;
    bool at(int i, int j) const {
      i -= x0;
      j -= y0;
      return i >= 0 && j >= 0 && i < w && j < h && bits[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
    }
  };
  Mask coverage(const std::vector<Path>& outlines) const;
  template <typename Visit>
  void forCovered(const Mask& m, Visit visit);
  int width_, height_, scale_, sw_, sh_;
  std::vector<Rgba> px_;
};

// Smooth value noise in 0–1 and its sum over octaves.
float noise2(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves = 4);

// A small deterministic random generator for the pictures and sounds.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  uint32_t next();
  float uniform(float lo = 0, float hi = 1);

 private:
  uint32_t state_;
};

// Writers. Pixels are 0xAARRGGBB, rows top-down.
bool writeBmp(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
bool writeTga(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
// A PNG preview over a checkerboard (so transparency shows) when alpha matters.
bool writePreview(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height, bool withAlpha);

std::unique_ptr<TextRasteriser> makeFont();

}  // namespace tavrin::art
