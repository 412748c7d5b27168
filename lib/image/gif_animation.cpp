// The C face of the GIF decoder: GUI_GIF_ANIMATION and its functions, and the first-frame decoder.
#include "GUI_Image.h"
#include "file_bytes.h"
#include "gif_decoder.h"
#include "place.h"

// Wraps a GifDecoder in a handle for C callers and turns its error strings into reports. A handle
// is opened from a path or from memory, stepped with GUI_GifNextFrame, painted with
// GUI_GifDrawFrame and released with GUI_CloseGifAnimation. The decoder's screen carries the
// picture between stepping and drawing, so a frame can be drawn repeatedly until the next step.
struct GUI_GIF_ANIMATION {
  lcd_image::GifDecoder decoder;
};

namespace {

GUI_GIF_ANIMATION *open_bytes(const char *function, const char *path, std::vector<uint8_t> bytes) {
  auto *gif = new GUI_GIF_ANIMATION;
  std::string error;
  if (!gif->decoder.open(std::move(bytes), error)) {
    lcd_image::report(function, path, error);
    delete gif;
    return nullptr;
  }
  return gif;
}

}  // namespace

namespace lcd_image {

// Runs a temporary decoder for one step, so the result is the whole GIF screen with the first
// frame on it, not the frame's rectangle alone.
bool decode_gif(const uint8_t *data, size_t size, const IMAGE_PLACE *, Picture &out, std::string &error) {
  GifDecoder decoder;
  if (!decoder.open(std::vector<uint8_t>(data, data + size), error)) return false;
  uint32_t delay = 0;
  const int got = decoder.next(delay, error);
  if (got != 1) {
    if (got == 0) error = "no image in the file";
    return false;
  }
  out = decoder.screen();
  return true;
}

}  // namespace lcd_image

GUI_GIF_ANIMATION *GUI_OpenGifAnimation(const char *path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!lcd_image::read_file(path, bytes, error)) {
    lcd_image::report("GUI_OpenGifAnimation", path, error);
    return nullptr;
  }
  return open_bytes("GUI_OpenGifAnimation", path, std::move(bytes));
}

GUI_GIF_ANIMATION *GUI_OpenGifAnimationData(const void *data, size_t size) {
  const auto *p = static_cast<const uint8_t *>(data);
  // The bytes are copied, so the caller may release its buffer at once; null becomes an empty
  // vector, which fails in open and is reported like a damaged file.
  return open_bytes("GUI_OpenGifAnimationData", nullptr, p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>());
}

// Returns 1 for a new frame, 0 at the end or for a null handle, and -1 on an error; the delay is
// written just for a new frame.
int GUI_GifNextFrame(GUI_GIF_ANIMATION *gif, uint32_t *delay_ms) {
  if (!gif) return 0;
  uint32_t delay = 0;
  std::string error;
  const int got = gif->decoder.next(delay, error);
  if (got < 0) lcd_image::report("GUI_GifNextFrame", nullptr, error);
  if (got == 1 && delay_ms) *delay_ms = delay;
  return got;
}

int GUI_GifDrawFrame(const GUI_GIF_ANIMATION *gif, const IMAGE_PLACE *place) {
  // Before the first successful step there is no frame to paint, so this returns 1 without a
  // report.
  if (!gif || !gif->decoder.has_frame()) return 1;
  lcd_image::draw_picture(gif->decoder.screen(), place);
  return 0;
}

uint16_t GUI_GifWidth(const GUI_GIF_ANIMATION *gif) {
  return gif ? static_cast<uint16_t>(gif->decoder.screen().width) : 0;
}

uint16_t GUI_GifHeight(const GUI_GIF_ANIMATION *gif) {
  return gif ? static_cast<uint16_t>(gif->decoder.screen().height) : 0;
}

int32_t GUI_GifLoopCount(const GUI_GIF_ANIMATION *gif) { return gif ? gif->decoder.loop_count() : -1; }

void GUI_CloseGifAnimation(GUI_GIF_ANIMATION *gif) { delete gif; }
