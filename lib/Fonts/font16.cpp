#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font16 = {nullptr, 11, 16};
}
