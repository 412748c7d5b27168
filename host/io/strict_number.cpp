/*
 * Turns text into numbers by checking its form first and then letting std::from_chars convert it,
 * which ignores the locale. A result counts only if the conversion used up the whole text and lies
 * within the caller's bounds, and outputs are written after the last check, so a failure leaves
 * them alone.
 */
#include "strict_number.h"

#include <charconv>
#include <cmath>

namespace host_io {
namespace {

// False for empty text, which is what makes fraction() refuse ".5", "5." and a lone "-".
bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "12", "-0.5": digits on both sides of a point, if there is one, after an optional '-'.
bool fraction(std::string_view text) {
  const std::string_view magnitude = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  const size_t point = magnitude.find('.');
  if (!digits(magnitude.substr(0, point))) return false;
  return point == std::string_view::npos || digits(magnitude.substr(point + 1));
}

bool parse_double(std::string_view text, std::chars_format format, double min, double max, double* value) {
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, format);
  // A number too large for a double comes back as an error. NaN would pass both range comparisons
  // below, so finiteness is tested before them.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  if (parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool parse_whole(std::string_view text, int64_t min, int64_t max, int64_t* value) {
  // With min at 0 or above even "-0" is refused, though its value would be in range.
  if (text.empty() || text[0] == '+' || (text[0] == '-' && min >= 0)) return false;
  int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

bool parse_whole(std::string_view text, int min, int max, int* value) {
  int64_t parsed = 0;
  // The int64_t arguments select the overload above; its range check guarantees that the cast back
  // to int loses nothing.
  if (!parse_whole(text, int64_t{min}, int64_t{max}, &parsed)) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool parse_unsigned(std::string_view text, uint64_t max, uint64_t* value, int base) {
  // from_chars takes a '-' for unsigned types as no number, but "0x" would be read as 0 then "x".
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  uint64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  if (error != std::errc{} || end != text.data() + text.size() || parsed > max) return false;
  *value = parsed;
  return true;
}

bool parse_decimal(std::string_view text, double min, double max, double* value) {
  return fraction(text) && parse_double(text, std::chars_format::fixed, min, max, value);
}

bool parse_scientific(std::string_view text, double min, double max, double* value) {
  // Splits at the first 'e': in "1e5e3" the power is "5e3", which digits() refuses, as it does the
  // empty power of "1e".
  const size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.remove_prefix(1);
    if (!digits(power)) return false;
  }
  return fraction(text.substr(0, e)) && parse_double(text, std::chars_format::general, min, max, value);
}

bool parse_colour(std::string_view text, uint8_t* red, uint8_t* green, uint8_t* blue) {
  constexpr std::string_view kHex = "0123456789abcdefABCDEF";
  if (text.size() != 7 || text[0] != '#' || text.find_first_not_of(kHex, 1) != std::string_view::npos) return false;
  uint64_t rgb = 0;
  // Six hex digits are at most 0xFFFFFF. "#FF8000" gives 0xFF8000: red 255, green 128 and blue 0,
  // each cast keeping the low 8 bits.
  if (!parse_unsigned(text.substr(1), 0xFFFFFF, &rgb, 16)) return false;
  *red = static_cast<uint8_t>(rgb >> 16);
  *green = static_cast<uint8_t>(rgb >> 8);
  *blue = static_cast<uint8_t>(rgb);
  return true;
}

}  // namespace host_io
