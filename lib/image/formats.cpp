// The picture formats, one row each: name, file name endings, signature test and decoder.
#include "formats.h"

#include "declared_size.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>

namespace lcd_image {
namespace {

// Identifies a picture by its leading bytes or by its file name, and answers from a single table
// that ties each format to its test, decoder and size reader. Searches walk the table in order and
// the first match wins. The pointers handed out point into that constant table, so they stay valid
// and are not to be freed. A format whose decoder was left out is still recognised, so callers
// must check decode for null before calling it.
bool is_png(const uint8_t *data, size_t size) {
  constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0;
}
bool is_jpeg(const uint8_t *data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }
// The four bytes shared by the GIF87a and GIF89a signatures.
bool is_gif(const uint8_t *data, size_t size) { return size >= 4 && std::memcmp(data, "GIF8", 4) == 0; }
bool is_bmp(const uint8_t *data, size_t size) { return size >= 2 && data[0] == 'B' && data[1] == 'M'; }

// The decoders this build has (configured with LCD_WITH_PNG, LCD_WITH_JPEG, LCD_WITH_GIF).
#if LCD_WITH_PNG
constexpr Decoder kPngDecoder = decode_png;
#else
constexpr Decoder kPngDecoder = nullptr;
#endif
#if LCD_WITH_JPEG
constexpr Decoder kJpegDecoder = decode_jpeg;
#else
constexpr Decoder kJpegDecoder = nullptr;
#endif
#if LCD_WITH_GIF
constexpr Decoder kGifDecoder = decode_gif;
#else
constexpr Decoder kGifDecoder = nullptr;
#endif

// Name and Extensions are also search keys: endings must be lower case, start with the dot and be
// parted by single spaces, or GUI_ImageFormatOfName misses them.
const Format kFormats[] = {
    {{"PNG", ".png", 0, LCD_WITH_PNG}, is_png, kPngDecoder, png_declared_size},
    {{"JPEG", ".jpg .jpeg", 0, LCD_WITH_JPEG}, is_jpeg, kJpegDecoder, jpeg_declared_size},
    {{"GIF", ".gif", 1, LCD_WITH_GIF}, is_gif, kGifDecoder, gif_declared_size},
    {{"BMP", ".bmp", 0, 1}, is_bmp, decode_bmp, bmp_declared_size},
};

}  // namespace

const Format *format_named(const std::string &name) {
  for (const Format &format : kFormats) {
    if (name == format.info.Name) return &format;
  }
  return nullptr;
}

const Format *format_of(const uint8_t *data, size_t size) {
  for (const Format &format : kFormats) {
    if (format.matches(data, size)) return &format;
  }
  return nullptr;
}

// Built on the first call and kept, so the reference stays valid; the last name is joined by " or
// ", the others by commas.
const std::string &format_names() {
  static const std::string names = [] {
    std::string text;
    for (size_t i = 0; i < std::size(kFormats); ++i) {
      if (i > 0) text += i + 1 == std::size(kFormats) ? " or " : ", ";
      text += kFormats[i].info.Name;
    }
    return text;
  }();
  return names;
}

}  // namespace lcd_image

const GUI_IMAGE_FORMAT *GUI_ImageFormatAt(size_t index) {
  return index < std::size(lcd_image::kFormats) ? &lcd_image::kFormats[index].info : nullptr;
}

const GUI_IMAGE_FORMAT *GUI_ImageFormatOfData(const void *data, size_t size) {
  const lcd_image::Format *format = data ? lcd_image::format_of(static_cast<const uint8_t *>(data), size) : nullptr;
  return format ? &format->info : nullptr;
}

const GUI_IMAGE_FORMAT *GUI_ImageFormatOfName(const char *path) {
  if (!path) return nullptr;
  std::string name(path);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 may be as plain char.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const lcd_image::Format &format : lcd_image::kFormats) {
    std::string_view endings = format.info.Extensions;
    while (!endings.empty()) {
      const size_t space = endings.find(' ');
      const std::string_view ending = endings.substr(0, space);
      // The name must be longer than the ending, so a file called just ".png" does not match.
      if (name.size() > ending.size() && name.ends_with(ending)) return &format.info;
      // With ".jpg .jpeg" the first turn tests ".jpg" and leaves ".jpeg"; the second finds no
      // space and empties the view, which ends the loop.
      endings = space == std::string_view::npos ? std::string_view{} : endings.substr(space + 1);
    }
  }
  return nullptr;
}

// Returns 0 on success and 1 on failure, when neither output is written; either output pointer may
// be null.
int GUI_ImageSizeOfData(const void *data, size_t size, uint32_t *width, uint32_t *height) {
  const auto *bytes = static_cast<const uint8_t *>(data);
  const lcd_image::Format *format = data ? lcd_image::format_of(bytes, size) : nullptr;
  uint32_t w = 0, h = 0;
  if (format == nullptr || !format->declared_size(bytes, size, &w, &h)) return 1;
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}
