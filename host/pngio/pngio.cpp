/*
 * Writes 8-bit RGB pictures through libpng's row writer and reads PNGs back through its simplified
 * png_image calls. Writing goes open, encode, commit: libpng's output goes to the WholeFile's
 * stream, and an early return skips the commit, leaving cleanup to the WholeFile destructor. The
 * two readers differ only in how they begin the png_image, and share finish_read. Failures come
 * back as false with a one-line reason, which is dropped when the caller passed no string.
 */
#include "pngio.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "whole_file.h"

namespace pngio {
namespace {

void set_error(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng's own handlers print to standard error; ours keep the reason for the caller's one line.
[[noreturn]] void keep_error(png_structp png, png_const_charp text) {
  std::string& kept = *static_cast<std::string*>(png_get_error_ptr(png));
  kept = text;
  // write_png clears errno before encoding, so a failed write can add the system's reason, such as
  // a full disk, to libpng's text.
  if (errno != 0) kept += std::string(" (") + std::strerror(errno) + ")";
  // libpng forbids an error handler to return; this jumps back to the setjmp in write_png.
  png_longjmp(png, 1);
}
void ignore_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const std::string& path, const RgbImage& image, std::string* error) {
  // The row pointers below rely on this exact size: a 2 x 2 picture must hold 12 bytes. The
  // product is taken in size_t, since int could overflow.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    set_error(error, "invalid picture for " + path);
    return false;
  }
  host_io::WholeFile file;
  std::string why;
  if (!host_io::open_whole_file(path, &file, &why)) {
    set_error(error, "cannot write " + path + ": " + why);
    return false;
  }
  std::string libpng_error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &libpng_error, keep_error, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    set_error(error, "out of memory writing " + path);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    set_error(error, "cannot write " + path + ": " + libpng_error);
    return false;
  }
  png_init_io(png, file.file);
  errno = 0;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (!host_io::commit_whole_file(&file, &why)) {
    set_error(error, "cannot write " + path + ": " + why);
    return false;
  }
  return true;
}

namespace {

// The second half of reading, once `raw` has been begun on a file or on bytes in memory.
bool finish_read(png_image& raw, const std::string& name, RgbImage* image, std::string* error) {
  raw.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so that is set first: 3 bytes a pixel, rows packed
  // without padding.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(raw));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&raw, &white, pixels.data(), 0, nullptr)) {
    set_error(error, name + ": " + raw.message);
    png_image_free(&raw);
    return false;
  }
  // The caller's picture is touched only after decoding succeeded.
  image->width = static_cast<int>(raw.width);
  image->height = static_cast<int>(raw.height);
  image->rgb = std::move(pixels);
  return true;
}

}  // namespace

bool read_png(const std::string& path, RgbImage* image, std::string* error) {
  png_image raw{};
  raw.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&raw, path.c_str())) {
    set_error(error, path + ": " + raw.message);
    return false;
  }
  return finish_read(raw, path, image, error);
}

bool read_png_bytes(const std::vector<uint8_t>& bytes, const std::string& name, RgbImage* image, std::string* error) {
  png_image raw{};
  raw.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&raw, bytes.data(), bytes.size())) {
    set_error(error, name + ": " + raw.message);
    return false;
  }
  return finish_read(raw, name, image, error);
}

}  // namespace pngio
