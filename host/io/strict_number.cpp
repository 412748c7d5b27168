#include "strict_number.h"

#include <charconv>

namespace host_io {

bool parse_whole(std::string_view text, int64_t min, int64_t max, int64_t* value) {
  if (text.empty() || text[0] == '+' || (text[0] == '-' && min >= 0)) return false;
  int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

bool parse_whole(std::string_view text, int min, int max, int* value) {
  int64_t parsed = 0;
  if (!parse_whole(text, int64_t{min}, int64_t{max}, &parsed)) return false;
  *value = static_cast<int>(parsed);
  return true;
}

}  // namespace host_io
