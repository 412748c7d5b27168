#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font12 = {nullptr, 7, 12};
}
