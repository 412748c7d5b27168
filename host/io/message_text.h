// User text inside one-line messages: a name, a token or a line of a file, shown so that it cannot
// break the line or flood the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host_io {

// Longest token a message shows whole; a longer one keeps its start and says how long it was.
inline constexpr size_t kShownBytes = 160;

// `text` with control bytes (below 0x20, 0x7F, and the C1 controls U+0080 to U+009F) and every byte
// that is not part of a well-formed UTF-8 character written as \xNN, a backslash as \\, and cut to
// `max_bytes` at a character boundary with "... (N bytes)" after it.
std::string shown(std::string_view text, size_t max_bytes = kShownBytes);

// shown(text) between single quotes, as messages quote what the user gave.
std::string quoted(std::string_view text);

// A whole message made safe for one line: each space-separated token as shown() shows it.
std::string one_line(std::string_view message);

// Items as a message lists them: "a", "a or b", "a, b or c" (with `last` "or").
std::string listed(const std::vector<std::string>& items, std::string_view last);

// A UTF-8 byte-order mark at the start of a file's text, which editors on some systems write.
std::string_view without_bom(std::string_view text);

}  // namespace host_io
