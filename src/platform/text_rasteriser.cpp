// Monochrome glyphs from FreeType, cached per face, cell size and character.
#include "platform/text_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/sjis.h"

namespace tavrin {

// Turns Shift-JIS text into single-colour pixels, doing the FreeType work for a character once per
// face and cell size. draw() gets a Face from face(), walks the string, asks glyph() for each
// character's horizontal pixel runs and fills them into the canvas, clipped to its edges. The
// faces and their glyph caches belong to the rasteriser and last until its destructor. measure()
// adds up cell widths from the bytes alone and needs no font.
struct TextRasteriser::Face {
  FT_Face face = nullptr;
  int sizeWidth = 0;
  int sizeHeight = 0;
  int ascender = 0;
  // (charWidth, charHeight, Shift-JIS code) → glyph
  std::map<std::tuple<int, int, uint32_t>, Glyph> glyphs;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

TextRasteriser::TextRasteriser(FontLookup fontLookup) : fontLookup_(std::move(fontLookup)) {}

TextRasteriser::~TextRasteriser() {
  // Each Face releases its FT_Face here, which must happen while the library that made it still
  // exists.
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

TextRasteriser::Face* TextRasteriser::face(const std::string& faceSjis) {
  auto it = faces_.find(faceSjis);
  if (it != faces_.end()) return it->second.get();
  std::unique_ptr<Face> made;
  // FreeType starts with the first face asked for. If that fails, library_ stays null, no font
  // file is looked up and the face is stored as null.
  if (!library_) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
  }
  std::string file = library_ ? fontLookup_(faceSjis) : std::string();
  if (!file.empty()) {
    FT_Face f = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &f) == 0) {
      made = std::make_unique<Face>();
      made->face = f;
    }
  }
  // Taken before the move empties made; the Face itself stays where it is on the heap.
  Face* result = made.get();
  faces_.emplace(faceSjis, std::move(made));  // a face that failed is remembered as null
  return result;
}

const TextRasteriser::Glyph& TextRasteriser::glyph(Face& f, uint32_t code, int charWidth,
                                                   int charHeight) {
  auto key = std::make_tuple(charWidth, charHeight, code);
  auto it = f.glyphs.find(key);
  if (it != f.glyphs.end()) return it->second;

  Glyph g;
  // The full-width em is two cells wide and one cell high.
  if (f.sizeWidth != charWidth || f.sizeHeight != charHeight) {
    // The FreeType face holds one size at a time, so sizeWidth and sizeHeight record the current
    // one and a run of text in one size sets it once.
    FT_Set_Pixel_Sizes(f.face, static_cast<FT_UInt>(2 * charWidth), static_cast<FT_UInt>(charHeight));
    f.sizeWidth = charWidth;
    f.sizeHeight = charHeight;
    // FreeType gives the ascender in 64ths of a pixel; adding 32 rounds to the nearest: 1000
    // becomes 1032 >> 6 = 16.
    f.ascender = static_cast<int>((f.face->size->metrics.ascender + 32) >> 6);
    if (f.ascender > charHeight) f.ascender = charHeight;
  }
  char bytes[2];
  size_t len = 0;
  // A code above 0xFF goes back to its two bytes, lead byte first: 0x82A0 becomes 0x82, 0xA0.
  if (code > 0xFF) bytes[len++] = static_cast<char>(code >> 8);
  bytes[len++] = static_cast<char>(code & 0xFF);
  size_t i = 0;
  uint32_t cp = decodeSjisChar(std::string_view(bytes, len), i);
  FT_UInt index = FT_Get_Char_Index(f.face, cp);
  // A character the font lacks, or that fails to load, keeps an empty glyph. It is cached too, and
  // draw() still advances past its cell.
  if (index != 0 &&
      FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, g.top downwards from the cell's top: ascender
    // 14 and bitmap_top 12 give 2.
    g.top = f.ascender - slot->bitmap_top;
    const int width = static_cast<int>(bm.width), rows = static_cast<int>(bm.rows);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* row = bm.buffer + r * bm.pitch;
      auto on = [&](int c) {
        // Monochrome rows pack eight pixels to a byte, highest bit first: column 10 is bit 5 of
        // byte 1.
        return bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1) != 0
                                                   : row[c] >= 128;
      };
      for (int c = 0; c < width;) {
        if (!on(c)) {
          ++c;
          continue;
        }
        int end = c + 1;
        while (end < width && on(end)) ++end;
        // The end is exclusive: a row 01101 gives the runs 1–3 and 4–5.
        g.runs.push_back({r, c, end});
        c = end;
      }
    }
  }
  // Map entries do not move when others are added, so the reference outlives later insertions.
  return f.glyphs.emplace(key, std::move(g)).first->second;
}

int TextRasteriser::measure(std::string_view sjis, int charWidth) {
  int advance = 0;
  for (size_t i = 0; i < sjis.size() && sjis[i] != 0;) {
    bool wide = isSjisLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size();
    i += wide ? 2 : 1;
    advance += wide ? 2 * charWidth : charWidth;
  }
  return advance;
}

int TextRasteriser::draw(const Canvas& canvas, int x, int y, std::string_view sjis, int charWidth,
                         int charHeight, const std::string& faceSjis, uint32_t rgb) {
  if (charWidth <= 0 || charHeight <= 0 || charHeight > 512 || charWidth > 512) return 0;
  Face* f = face(faceSjis);
  if (!f) return 0;
  const uint32_t color = rgb & 0x00FFFFFFu;
  int penX = x;
  for (size_t i = 0; i < sjis.size() && sjis[i] != 0;) {
    uint8_t b = static_cast<uint8_t>(sjis[i]);
    bool wide = isSjisLeadByte(b) && i + 1 < sjis.size() && sjis[i + 1] != 0;
    uint32_t code = wide ? (static_cast<uint32_t>(b) << 8) | static_cast<uint8_t>(sjis[i + 1]) : b;
    i += wide ? 2 : 1;
    const Glyph& g = glyph(*f, code, charWidth, charHeight);
    for (const Run& run : g.runs) {
      int py = y + g.top + run.row;
      if (py < 0 || py >= canvas.height) continue;
      int memRow = canvas.bottomUp ? canvas.height - 1 - py : py;
      uint32_t* line = canvas.pixels + static_cast<size_t>(memRow) * static_cast<size_t>(canvas.width);
      int from = std::max(penX + g.left + run.left, 0);
      int to = std::min(penX + g.left + run.right, canvas.width);
      for (int px = from; px < to; ++px) line[px] = (line[px] & 0xFF000000u) | color;
    }
    penX += wide ? 2 * charWidth : charWidth;
  }
  return penX - x;
}

}  // namespace tavrin
