// What a long-running program does at its edges: a usage error said in one line, and SIGINT and
// SIGTERM turned into a flag its loop polls, so that it ends its frame and leaves the panel tidy.
#pragma once

#include <atomic>
#include <string>

namespace host_io {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Prints "<program>: <message> (see --help)" on standard error and returns kExitUsage. The user's
// text in `message` comes through quoted() or shown(), and is not escaped again; a raw control
// character is, so that the message stays one line.
int usage_error(const char* program, const std::string& message);

// From the first call on, SIGINT and SIGTERM set the returned flag instead of ending the process.
const std::atomic<bool>& stop_on_signals();

}  // namespace host_io
