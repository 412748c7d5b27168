// Reading a whole file within the size limit. Internal to lcd_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lcd_image {

// The file's bytes, or false with `error` set (missing, unreadable, above IMAGE_MAX_FILE_BYTES).
bool read_file(const char *path, std::vector<uint8_t> &bytes, std::string &error);

// One ERROR line through the message sink, "<function>: <path>: <reason>"; the reason is kept as
// this thread's GUI_ImageLastError.
void report(const char *function, const char *path, const std::string &reason);

// The reason of this thread's last report, "" before the first.
const char *last_reason();

}  // namespace lcd_image
