// The colours (RGB565) that the showcase, the gesture viewer and canvas painting share.
#pragma once

#include <cstdint>

namespace examples {

constexpr uint16_t kWhite = 0xFFFF;  // also "transparent" as a text background
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kNavy = 0x10AE;

}  // namespace examples
