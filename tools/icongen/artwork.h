// The six gesture buttons, drawn from shapes described by distance functions.
#pragma once

#include <array>

#include "pngio.h"

namespace icongen {

inline constexpr int kIconSize = 150;

enum class Icon { up, down, right, left, long_press, double_click };

struct IconEntry {
  Icon icon;
  const char* name;  // the array's name in examples/image.h
};

// In the order of the declarations in examples/image.h.
inline constexpr std::array<IconEntry, 6> kIcons = {{
    {Icon::up, "gImage_up"},
    {Icon::down, "gImage_down"},
    {Icon::right, "gImage_right"},
    {Icon::left, "gImage_left"},
    {Icon::long_press, "gImage_long_press"},
    {Icon::double_click, "gImage_double_click"},
}};

// Renders one button of kIconSize x kIconSize pixels. The arithmetic is exactly rounded IEEE double
// (basic operations and sqrt, with contraction into fused multiply-adds turned off for this code),
// so the pixels are the same on every machine.
pngio::RgbImage draw_icon(Icon icon);

}  // namespace icongen
