// Whole files into memory, refused above the limit before they are read.
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "GUI_Image.h"
#include "message_emit.h"

namespace lcd_image {

bool read_file(const char *path, std::vector<uint8_t> &bytes, std::string &error) {
  if (!path) {
    error = "no path";
    return false;
  }
  // Not blocking: opening a FIFO would wait for a writer, a terminal for a line.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = fstat(fd, &info) == 0;
  if (!ok) error = std::strerror(errno);
  if (ok && S_ISDIR(info.st_mode)) {
    error = std::strerror(EISDIR);
    ok = false;
  }
  // A picture is a file: a pipe may never end, nor say when it will.
  if (ok && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    error = "a pipe, not a file";
    ok = false;
  }
  bytes.clear();
  uint8_t chunk[65536];
  while (ok) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno == EAGAIN ? "gives nothing to read" : std::strerror(errno);
      ok = false;
      break;
    }
    // Checked as it grows, so that a special file or one still being written cannot grow past it.
    if (bytes.size() + static_cast<size_t>(n) > IMAGE_MAX_FILE_BYTES) {
      error = "file larger than " + std::to_string(IMAGE_MAX_FILE_BYTES) + " bytes";
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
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
