/*
 * Loads a picture file into memory and checks its header before handing it over. read_picture
 * limits the file's size, reads the bytes and passes them to picture_size, which asks the image
 * library for the format and dimensions.
 */
#include "ui_picture.h"

#include <fstream>

#include "GUI_Image.h"
#include "GUI_ImageFormats.h"

namespace lcd_ui_impl {

bool picture_size(const std::vector<uint8_t>& b, int32_t* w, int32_t* h, bool* gif) {
  const GUI_IMAGE_FORMAT* format = GUI_ImageFormatOfData(b.data(), b.size());
  uint32_t width = 0, height = 0;
  if (format == nullptr || GUI_ImageSizeOfData(b.data(), b.size(), &width, &height) != 0) return false;
  // Sides beyond IMAGE_MAX_SIDE are refused when drawn; here they only must fit the layout's numbers.
  if (width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return false;
  *w = static_cast<int32_t>(width);
  *h = static_cast<int32_t>(height);
  *gif = format->Animated != 0;
  return true;
}

// Fills a local Picture first, so out is untouched on failure.
bool read_picture(const char* path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1 and ends here too.
  if (size <= 0 || static_cast<uint64_t>(size) > IMAGE_MAX_FILE_BYTES) return false;
  in.seekg(0);
  Picture p;
  p.bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(p.bytes.data()), size)) return false;
  if (!picture_size(p.bytes, &p.w, &p.h, &p.gif)) return false;
  out = std::move(p);
  return true;
}

}  // namespace lcd_ui_impl
