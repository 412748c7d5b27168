// What the pages lay out with: their margins, the gauges' ring, and widgets made in one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pages.h"

namespace dashboard {

constexpr int32_t kMargin = 4;
constexpr double kRingWidth = 8.0;

std::string format(const char* fmt, double v);

Widget text(std::string name, int32_t x, int32_t y, int32_t w, std::string s, const uFONT* font, uint16_t fg,
            uint16_t bg, TEXT_ALIGN align, int lines = 1);

Widget shape(WidgetKind kind, std::string name, int32_t x, int32_t y, int32_t w, int32_t h, std::optional<double> v,
             uint16_t fg, uint16_t track);

// A text box of height h centred in a ring of diameter d, as wide as the ring's hole allows, so that
// its opaque background never covers the ring.
Widget inside_ring(std::string name, int32_t x, int32_t y, int32_t d, std::string s, const uFONT* font, uint16_t fg,
                   uint16_t bg);

}  // namespace dashboard
