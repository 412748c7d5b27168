// The size limits every decoder applies before it allocates.
#include "GUI_Image.h"
#include "picture.h"

namespace lcd_image {

std::string size_refusal(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return "empty picture";
  if (width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE || width * height > IMAGE_MAX_PIXELS) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels is above the limit of " +
           std::to_string(IMAGE_MAX_PIXELS) + " pixels and " + std::to_string(IMAGE_MAX_SIDE) + " a side";
  }
  return {};
}

}  // namespace lcd_image
