// A picture file held in memory for drawing again and again, and its size read from its header.
#pragma once

#include <cstdint>
#include <vector>

namespace lcd_ui_impl {

struct Picture {
  std::vector<uint8_t> bytes;
  int32_t w = 0, h = 0;
  bool gif = false;
};

// Reads a picture file of any format of GUI_ImageFormats.h and its size (at most
// IMAGE_MAX_FILE_BYTES); false when it cannot be read or is of none of them.
bool read_picture(const char* path, Picture& out);
// The size the picture's header declares, upright (GUI_ImageSizeOfData), and whether it animates.
bool picture_size(const std::vector<uint8_t>& bytes, int32_t* w, int32_t* h, bool* gif);

}  // namespace lcd_ui_impl
