/* Six 150 x 150 RGB565 button icons (45000 bytes each, low byte first), for Paint_DrawImage. */
#ifndef IMAGE_H
#define IMAGE_H

#ifdef __cplusplus
extern "C" {
#endif

extern const unsigned char gImage_up[];
extern const unsigned char gImage_down[];
extern const unsigned char gImage_right[];
extern const unsigned char gImage_left[];
extern const unsigned char gImage_long_press[];
extern const unsigned char gImage_double_click[];

#ifdef __cplusplus
}
#endif

#endif
