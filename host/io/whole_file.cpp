/*
 * Replaces a file in one step: the bytes go to a temporary file in the target's folder, which is
 * renamed over the target only once it has been flushed and closed. The order is open_whole_file,
 * writes through the stream, then commit_whole_file; a WholeFile destroyed without a commit
 * removes its temporary file and leaves the target as it was. Devices and FIFOs are written
 * directly and have no temporary file.
 */
#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace host_io {
namespace {

bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

std::string reason(int code) { return std::strerror(code); }

// A link is followed, so that the file it names is replaced and the link kept.
std::string resolved(const std::string& path) {
  char target[4096];
  std::string at = path;
  // The limit ends a chain of links that loops. readlink fails on anything but a link, a missing
  // file included, and that is the usual way out.
  for (int hops = 0; hops < 16; ++hops) {
    const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
    if (n < 0) break;
    const std::string next(target, static_cast<size_t>(n));
    const size_t slash = at.rfind('/');
    // A relative link counts from the folder the link is in: "/a/link" naming "b/c" becomes
    // "/a/b/c".
    if (next[0] == '/' || slash == std::string::npos) {
      at = next;
    } else {
      at.resize(slash + 1);
      at += next;
    }
  }
  return at;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Renaming over one of these would put a regular file in place of the device or FIFO, so they are
// opened themselves.
bool is_stream_target(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode); }

// A folder, or a target that does not end in a file name, cannot take a file.
bool refuse_folder(const std::string& path, const struct stat* st, std::string* error) {
  if ((st && S_ISDIR(st->st_mode)) || path.empty() || path.back() == '/') {
    return fail(error, path.empty() ? "no file name given" : "is a folder, not a file");
  }
  return true;
}

// Names unique within this process and between processes: pid and a counter.
std::string temp_name(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The folder stays the target's because rename cannot cross file systems: "out/a.png" gives
  // "out/.a.png.tmp-", then the pid, '-' and the counter.
  return dir + "." + base + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

WholeFile::~WholeFile() {
  // A non-empty temp means that the file was never renamed into place.
  if (file) std::fclose(file);
  if (!temp.empty()) unlink(temp.c_str());
}

bool check_writable(const std::string& path, std::string* error) {
  const std::string target = resolved(path);
  struct stat st{};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!refuse_folder(path, exists ? &st : nullptr, error)) return false;
  if (exists && is_stream_target(st)) {
    // Asked without opening, since opening a FIFO for writing can wait for a reader.
    if (access(target.c_str(), W_OK) != 0) return fail(error, reason(errno));
    return true;
  }
  const std::string dir = folder_of(target);
  struct stat dir_st{};
  if (stat(dir.c_str(), &dir_st) != 0) return fail(error, "folder " + dir + ": " + reason(errno));
  if (!S_ISDIR(dir_st.st_mode)) return fail(error, dir + " is not a folder");
  // Trying is the only sure test: permissions, read-only mounts and ACLs all have a say.
  const std::string probe = temp_name(target);
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(error, "cannot create a file in " + dir + ": " + reason(errno));
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool open_whole_file(const std::string& path, WholeFile* out, std::string* error) {
  out->path = resolved(path);
  struct stat st{};
  const bool exists = stat(out->path.c_str(), &st) == 0;
  if (!refuse_folder(path, exists ? &st : nullptr, error)) return false;
  if (exists && is_stream_target(st)) {
    out->file = std::fopen(out->path.c_str(), "wb");
    if (!out->file) return fail(error, reason(errno));
    return true;
  }
  out->temp = temp_name(out->path);
  const int fd = open(out->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    // errno is saved before other calls can change it. Clearing temp keeps the destructor from
    // deleting a file that this call did not create.
    const int code = errno;
    out->temp.clear();
    return fail(error, "cannot create a file in " + folder_of(out->path) + ": " + reason(code));
  }
  out->file = fdopen(fd, "wb");
  if (!out->file) {
    close(fd);
    return fail(error, reason(errno));
  }
  return true;
}

bool commit_whole_file(WholeFile* out, std::string* error) {
  if (!out->file) return fail(error, "not open");
  FILE* file = out->file;
  // Given up before fclose, which ends the stream even when it fails, so that the destructor
  // cannot close it twice.
  out->file = nullptr;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int flush_code = errno;
  const bool closed = std::fclose(file) == 0;
  const int close_code = errno;
  // Returning with temp still set leaves the removal of the incomplete file to the destructor.
  if (!flushed || !closed) return fail(error, reason(!flushed ? flush_code : close_code));
  if (out->temp.empty()) return true;
  if (std::rename(out->temp.c_str(), out->path.c_str()) != 0) return fail(error, reason(errno));
  // The temporary name no longer exists after the rename, so the destructor has nothing to unlink.
  out->temp.clear();
  return true;
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string* error) {
  WholeFile out;
  if (!open_whole_file(path, &out, error)) return false;
  // Empty input skips the write but is still committed, which leaves an empty file at the target.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) {
    return fail(error, reason(errno));
  }
  return commit_whole_file(&out, error);
}

}  // namespace host_io
