// Writing a file so that its name only ever holds the old content or the whole new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace panel_firmware {

// Writes `bytes` to a temporary file beside `path` (mode 0644), flushes it to the disk and renames
// it onto `path`. Returns an empty string on success, else one line saying what failed and, where
// it is a matter of permission, what to do; the temporary file is removed.
std::string write_file_atomically(const std::string &path, const std::vector<uint8_t> &bytes);

}  // namespace panel_firmware
