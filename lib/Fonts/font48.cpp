#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font48 = {nullptr, 28, 48};
}
