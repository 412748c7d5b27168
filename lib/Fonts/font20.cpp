#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font20 = {nullptr, 14, 20};
}
