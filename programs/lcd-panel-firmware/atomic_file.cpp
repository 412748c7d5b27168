/*
 * Writes bytes under a temporary name from mkstemp in the target's own folder, and gives them the
 * final name only once they are written, synced and closed. Errors travel as text: a failing
 * system call has its errno turned into a line by failure(), and an empty string means success.
 * The order matters, since renaming before fsync could leave the final name on incomplete data
 * after a power cut.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace panel_firmware {
namespace {

constexpr mode_t kFileMode = 0644;

std::string folder_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string failure(const std::string &what, const std::string &path, int error) {
  std::string line = "cannot " + what + " " + path + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM || error == EROFS) line += " (choose a writable --output, or run with sudo)";
  return line;
}

bool write_all(int fd, const std::vector<uint8_t> &bytes) {
  for (size_t done = 0; done < bytes.size();) {
    // write() may take only part of the buffer, so the loop resumes at done; a call interrupted by
    // a signal is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string write_file_atomically(const std::string &path, const std::vector<uint8_t> &bytes) {
  if (path.empty() || path.back() == '/') return "cannot write \"" + path + "\": not a file name";
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return failure("create a file in", folder_of(path), errno);
  const bool written = ::fchmod(fd, kFileMode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  // Saved here because close() and unlink() may overwrite errno.
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    return failure("write", path, written ? errno : write_error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("replace", path, error);
  }
  return {};
}

}  // namespace panel_firmware
