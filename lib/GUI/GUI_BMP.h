/* BMP loading into the current canvas. */
#ifndef GUI_BMP_H
#define GUI_BMP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint8_t GUI_ReadBmp(const char *path);

#ifdef __cplusplus
}
#endif

#endif
