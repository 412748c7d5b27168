// EXIF orientation: which way up a camera stored a picture, and turning it upright. Internal to
// lcd_image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture.h"

namespace lcd_image {

// The Orientation tag (0x0112) of IFD0 in EXIF data: a JPEG's APP1 payload ("Exif\0\0" then the
// TIFF structure) or a PNG's eXIf chunk (the TIFF structure alone). 1 (stored upright) when the data
// holds none or is damaged; otherwise 1 to 8 as TIFF defines them.
int exif_orientation(const uint8_t *data, size_t size);

// True for the orientations (5 to 8) whose upright picture has width and height exchanged.
inline bool exchanges_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Turns and mirrors `picture` as `orientation` says, so that it is stored upright.
void make_upright(Picture &picture, int orientation);

}  // namespace lcd_image
