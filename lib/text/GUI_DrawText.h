/* UTF-8 text in Unicode fonts (ufont.h) on the current canvas: one line, its width, and a box with
 * line breaking and alignment.
 *
 * Every pixel goes through Paint_GetPixel and Paint_SetPixel, so rotation and mirroring apply, and
 * points outside the canvas (negative ones included) are dropped. Coordinates are logical: (x, y)
 * is the top-left corner of the first line; its baseline lies `ascent` rows lower, the largest
 * ascent of the font and its fallbacks, and a line is as tall as the largest ascent plus the largest
 * descent among them.
 *
 * Glyphs: each code point is looked up in the font, then along its fallback chain (at most
 * UFONT_CHAIN_MAX fonts); one found nowhere is drawn as a hollow box, as wide as a third of the
 * line height plus 2, so that it shows. Control characters (U+0000..U+001F, U+007F) take no room
 * and draw nothing. Invalid UTF-8 is drawn as U+FFFD as lcd_utf8_decode says.
 *
 * Colours: an antialiased pixel of level L has alpha a = L * 255 / (2^bpp - 1), and becomes, for
 * each of red, green and blue (5, 6 and 5 bits), (fg * a + dst * (255 - a) + 127) / 255, integer
 * division (Paint_BlendColor of GUI_Blend.h): a = 255 gives fg exactly, and a = 0 leaves dst. With the
 * background 0xFFFF the text is transparent: dst is what the canvas holds. With any other
 * background the text's cells (each glyph's advance by the line height) are painted in it first, so
 * dst is the background colour there. */
#ifndef GUI_DRAWTEXT_H
#define GUI_DRAWTEXT_H

#include <stddef.h>
#include <stdint.h>

#include "GUI_Paint.h"
#include "ufont.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Any other value aligns left. */
typedef enum PAINT_ENUM_U32 { TEXT_ALIGN_LEFT = 0, TEXT_ALIGN_CENTER = 1, TEXT_ALIGN_RIGHT = 2 } TEXT_ALIGN;

/* Draws text on one line from (Xstart, Ystart) and returns the pen's x after it: Xstart plus the
 * text's width. A NULL text or font draws nothing and returns Xstart. */
int32_t Paint_DrawText(int32_t Xstart, int32_t Ystart, const char *text, const uFONT *font, uint16_t Color_Background,
                       uint16_t Color_Foreground);

/* The sum of the advances of text's glyphs as Paint_DrawText draws them (0 for NULL). */
int32_t Paint_TextWidth(const char *text, const uFONT *font);

/* Draws text into the box of Width x Height pixels at (Xstart, Ystart), broken into lines no wider
 * than the box: at spaces (which vanish at the break), before and after CJK characters (but not
 * before closing or after opening CJK punctuation), at '\n', and inside a word only when the word
 * alone is wider than the box. Each line is aligned left, centred (the spare pixels halved, rounded
 * down) or right, without the spaces at its end. Only whole lines are drawn: the first that would
 * reach below the box, and everything after it, is left out; nothing is drawn outside the box. An
 * opaque background fills the whole box first. Returns how many bytes of text were laid out (all of
 * them, up to the terminator, when everything fitted): the rest can go into the next box. */
size_t Paint_DrawTextBox(int32_t Xstart, int32_t Ystart, int32_t Width, int32_t Height, const char *text,
                         const uFONT *font, uint16_t Color_Background, uint16_t Color_Foreground, TEXT_ALIGN Align);

#ifdef __cplusplus
}
#endif

#endif
