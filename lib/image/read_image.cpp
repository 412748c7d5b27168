// GUI_ReadPng, GUI_ReadJpeg, GUI_ReadGif, GUI_ReadImage: a file, its format's decoder, then the canvas.
#include <string>

#include "GUI_Image.h"
#include "file_bytes.h"
#include "formats.h"
#include "place.h"

namespace {

using lcd_image::Format;

// The picture drawn last on this thread, upright, as decoded.
thread_local uint32_t last_width = 0, last_height = 0;

// `format` null: the one the bytes begin with.
int decode_and_draw(const char *function, const char *path, const uint8_t *data, size_t size, const Format *format,
                    const IMAGE_PLACE *place) {
  // A caller that names a format skips this detection, so its decoder is the one to refuse bytes
  // of another kind.
  if (!format) format = lcd_image::format_of(data, size);
  if (!format) {
    lcd_image::report(function, path, "not a " + lcd_image::format_names() + " file");
    return 1;
  }
  // A format can be known by its bytes and yet have no decoder; the message then names it instead
  // of calling the file unrecognised.
  if (!format->decode) {
    lcd_image::report(function, path, std::string(format->info.Name) + " pictures are not read by this build");
    return 1;
  }
  lcd_image::Picture picture;
  std::string error;
  if (!format->decode(data, size, place, picture, error)) {
    lcd_image::report(function, path, error);
    return 1;
  }
  lcd_image::draw_picture(picture, place);
  // Reached only after a successful decode, so a refused file leaves the previous size in place. A
  // picture that falls wholly outside the canvas is still recorded, because draw_picture returns
  // no result.
  last_width = picture.width;
  last_height = picture.height;
  return 0;
}

// Holds the whole file in memory until decoding and drawing are over, since the decoder works on a
// bare pointer into bytes.
int read_and_draw(const char *function, const char *path, const Format *format, const IMAGE_PLACE *place) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!lcd_image::read_file(path, bytes, error)) {
    lcd_image::report(function, path, error);
    return 1;
  }
  return decode_and_draw(function, path, bytes.data(), bytes.size(), format, place);
}

}  // namespace

int GUI_ReadPng(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadPng", path, lcd_image::format_named("PNG"), place);
}

int GUI_ReadJpeg(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadJpeg", path, lcd_image::format_named("JPEG"), place);
}

int GUI_ReadGif(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadGif", path, lcd_image::format_named("GIF"), place);
}

int GUI_ReadImage(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadImage", path, nullptr, place);
}

int GUI_ReadImageData(const void *data, size_t size, const IMAGE_PLACE *place) {
  // A null pointer is handled as empty input whatever size came with it, so detection is given a
  // length of 0.
  if (!data) size = 0;
  return decode_and_draw("GUI_ReadImageData", nullptr, static_cast<const uint8_t *>(data), size, nullptr, place);
}

const char *GUI_ImageLastError(void) { return lcd_image::last_reason(); }

// Either pointer may be null. The values belong to the calling thread and are 0 until it has drawn
// a picture.
void GUI_ImageLastSize(uint32_t *width, uint32_t *height) {
  if (width) *width = last_width;
  if (height) *height = last_height;
}
