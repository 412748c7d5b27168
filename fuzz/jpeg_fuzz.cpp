// libFuzzer target: the input is a JPEG file, decoded and drawn into a small canvas.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return image_fuzz::decode_and_draw(data, size, lcd_image::decode_jpeg);
}
