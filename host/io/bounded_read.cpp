#include "bounded_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace host_io {
namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Waits until `fd` can be read or has no writer left; false when the time runs out first.
bool wait_readable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready == 0 && left.count() == 0) return false;
    if (ready < 0 && errno != EINTR) return true;  // the read that follows tells what is wrong
  }
}

ReadResult silent(std::string* error, int timeout_ms) {
  *error = timeout_ms == 0 ? std::string("gave nothing") : "gave nothing for " + std::to_string(timeout_ms / 1000) + " s";
  return ReadResult::kFailed;
}

}  // namespace

ReadResult read_bounded(const std::string& path, size_t max_bytes, std::string* bytes, std::string* error,
                        int timeout_ms) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
  const Descriptor in{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) {
    *error = std::strerror(errno);
    return ReadResult::kFailed;
  }
  struct stat info {};
  if (fstat(in.fd, &info) != 0) {
    *error = std::strerror(errno);
    return ReadResult::kFailed;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = std::strerror(EISDIR);
    return ReadResult::kFailed;
  }
  // A FIFO opened this way reads as ended until a writer comes: it is waited on before every read.
  const bool pipe = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  bytes->clear();
  char chunk[65536];
  for (;;) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    if (pipe && !wait_readable(in.fd, deadline)) return silent(error, timeout_ms);
    const ssize_t n = read(in.fd, chunk, sizeof chunk);
    if (n == 0) return ReadResult::kRead;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) {
        *error = std::strerror(errno);
        return ReadResult::kFailed;
      }
      if (!wait_readable(in.fd, deadline)) return silent(error, timeout_ms);
      continue;
    }
    // Checked as it grows: the size a device or a pipe reports says nothing.
    if (static_cast<size_t>(n) > max_bytes - bytes->size()) {
      *error = "is longer than " + std::to_string(max_bytes) + " bytes";
      return ReadResult::kTooLong;
    }
    bytes->append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace host_io
