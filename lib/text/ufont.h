/* Unicode fonts: glyphs by code point, proportional metrics, 1, 2 or 4 bits per pixel, as constant
 * data, and the UTF-8 decoder the text operations read strings with.
 *
 * Layout of a font (uFONT):
 *
 *   ranges   range_count entries sorted by code point, not overlapping. A range covers the code
 *            points first..last. A dense range (mask == UFONT_DENSE) has a glyph for each of them,
 *            glyph + (cp - first). Otherwise last - first is below 256 and the range has a presence
 *            mask: bit k (byte mask + k / 8 of masks, bit k % 8, least significant first) says
 *            whether first + k has a glyph; present code points take consecutive glyphs from
 *            glyph on. So a lookup is a binary search over the ranges and, in a masked range, a
 *            count of at most 256 bits: sparse sets such as GB2312 need no table per code point.
 *   glyphs   glyph_count + 1 words, one per glyph and one past the last: bits 31..10 are the byte
 *            offset of the glyph's bitmap in bitmaps, bits 9..0 the index of its metrics in metrics.
 *            A glyph's bitmap runs up to the next word's offset, so the last word closes the data.
 *   metrics  the distinct metrics of the font's glyphs (glyphs share them): the advance, and the
 *            box of the glyph's pixels relative to the pen on the baseline.
 *   bitmaps  each glyph's box, rows top first, pixels left to right, stored one of two ways:
 *            - plain: bpp bits a pixel, the most significant bits first, rows not padded: exactly
 *              (width * height * bpp + 7) / 8 bytes;
 *            - run-length coded, when that is shorter: a stream of 4-bit codes, the high half of a
 *              byte first, read until the box is full (a final spare half byte is 0):
 *                0x0 n   n + 2 empty pixels          0xE   one empty pixel
 *                0xF n   n + 2 full pixels           0xD   one full pixel
 *                0x1 .. 0xC   one pixel of that level (levels below full only)
 *              A glyph is run-length coded exactly when its stored length differs from the plain one.
 *   A pixel's level L (0 .. 2^bpp - 1) is its coverage: alpha = L * 255 / (2^bpp - 1). The 4-bit
 *   fonts use levels 0 to 12 and 15 (coverage from 13/15 counts as full), so that every level has a
 *   code.
 *
 * Limits that follow from the layout: 4 MiB of bitmaps and 1024 distinct metrics per font, boxes of
 * at most 255 x 255 pixels, advances up to 255. */
#ifndef UFONT_H
#define UFONT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UFONT_DENSE 0xFFFFFFFFu

/* Code points first..last; see the layout above. */
typedef struct {
  uint32_t first;
  uint32_t last;
  uint32_t glyph; /* glyph of the first present code point */
  uint32_t mask;  /* UFONT_DENSE, or the byte offset of the range's presence mask in masks */
} uFONT_RANGE;

/* Where a glyph's box lies: its top-left pixel is `left` columns right of the pen and `top` rows
 * above the baseline (the row just above the baseline is top 1). */
typedef struct {
  uint8_t advance; /* how far the pen moves */
  uint8_t width;   /* box width in pixels (0 for a blank glyph) */
  uint8_t height;  /* box height in pixels */
  int8_t left;
  int8_t top;
} uFONT_METRICS;

typedef struct uFONT {
  const uFONT_RANGE *ranges;
  uint32_t range_count;
  const uint8_t *masks;
  const uint32_t *glyphs; /* glyph_count + 1 words */
  uint32_t glyph_count;
  const uFONT_METRICS *metrics;
  uint32_t metrics_count;
  const uint8_t *bitmaps;
  uint8_t bpp;         /* 1, 2 or 4 */
  uint8_t line_height; /* distance from one line to the next */
  uint8_t ascent;      /* the baseline lies this many rows below the top of a line */
  /* Where code points this font lacks are looked for next (NULL: nowhere). The shipped fonts have
   * none; make a chain with a copy: uFONT mine = FontSans16; mine.fallback = &FontGB2312_16; */
  const struct uFONT *fallback;
  const char *name;
} uFONT;

/* Fonts looked at, the first included, before a code point counts as missing; so a chain that
 * loops back on itself ends. */
#define UFONT_CHAIN_MAX 8

/* The glyph index of code point cp in font, or -1 when the font has none. */
int32_t ufont_find(const uFONT *font, uint32_t cp);

/* Bytes of constant data the font's tables take (ranges, masks, glyph words, metrics and bitmaps;
 * not the uFONT itself). */
size_t ufont_bytes(const uFONT *font);

/* Decodes the UTF-8 sequence at text into *cp and returns how many bytes it took; 0 at the
 * terminating NUL (then *cp is 0). A byte that cannot start a sequence, or a sequence that is
 * overlong, a surrogate, above U+10FFFF or cut short (by any byte that cannot continue it,
 * the terminator included), gives U+FFFD for its maximal subpart, as the Unicode standard's
 * best practice says: one U+FFFD per byte that cannot start a sequence, one per sequence start
 * and the continuation bytes that fit it. Never reads past the terminator. */
size_t lcd_utf8_decode(const char *text, uint32_t *cp);

#ifdef __cplusplus
}
#endif

#endif
