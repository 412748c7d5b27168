/*
 * Two-byte font without entries: size 0 matches the null table.
 */
#include "fonts.h"

extern "C" {
cFONT Font12CN = {nullptr, 0, 11, 16, 21};
}
