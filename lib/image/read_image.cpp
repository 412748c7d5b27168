// GUI_ReadPng, GUI_ReadJpeg, GUI_ReadGif, GUI_ReadImage: a file, its decoder, then the canvas.
#include <cstring>

#include "GUI_Image.h"
#include "file_bytes.h"
#include "place.h"

namespace {

using Decoder = bool (*)(const uint8_t *, size_t, const IMAGE_PLACE *, lcd_image::Picture &, std::string &);

// The decoder for the file's first bytes, or null.
Decoder sniff(const uint8_t *data, size_t size) {
  constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return lcd_image::decode_png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return lcd_image::decode_jpeg;
  if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return lcd_image::decode_gif;
  return nullptr;
}

int decode_and_draw(const char *function, const char *path, const uint8_t *data, size_t size, Decoder decoder,
                    const IMAGE_PLACE *place) {
  if (!decoder) decoder = sniff(data, size);
  if (!decoder) {
    lcd_image::report(function, path, "not a PNG, JPEG or GIF file");
    return 1;
  }
  lcd_image::Picture picture;
  std::string error;
  if (!decoder(data, size, place, picture, error)) {
    lcd_image::report(function, path, error);
    return 1;
  }
  lcd_image::draw_picture(picture, place);
  return 0;
}

int read_and_draw(const char *function, const char *path, Decoder decoder, const IMAGE_PLACE *place) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!lcd_image::read_file(path, bytes, error)) {
    lcd_image::report(function, path, error);
    return 1;
  }
  return decode_and_draw(function, path, bytes.data(), bytes.size(), decoder, place);
}

}  // namespace

int GUI_ReadPng(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadPng", path, lcd_image::decode_png, place);
}

int GUI_ReadJpeg(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadJpeg", path, lcd_image::decode_jpeg, place);
}

int GUI_ReadGif(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadGif", path, lcd_image::decode_gif, place);
}

int GUI_ReadImage(const char *path, const IMAGE_PLACE *place) {
  return read_and_draw("GUI_ReadImage", path, nullptr, place);
}

int GUI_ReadImageData(const void *data, size_t size, const IMAGE_PLACE *place) {
  if (!data) size = 0;
  return decode_and_draw("GUI_ReadImageData", nullptr, static_cast<const uint8_t *>(data), size, nullptr, place);
}

const char *GUI_ImageLastError(void) { return lcd_image::last_reason(); }
