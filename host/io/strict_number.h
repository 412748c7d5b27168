// Whole numbers as settings and arguments give them: all of the text, digits only, within a
// stated range. No sign where none is allowed, no spaces, no trailing text, no wrap-around.
#pragma once

#include <cstdint>
#include <string_view>

namespace host_io {

// Parses all of `text` as a decimal number from `min` to `max` (a leading '-' only when min < 0).
// Returns false, leaving `value` alone, for anything else.
bool parse_whole(std::string_view text, int64_t min, int64_t max, int64_t* value);

// The same for an int-typed setting.
bool parse_whole(std::string_view text, int min, int max, int* value);

}  // namespace host_io
