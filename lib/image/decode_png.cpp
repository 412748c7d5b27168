// PNG through libpng: every colour type and bit depth, interlaced or not, to 8-bit RGBA, upright as
// an eXIf chunk's orientation says.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "GUI_Image.h"
#include "orientation.h"
#include "picture.h"

namespace lcd_image {
namespace {

// Chunk names, each followed by its NUL, as png_set_keep_unknown_chunks takes them.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0";
constexpr int kSkippedChunkCount = 5;
// Ancillary chunks libpng keeps at most (the ones still read: tRNS, gAMA, bKGD and such); a file
// past it is refused as damaged.
constexpr png_uint_32 kMaxAncillaryChunks = 128;

struct Reader {
  const uint8_t *data;
  size_t size, pos;
  char message[160];  // libpng's error, kept here because no C++ object may live across its longjmp
};

void read_bytes(png_structp png, png_bytep out, size_t length) {
  auto *r = static_cast<Reader *>(png_get_io_ptr(png));
  if (length > r->size - r->pos) png_error(png, "file truncated");
  std::memcpy(out, r->data + r->pos, length);
  r->pos += length;
}

void on_error(png_structp png, png_const_charp message) {
  auto *r = static_cast<Reader *>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The header, with libpng's transforms to 8-bit RGBA set; false on error (message in the reader).
bool read_header(png_structp png, png_infop info, uint32_t &width, uint32_t &height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  // As stb_image and most decoders do: 16-bit samples keep their high byte, gamma is not applied.
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

}  // namespace

bool decode_png(const uint8_t *data, size_t size, const IMAGE_PLACE *, Picture &out, std::string &error) {
  Reader reader{data, size, 0, "corrupt file"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  png_set_read_fn(png, &reader, read_bytes);
  // libpng's own checks stop at these sizes too, and at 8 MB for any one ancillary chunk.
  png_set_user_limits(png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
  png_set_chunk_malloc_max(png, 8u << 20);
  // Nothing of text, colour profiles or suggested palettes is drawn, so they are skipped unread
  // rather than inflated: a compressed chunk may hold 8 MB, and a file may hold thousands of them.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  uint32_t width = 0, height = 0;
  bool ok = read_header(png, info, width, height);
  if (ok) {
    error = size_refusal(width, height);
    if (error.empty()) {
      out.width = width;
      out.height = height;
      out.rgba.assign(size_t{width} * height * 4, 0);
      std::vector<png_bytep> rows(height);
      for (uint32_t y = 0; y < height; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4;
      ok = read_rows(png, info, rows.data());
      // A camera's orientation, in an eXIf chunk before or after the pixels.
      png_bytep exif = nullptr;
      png_uint_32 exif_size = 0;
      if (ok && png_get_eXIf_1(png, info, &exif_size, &exif) != 0 && exif != nullptr) {
        make_upright(out, exif_orientation(exif, exif_size));
      }
    } else {
      ok = false;
    }
  }
  if (!ok && error.empty()) error = reader.message;
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace lcd_image
