/*
 * Converts between PNG files and packed 8-bit RGB pixels held in memory, using libpng. Writing
 * takes the row-by-row interface, whose errors jump back to a setjmp point; reading takes the
 * simplified png_image interface, which reports failure by return value. Both directions return
 * false on failure and put a message in the caller's string if one is given.
 */
#include "pngio.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace pngio {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void set_error(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool write_png(const std::string& path, const RgbImage& image, std::string* error) {
  // The sign tests come first because a negative size would turn huge in the size_t casts; 2 by 2
  // pixels need exactly 12 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    set_error(error, "invalid picture for " + path);
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    set_error(error, "cannot write " + path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    set_error(error, "out of memory writing " + path);
    return false;
  }
  // With no error handlers installed, libpng errors in the calls below land here, so this must
  // precede them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    set_error(error, "libpng failed writing " + path);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows are packed without padding: at width 172, row 2 starts at byte 1032.
    png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool read_png(const std::string& path, RgbImage* image, std::string* error) {
  png_image raw{};
  raw.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&raw, path.c_str())) {
    set_error(error, path + ": " + raw.message);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it.
  raw.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(raw));
  // Transparent pixels are blended onto white, since the output has no alpha.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&raw, &white, pixels.data(), 0, nullptr)) {
    set_error(error, path + ": " + raw.message);
    png_image_free(&raw);
    return false;
  }
  // The caller's image changes only after a complete read.
  image->width = static_cast<int>(raw.width);
  image->height = static_cast<int>(raw.height);
  image->rgb = std::move(pixels);
  return true;
}

}  // namespace pngio
