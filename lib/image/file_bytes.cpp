// Whole files into memory, refused above the limit before they are read.
#include "file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "GUI_Image.h"
#include "message_emit.h"

namespace lcd_image {

bool read_file(const char *path, std::vector<uint8_t> &bytes, std::string &error) {
  if (!path) {
    error = "no path";
    return false;
  }
  std::FILE *file = std::fopen(path, "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n == 0) break;
    // Checked as it grows, so that a special file or one still being written cannot grow past it.
    if (bytes.size() + n > IMAGE_MAX_FILE_BYTES) {
      error = "file larger than " + std::to_string(IMAGE_MAX_FILE_BYTES) + " bytes";
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (ok && std::ferror(file)) {
    error = "read error";
    ok = false;
  }
  std::fclose(file);
  return ok;
}

namespace {

thread_local std::string last_error;

}  // namespace

void report(const char *function, const char *path, const std::string &reason) {
  last_error = reason;
  lcd_message::sayf(LCD_MESSAGE_ERROR, "%s: %s: %s", function, path ? path : "(memory)", reason.c_str());
}

const char *last_reason() { return last_error.c_str(); }

}  // namespace lcd_image
