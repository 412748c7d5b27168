#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font24 = {nullptr, 17, 24};
}
