/* PNG, JPEG, GIF and BMP pictures into the current canvas, and GIF animations frame by frame.
 *
 * A picture goes into a box of the canvas (logical coordinates, so rotation and mirroring apply):
 * at its own size with its top-left corner at the box's (IMAGE_FIT_NONE, cut at the box), scaled
 * to the largest size that fits inside the box and centred in it (IMAGE_FIT_INSIDE), or scaled to
 * the smallest size that covers the box, centred and cut at it (IMAGE_FIT_FILL). Scaling keeps the
 * aspect ratio and filters with a tent of one output pixel (bilinear when enlarging, an average
 * of the pixels covered when reducing), on colours weighted by their alpha. A JPEG to be reduced
 * to half its size or less is first decoded at libjpeg's reduction of 1/2, 1/4 or 1/8 (made in the
 * DCT) that still covers the drawn size, which saves most of the time and memory for photographs.
 *
 * Samples are taken as stored: 16-bit PNG samples keep their high byte, and gamma and colour
 * profiles are not applied (as most decoders for small screens do). A JPEG or PNG is turned upright
 * as its EXIF orientation says (a phone's portrait photo stands), and four-colour (CMYK, YCCK) JPEGs are
 * made RGB from their inks, taken as inverted where Adobe's APP14 marker says so (as photo tools
 * write them). JPEG damage that libjpeg would fill in (a truncation, a bad code, a scan that ends
 * early or refines what never came) is refused like any corrupt file. Colours go from 8 bits per
 * channel to RGB565 by truncation (red >> 3, green >> 2, blue >> 3)
 * without dither. With IMAGE_DITHER_ORDERED, a channel v of n bits (5 or 6) at canvas pixel (x, y)
 * becomes the level
 *     floor(v * (2^n - 1) / 255 + (B[y % 4][x % 4] + 0.5) / 16)
 * with B the 4 x 4 Bayer matrix {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}.
 * With IMAGE_DITHER_DIFFUSION (Floyd-Steinberg), the visible part of the picture is walked row by
 * row, left to right; each channel, plus the error it has been handed, is clamped to 0..255 and
 * rounded to the nearest level round(v * (2^n - 1) / 255), and the difference between it and the
 * level's value (level * 255 / (2^n - 1)) goes 7/16 to the right, 3/16 below left, 5/16 below and
 * 1/16 below right. A level k of n bits shows as k * 255 / (2^n - 1), so both dithers keep the
 * average brightness of each area.
 *
 * Pixels with alpha are blended over the canvas before the RGB565 step: each channel is
 * (src * alpha + dst * (255 - alpha) + 127) / 255, with dst the canvas pixel's field widened to
 * 8 bits by repeating its top bits; pixels of alpha 0 are left alone.
 *
 * Limits, checked on the sizes a file declares before anything is allocated for its pixels: width
 * and height at most IMAGE_MAX_SIDE, width x height at most IMAGE_MAX_PIXELS (also for each GIF
 * frame), files at most IMAGE_MAX_FILE_BYTES. A picture is decoded whole before anything is drawn:
 * a file that is refused, truncated or corrupt leaves the canvas as it was and says one ERROR line
 * through the message sink (lcd_message.h; by default on standard error),
 * "<function>: <path>: <reason>", whose reason GUI_ImageLastError also gives. */
#ifndef GUI_IMAGE_H
#define GUI_IMAGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IMAGE_MAX_SIDE 16384u
#define IMAGE_MAX_PIXELS (4096u * 4096u)
#define IMAGE_MAX_FILE_BYTES (64u * 1024u * 1024u)

typedef enum { IMAGE_FIT_NONE = 0, IMAGE_FIT_INSIDE = 1, IMAGE_FIT_FILL = 2 } IMAGE_FIT;

typedef enum { IMAGE_DITHER_NONE = 0, IMAGE_DITHER_ORDERED = 1, IMAGE_DITHER_DIFFUSION = 2 } IMAGE_DITHER;

/* Where a picture goes. The box's top-left corner (X, Y) may lie off the canvas; a Width or Height
 * of 0 reaches to the canvas's right or bottom edge. A null IMAGE_PLACE means the box of the whole
 * canvas from (0, 0), IMAGE_FIT_NONE, IMAGE_DITHER_NONE. */
typedef struct {
  int32_t X;
  int32_t Y;
  uint16_t Width;
  uint16_t Height;
  IMAGE_FIT Fit;
  IMAGE_DITHER Dither;
} IMAGE_PLACE;

/* Each returns 0 when the picture was drawn and 1 (after its one line on standard error) when not. */
int GUI_ReadPng(const char *path, const IMAGE_PLACE *place);
int GUI_ReadJpeg(const char *path, const IMAGE_PLACE *place);
/* The first frame of a GIF, as the animation decoder below composes it. */
int GUI_ReadGif(const char *path, const IMAGE_PLACE *place);
/* Any format of GUI_ImageFormats.h (PNG, JPEG, GIF, BMP), told apart by the file's first bytes (PNG
 * signature, JPEG SOI marker, "GIF8", "BM"). */
int GUI_ReadImage(const char *path, const IMAGE_PLACE *place);
/* The same from `size` bytes in memory, which are never read beyond. */
int GUI_ReadImageData(const void *data, size_t size, const IMAGE_PLACE *place);

/* Why the last call of this thread that failed failed, as in its line ("not a PNG, JPEG, GIF or BMP
 * file", "file larger than ... bytes", a decoder's reason); "" while none has. Valid until the next
 * failure on the same thread. */
const char *GUI_ImageLastError(void);

/* The size of the picture the last successful GUI_Read... call of this thread drew: upright (its
 * EXIF orientation applied) and as decoded (a JPEG reduced for a small box is smaller, of the same
 * shape); 0 x 0 before the first. Either pointer may be NULL. */
void GUI_ImageLastSize(uint32_t *width, uint32_t *height);

/* Draws `width` x `height` pixels of 8-bit RGBA (red first, alpha not premultiplied; rows `stride`
 * bytes apart) as GUI_ReadImage draws a decoded picture: the same limits, fit, scaling, dither and
 * alpha. Returns 0 when drawn, 1 (after its one line, as the loaders above) when refused. */
int Paint_DrawPictureRGBA(const uint8_t *rgba, uint32_t width, uint32_t height, size_t stride,
                          const IMAGE_PLACE *place);

/* ---- GIF animation --------------------------------------------------------------------------- */

/* A GIF being played: it holds the file's bytes, the logical screen as composed so far (RGBA) and,
 * while a frame that restores the previous picture is shown, the picture before it; nothing else
 * grows with the file. */
typedef struct GUI_GIF_ANIMATION GUI_GIF_ANIMATION;

/* Opens a GIF (from a file, or a copy of `size` bytes in memory); NULL with one line on standard
 * error when it cannot be read or is refused by the limits above. */
GUI_GIF_ANIMATION *GUI_OpenGifAnimation(const char *path);
GUI_GIF_ANIMATION *GUI_OpenGifAnimationData(const void *data, size_t size);
/* Composes the next frame: the previous frame's disposal (none and leave in place keep it,
 * background clears its rectangle to transparent, previous restores what was under it), then the
 * frame's pixels except its transparent index. Returns 1 with *delay_ms set (the frame's delay as
 * stored, in milliseconds; may be 0), 0 when the animation is over, -1 after one line on standard
 * error for a truncated or corrupt frame (frames before it stay valid). After the last frame the
 * animation starts again from a clear screen as its loop count says: a loop count of 0 plays
 * forever, N plays N + 1 times, and a file without one plays once. */
int GUI_GifNextFrame(GUI_GIF_ANIMATION *gif, uint32_t *delay_ms);
/* Draws the frame composed last into the current canvas as GUI_ReadImage draws a picture;
 * transparent pixels leave the canvas as it is. Returns 1 before the first frame, else 0. */
int GUI_GifDrawFrame(const GUI_GIF_ANIMATION *gif, const IMAGE_PLACE *place);
/* The logical screen's size, and the loop count (-1 when the file has none). */
uint16_t GUI_GifWidth(const GUI_GIF_ANIMATION *gif);
uint16_t GUI_GifHeight(const GUI_GIF_ANIMATION *gif);
int32_t GUI_GifLoopCount(const GUI_GIF_ANIMATION *gif);
void GUI_CloseGifAnimation(GUI_GIF_ANIMATION *gif);

#ifdef __cplusplus
}
#endif

#endif
