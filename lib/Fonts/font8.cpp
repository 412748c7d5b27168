#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font8 = {nullptr, 5, 8};
}
