/* Unicode fonts (ufont.h) rendered at run time from a TrueType or OpenType file with FreeType, by
 * the rules the shipped fonts were made with (tools/fontgen), so that a font loaded here at a size
 * and depth equals, table for table, the one generated from the same file with the same code points:
 *
 *   - light hinting and 256 grey levels for 2 and 4 bits a pixel, hinting and rendering for one-bit
 *     pixels at 1 bit; a grey g becomes the level (g * (2^bpp - 1) + 127) / 255, and at 4 bits the
 *     levels 13 and 14 become full (15);
 *   - each glyph's box is cut to its ink and stored plain or run-length coded, whichever is shorter;
 *     the advance is FreeType's, rounded to whole pixels;
 *   - the line height and ascent are the largest extents of the glyphs, so no line cuts a glyph.
 *
 * Code points the face lacks are left out (the text operations then look along the fallback chain).
 * The font owns its tables on the heap; free it with lcd_font_free. */
#ifndef LCD_FONT_FILE_H
#define LCD_FONT_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "ufont.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Renders `count` code points (in any order; repeats count once) of face `face` of the font file at
 * `path`, `size` pixels high (1 to 255) and `bpp` bits a pixel (1, 2 or 4). Returns the font, named
 * `name` (copied; NULL names it after nothing, ""), or NULL with a one-line reason in `reason`
 * (cut to `reason_size` bytes, always terminated; `reason` may be NULL): a file FreeType cannot
 * open, a face that does not exist, no code point the face has, a glyph or a font above the layout's
 * limits. Thread-safe: each call has its own FreeType instance. */
uFONT *lcd_font_load_file(const char *path, int face, int size, int bpp, const uint32_t *code_points, size_t count,
                          const char *name, char *reason, size_t reason_size);

/* Frees a font from lcd_font_load_file; NULL is ignored. */
void lcd_font_free(uFONT *font);

#ifdef __cplusplus
}
#endif

#endif
