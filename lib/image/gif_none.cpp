// The GIF decoder of a build configured with LCD_WITH_GIF off: every GIF is refused.
#include "gif_decoder.h"

namespace lcd_image {
namespace {

constexpr const char *kNotBuilt = "GIF pictures are not read by this build";

}  // namespace

GifDecoder::~GifDecoder() = default;

bool GifDecoder::open(std::vector<uint8_t>, std::string &error) {
  error = kNotBuilt;
  return false;
}

int GifDecoder::next(uint32_t &, std::string &error) {
  error = kNotBuilt;
  return -1;
}

}  // namespace lcd_image
