#include "fonts.h"

// Placeholder until the generated glyphs land.
extern "C" {
sFONT Font50 = {nullptr, 28, 50};
}
