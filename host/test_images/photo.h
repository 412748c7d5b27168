// A made-up photograph: an evening sky, a sun with its glow, hills, water and a grey ramp. Every
// part is a smooth gradient, where truncating to 16 bits shows bands.
#pragma once

#include <cstdint>
#include <vector>

namespace encoders {

// width x height RGB pixels, 8 bits a channel, rows top first; the same for the same size.
std::vector<uint8_t> photo_rgb(uint32_t width, uint32_t height);

}  // namespace encoders
