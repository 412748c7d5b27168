// Outputs that are either all there or not there at all: the bytes go to a temporary file beside
// the target, which is flushed and closed with every error checked and only then renamed over it.
// A reader (or a kill at any moment) sees the old file or the new one, never a cut one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace host_io {

// Checks, before any work is done, that `path` can be written: it is not a folder, its folder
// exists, and a file can be created there (or it is an existing device or pipe that can be opened
// for writing, such as /dev/null). Returns false with `error` set to the reason.
bool check_writable(const std::string& path, std::string* error);

// One output being written. Devices and pipes are written straight (they cannot be renamed over);
// everything else through `temp`. Dropping an uncommitted one removes its temporary file.
struct WholeFile {
  std::string path;
  std::string temp;
  FILE* file = nullptr;

  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();
};

// Opens `out` for `path`; false with `error` set when no temporary file can be made there.
bool open_whole_file(const std::string& path, WholeFile* out, std::string* error);

// Flushes, closes and renames into place. False with `error` set on any failure, in which case
// the target is left as it was.
bool commit_whole_file(WholeFile* out, std::string* error);

// The three steps above for bytes already in memory.
bool write_whole_file(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace host_io
