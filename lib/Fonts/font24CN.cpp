/*
 * Holds no glyphs, only cell sizes: 24 ASCII, 32 two-byte.
 */
#include "fonts.h"

extern "C" {
cFONT Font24CN = {nullptr, 0, 24, 32, 41};
}
