/* The picture formats of GUI_Image.h, as one table: what GUI_ReadImage tells apart by a file's first
 * bytes, what a viewer lists from a folder and what a converter takes.
 *
 * Every format has its row in every build; Readable is 0 for one whose decoder this build left out
 * (configured with LCD_WITH_PNG, LCD_WITH_JPEG or LCD_WITH_GIF off), and reading such a file fails
 * with the reason "<Name> pictures are not read by this build". BMP is always read here (any
 * uncompressed BMP, with fit, dither and alpha); GUI_ReadBmp of GUI_BMP.h is the separate loader of
 * 24-bit files to the canvas's corner. */
#ifndef GUI_IMAGE_FORMATS_H
#define GUI_IMAGE_FORMATS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  const char *Name;       /* "PNG", "JPEG", "GIF", "BMP" */
  const char *Extensions; /* the file name endings it goes by, lower case and space separated: ".jpg .jpeg" */
  int Animated;           /* 1: GUI_OpenGifAnimation plays it frame by frame */
  int Readable;           /* 1: this build decodes it */
} GUI_IMAGE_FORMAT;

/* The rows in order (PNG, JPEG, GIF, BMP); NULL past the last. */
const GUI_IMAGE_FORMAT *GUI_ImageFormatAt(size_t index);
/* The format whose signature `size` bytes at `data` begin with, or NULL. */
const GUI_IMAGE_FORMAT *GUI_ImageFormatOfData(const void *data, size_t size);
/* The format a file name's ending names, in any case ("photo.JPG"), or NULL. */
const GUI_IMAGE_FORMAT *GUI_ImageFormatOfName(const char *path);
/* The size the header of the picture in `size` bytes at `data` declares, without decoding it:
 * upright, as GUI_ReadImage turns it (a JPEG's or PNG's EXIF orientation 5 to 8 exchanges width and
 * height), before any limit of GUI_Image.h. Returns 0 with the size set (either pointer may be
 * NULL), 1 for bytes of no format of the table or too short for its header, or a header of no
 * pixels. Readable or not in this build alike. */
int GUI_ImageSizeOfData(const void *data, size_t size, uint32_t *width, uint32_t *height);

#ifdef __cplusplus
}
#endif

#endif
