// Reading a whole file within the size limit. Internal to lcd_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lcd_image {

// The file's bytes, or false with `error` set (missing, unreadable, above IMAGE_MAX_FILE_BYTES).
bool read_file(const char *path, std::vector<uint8_t> &bytes, std::string &error);

// One line on standard error: "<function>: <path>: <reason>".
void report(const char *function, const char *path, const std::string &reason);

}  // namespace lcd_image
