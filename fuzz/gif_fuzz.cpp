// libFuzzer target: the input is a GIF file, played frame by frame (up to a bound: an animation may
// loop for ever), each frame drawn into a small canvas.
#include "gif_decoder.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kMaxFrames = 64;
  lcd_image::GifDecoder decoder;
  std::string error;
  if (!decoder.open(std::vector<uint8_t>(data, data + size), error)) return 0;
  std::vector<uint16_t> canvas(size_t{image_fuzz::kCanvasWidth} * image_fuzz::kCanvasHeight);
  Paint_NewImage(canvas.data(), image_fuzz::kCanvasWidth, image_fuzz::kCanvasHeight, 0, 0x0000, 16);
  const IMAGE_PLACE place = image_fuzz::place_for(data, size);
  uint32_t delay = 0;
  for (int i = 0; i < kMaxFrames && decoder.next(delay, error) == 1; ++i) lcd_image::draw_picture(decoder.screen(), &place);
  return 0;
}
