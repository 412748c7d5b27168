// Files from outside read with a bound that holds whatever the path turns out to be: a regular file,
// a device that never ends (/dev/zero), or a pipe that may never be written to.
#pragma once

#include <cstddef>
#include <string>

namespace host_io {

// How long a pipe or a slow device may go without giving anything before the read gives up.
inline constexpr int kReadTimeoutMs = 2000;

enum class ReadResult { kRead, kTooLong, kFailed };

// Reads all of `path` into `bytes` when it holds at most `max_bytes`: kRead. Otherwise kTooLong (it
// holds more) or kFailed (it cannot be read), with `error` set to the reason (strerror's text, EISDIR's for
// a folder, "is longer than N bytes", "gave nothing for 2 s") and `bytes` unspecified. A FIFO, a
// socket or a terminal is read as long as it gives bytes within `timeout_ms` each time (0: only what
// is there already); opening never waits for a writer.
ReadResult read_bounded(const std::string& path, size_t max_bytes, std::string* bytes, std::string* error,
                        int timeout_ms = kReadTimeoutMs);

}  // namespace host_io
