// Numbers and colours as settings, arguments and outside files give them: all of the text, digits
// only, within a stated range. No sign where none is allowed, no spaces, no trailing text, no
// wrap-around, no exponent unless asked for, no inf or nan.
#pragma once

#include <cstdint>
#include <string_view>

namespace host_io {

// Parses all of `text` as a decimal number from `min` to `max` (a leading '-' only when min < 0).
// Returns false, leaving `value` alone, for anything else.
bool parse_whole(std::string_view text, int64_t min, int64_t max, int64_t* value);

// The same for an int-typed setting.
bool parse_whole(std::string_view text, int min, int max, int* value);

// All of `text` as an unsigned number of at most `max` in `base` (10 or 16; hex without "0x").
bool parse_unsigned(std::string_view text, uint64_t max, uint64_t* value, int base = 10);

// All of `text` as a decimal fraction ("12", "-0.5", "3.25") from `min` to `max`: digits on both
// sides of the point, no exponent.
bool parse_decimal(std::string_view text, double min, double max, double* value);

// The same with an optional exponent of whole powers of ten ("1e0", "-2.5E-3", "4e+2") after it,
// as numbers from other programs come (libinput's calibration matrix).
bool parse_scientific(std::string_view text, double min, double max, double* value);

// "#RRGGBB", six hex digits, as its 8-bit channels.
bool parse_colour(std::string_view text, uint8_t* red, uint8_t* green, uint8_t* blue);

}  // namespace host_io
