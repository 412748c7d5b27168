// Unicode fonts rendered from font files at run time (font_file.h): the rasteriser and the table
// builder of the font generator, which writes what this returns into a source file.
#include "font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Why a font cannot be made; becomes the caller's reason.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string hex_code(uint32_t cp) {
  // Room for "U+", up to eight hex digits and the terminator; short values are padded, so 0x41
  // becomes U+0041.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", cp);
  return text;
}

// A font's tables, owned together with the uFONT that points into them. The uFONT comes first in
// a standard-layout holder, so the pointer handed out is the holder's.
struct Tables {
  std::vector<uFONT_RANGE> ranges;
  std::vector<uint8_t> masks;
  std::vector<uint32_t> glyphs;
  std::vector<uFONT_METRICS> metrics;
  std::vector<uint8_t> bitmaps;
  std::string name;
};

// font has to stay the first member: lcd_font_free turns the uFONT pointer back into a Holder
// pointer by a cast.
struct Holder {
  uFONT font;
  Tables *tables;
};

struct Glyph {
  uint32_t cp;
  uFONT_METRICS m;
  std::vector<uint8_t> data;
};

// Levels row by row, bpp bits each, most significant first, rows not padded.
std::vector<uint8_t> plain(const std::vector<unsigned> &levels, unsigned bpp) {
  // The bit count is rounded up to whole bytes: three 4-bit levels take 12 bits, so 2 bytes. As
  // bpp is 1, 2 or 4, no level straddles a byte; at 2 bits, level 5 starts at bit 10 and goes into
  // byte 1 shifted left by 4.
  std::vector<uint8_t> out((levels.size() * bpp + 7) / 8, 0);
  for (size_t i = 0; i < levels.size(); ++i)
    out[i * bpp / 8] |= static_cast<uint8_t>(levels[i] << (8 - bpp - i * bpp % 8));
  return out;
}

// The run-length code of ufont.h.
std::vector<uint8_t> run_length(const std::vector<unsigned> &levels, unsigned full) {
  // Each code is one nibble. Levels between blank and full stand for themselves, which works at 4
  // bits only because level_of never yields 13 or 14: those values mark a single full and a single
  // blank pixel here.
  std::vector<unsigned> codes;
  for (size_t i = 0; i < levels.size();) {
    const unsigned v = levels[i];
    if (v != 0 && v != full) {
      codes.push_back(v);
      ++i;
      continue;
    }
    // A run stops at 17 pixels because its length is stored as n - 2 in one nibble, 0 to 15. Five
    // blank pixels become the codes 0x0, 0x3; a longer run carries on as a new one.
    size_t n = 1;
    while (i + n < levels.size() && levels[i + n] == v && n < 17) ++n;
    if (n == 1) {
      codes.push_back(v == 0 ? 0xE : 0xD);
    } else {
      codes.push_back(v == 0 ? 0x0 : 0xF);
      codes.push_back(static_cast<unsigned>(n - 2));
    }
    i += n;
  }
  std::vector<uint8_t> out((codes.size() + 1) / 2, 0);
  for (size_t i = 0; i < codes.size(); ++i) out[i / 2] |= static_cast<uint8_t>(codes[i] << (i % 2 ? 0 : 4));
  return out;
}

// Coverage 0-255 to a level; the 4-bit levels 13 and 14 become full (see ufont.h).
unsigned level_of(unsigned grey, unsigned bpp) {
  const unsigned full = (1u << bpp) - 1;
  // Adding 127 rounds to the nearest level: at 4 bits, grey 200 gives 3127 / 255 = 12 and stays,
  // while grey 215 gives 3352 / 255 = 13 and is raised to 15.
  const unsigned v = (grey * full + 127) / 255;
  return bpp == 4 && v >= 13 ? full : v;
}

// Renders one code point into g; false when the face has no glyph for it.
bool render(FT_Face face, uint32_t cp, unsigned bpp, Glyph &g) {
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  // Index 0 is FreeType's answer for a character the face does not map, so the caller can leave it
  // out instead of storing the missing-glyph shape.
  if (index == 0) return false;
  // Embedded bitmaps are ignored so that the outline is always rendered, and the hinting target
  // matches the render mode chosen below.
  const FT_Int32 load = FT_LOAD_NO_BITMAP | (bpp == 1 ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  if (FT_Load_Glyph(face, index, load) != 0 ||
      FT_Render_Glyph(face->glyph, bpp == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    throw Refusal("cannot render " + hex_code(cp));
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap &bm = slot->bitmap;
  const auto level = [&](int x, int y) {
    const unsigned char *row = bm.buffer + y * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8) & 1) ? (1u << bpp) - 1 : 0u;
    return level_of(row[x], bpp);
  };
  // The ink box starts inside out, so a bitmap without ink leaves x1 at -1, which is the test for
  // a blank glyph further down.
  int x0 = static_cast<int>(bm.width), x1 = -1, y0 = static_cast<int>(bm.rows), y1 = -1;
  for (int y = 0; y < static_cast<int>(bm.rows); ++y)
    for (int x = 0; x < static_cast<int>(bm.width); ++x)
      if (level(x, y) != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // FreeType gives the advance in 64ths of a pixel; adding 32 rounds it to the nearest: 620
  // becomes 652 >> 6 = 10.
  const long advance = (slot->advance.x + 32) >> 6;
  if (advance > 255 || x1 - x0 >= 255 || y1 - y0 >= 255) throw Refusal("glyph " + hex_code(cp) + " is too large");
  g.cp = cp;
  g.m = {static_cast<uint8_t>(advance), 0, 0, 0, 0};
  g.data.clear();
  if (x1 < 0) return true;  // blank, as a space
  g.m.width = static_cast<uint8_t>(x1 - x0 + 1);
  g.m.height = static_cast<uint8_t>(y1 - y0 + 1);
  // Cutting blank columns and rows off the bitmap moves its corner, so the bearings move with it:
  // bitmap_left 1 with two blank columns gives 3, bitmap_top 10 with one blank row gives 9.
  g.m.left = static_cast<int8_t>(slot->bitmap_left + x0);
  g.m.top = static_cast<int8_t>(slot->bitmap_top - y0);
  std::vector<unsigned> levels;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) levels.push_back(level(x, y));
  g.data = plain(levels, bpp);
  std::vector<uint8_t> coded = run_length(levels, (1u << bpp) - 1);
  // The coded form is kept only when strictly shorter. A glyph stored in exactly its plain size is
  // therefore plain, and no flag is needed to tell the two apart.
  if (coded.size() < g.data.size()) g.data = std::move(coded);
  return true;
}

bool operator<(const uFONT_METRICS &a, const uFONT_METRICS &b) {
  const auto key = [](const uFONT_METRICS &m) { return std::tuple(m.advance, m.width, m.height, m.left, m.top); };
  return key(a) < key(b);
}

// Ranges: a dense run, or up to 256 code points with a presence mask, whichever the next present
// code points make.
void build_ranges(const std::vector<Glyph> &glyphs, Tables &t) {
  // Needs glyphs in ascending code point order without duplicates, as load prepares them. Each
  // range records the index of its first glyph, and the glyphs after it follow in the same order.
  for (size_t i = 0; i < glyphs.size();) {
    const uint32_t first = glyphs[i].cp;
    size_t dense = i + 1;
    while (dense < glyphs.size() && glyphs[dense].cp == glyphs[dense - 1].cp + 1) ++dense;
    size_t window = i + 1;
    while (window < glyphs.size() && glyphs[window].cp - first < 256) ++window;
    // A run of 32 or more is worth a dense range of its own; a shorter one gets it only when
    // nothing else falls within the 256 code points from first. So 0x41, 0x42, 0x44 do not split
    // into two ranges but share one mask.
    if (dense - i >= 32 || dense == window) {
      t.ranges.push_back({first, glyphs[dense - 1].cp, static_cast<uint32_t>(i), UFONT_DENSE});
      i = dense;
      continue;
    }
    const uint32_t last = glyphs[window - 1].cp;
    const auto at = static_cast<uint32_t>(t.masks.size());
    // One bit per code point from first to last, lowest bit first: 0x41, 0x42, 0x44 need 3 / 8 + 1
    // = 1 byte, holding 0x0B. Code points the font lacks take a clear bit and no glyph entry.
    t.masks.resize(t.masks.size() + (last - first) / 8 + 1, 0);
    for (size_t k = i; k < window; ++k)
      t.masks[at + (glyphs[k].cp - first) / 8] |= static_cast<uint8_t>(1u << ((glyphs[k].cp - first) % 8));
    t.ranges.push_back({first, last, static_cast<uint32_t>(i), at});
    i = window;
  }
}

// Glyph words, shared metrics and bitmaps; returns the largest ascent and descent.
std::pair<int, int> build_glyphs(const std::vector<Glyph> &glyphs, Tables &t) {
  // The lambda is what reaches the operator< above: std::less would look it up from namespace std
  // and not find it in this unnamed namespace.
  std::map<uFONT_METRICS, uint32_t, bool (*)(const uFONT_METRICS &, const uFONT_METRICS &)> index(
      [](const uFONT_METRICS &a, const uFONT_METRICS &b) { return a < b; });
  int ascent = 0, descent = 0;
  for (const Glyph &g : glyphs) {
    auto [it, added] = index.try_emplace(g.m, static_cast<uint32_t>(t.metrics.size()));
    if (added) t.metrics.push_back(g.m);
    // A glyph word keeps the metrics index in its low 10 bits, hence at most 1024 entries, and the
    // bitmap offset in the 22 bits above, hence the 4 MiB limit below.
    if (t.metrics.size() > 1024) throw Refusal("more than 1024 distinct glyph metrics");
    t.glyphs.push_back(static_cast<uint32_t>(t.bitmaps.size()) << 10 | it->second);
    t.bitmaps.insert(t.bitmaps.end(), g.data.begin(), g.data.end());
    if (g.m.height > 0) ascent = std::max<int>(ascent, g.m.top), descent = std::max<int>(descent, g.m.height - g.m.top);
    if (t.bitmaps.size() >= (1u << 22)) throw Refusal("more than 4 MiB of bitmaps");
  }
  // One closing word holds the end of the bitmaps, so the length of every glyph, the last
  // included, is the next word's offset minus its own.
  t.glyphs.push_back(static_cast<uint32_t>(t.bitmaps.size()) << 10);
  // Keeps the sum, and so the ascent too, within the uint8_t fields that load fills by casts.
  if (ascent + descent > 255) throw Refusal("lines taller than 255 pixels");
  return {ascent, descent};
}

// The FreeType instance and face of one load, closed whatever happens.
struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    // The face goes before the library it was opened from. Null members are skipped, so a Refusal
    // thrown at any stage of load cleans up just what exists.
    if (face != nullptr) FT_Done_Face(face);
    if (lib != nullptr) FT_Done_FreeType(lib);
  }
};

uFONT *load(const char *path, int face_index, int size, int bpp, const uint32_t *code_points, size_t count,
            const char *name) {
  if (path == nullptr) throw Refusal("no font file given");
  if (size < 1 || size > 255) throw Refusal("the size must be 1 to 255 pixels, not " + std::to_string(size));
  if (bpp != 1 && bpp != 2 && bpp != 4) throw Refusal("the depth must be 1, 2 or 4 bits, not " + std::to_string(bpp));
  if (face_index < 0) throw Refusal("no face " + std::to_string(face_index));
  if (code_points == nullptr || count == 0) throw Refusal("no code points asked for");
  Face f;
  if (FT_Init_FreeType(&f.lib) != 0) throw Refusal("cannot initialise FreeType");
  // Face index -1 opens the file only to learn how many faces it has, which allows a precise
  // reason for an index that is too high.
  if (FT_New_Face(f.lib, path, -1, &f.face) != 0) throw Refusal("not a font file FreeType can read");
  const FT_Long faces = f.face->num_faces;
  FT_Done_Face(f.face);
  // Cleared so that the destructor cannot close the same face again if a throw comes before the
  // second open.
  f.face = nullptr;
  if (face_index >= faces) throw Refusal("no face " + std::to_string(face_index) + " (the file has " +
                                         std::to_string(faces) + ")");
  if (FT_New_Face(f.lib, path, face_index, &f.face) != 0) throw Refusal("not a font file FreeType can read");
  if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size)) != 0)
    throw Refusal("cannot be set to " + std::to_string(size) + " pixels");

  std::vector<uint32_t> wanted(code_points, code_points + count);
  // Sorting and removing duplicates gives build_ranges the order it relies on; callers may pass
  // code points in any order and repeated.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::vector<Glyph> glyphs;
  Glyph g;
  // Code points beyond Unicode or absent from the face are dropped silently; only when none is
  // left does the load fail. g can be reused because render sets every field of it before
  // returning true.
  for (uint32_t cp : wanted)
    if (cp <= 0x10FFFF && render(f.face, cp, static_cast<unsigned>(bpp), g)) glyphs.push_back(g);
  if (glyphs.empty()) throw Refusal("the font has none of the code points asked for");

  auto tables = std::make_unique<Tables>();
  build_ranges(glyphs, *tables);
  const auto [ascent, descent] = build_glyphs(glyphs, *tables);
  tables->name = name != nullptr ? name : "";
  auto holder = std::make_unique<Holder>();
  // The pointers are taken only now that the vectors and the name have stopped growing. The Tables
  // object stays at its heap address from here on, so they hold until lcd_font_free.
  holder->font = {tables->ranges.data(),
                  static_cast<uint32_t>(tables->ranges.size()),
                  tables->masks.empty() ? nullptr : tables->masks.data(),
                  tables->glyphs.data(),
                  static_cast<uint32_t>(glyphs.size()),
                  tables->metrics.data(),
                  static_cast<uint32_t>(tables->metrics.size()),
                  tables->bitmaps.data(),
                  static_cast<uint8_t>(bpp),
                  static_cast<uint8_t>(ascent + descent),
                  static_cast<uint8_t>(ascent),
                  nullptr,
                  tables->name.c_str()};
  // Ownership is released only after the Holder exists, so a failed allocation above still frees
  // the tables.
  holder->tables = tables.release();
  return &holder.release()->font;
}

void say(char *reason, size_t reason_size, const char *what) {
  // A reason too long for the buffer is cut but still terminated, and a caller may pass no buffer
  // at all.
  if (reason != nullptr && reason_size > 0) std::snprintf(reason, reason_size, "%s", what);
}

}  // namespace

extern "C" uFONT *lcd_font_load_file(const char *path, int face, int size, int bpp, const uint32_t *code_points,
                                     size_t count, const char *name, char *reason, size_t reason_size) {
  // No exception may cross into C callers, so each becomes a null return and a reason. On success
  // the reason is emptied, so no old text stays in the buffer.
  try {
    uFONT *font = load(path, face, size, bpp, code_points, count, name);
    say(reason, reason_size, "");
    return font;
  } catch (const std::bad_alloc &) {
    say(reason, reason_size, "out of memory");
  } catch (const std::exception &e) {
    say(reason, reason_size, e.what());
  }
  return nullptr;
}

extern "C" void lcd_font_free(uFONT *font) {
  if (font == nullptr) return;
  // Valid only for a pointer that lcd_font_load_file returned, and only once: a uFONT built
  // elsewhere has no Holder around it. Copies of the struct dangle afterwards, as they share the
  // tables freed here.
  auto *holder = reinterpret_cast<Holder *>(font);
  delete holder->tables;
  delete holder;
}
