#include "message_text.h"

#include <algorithm>
#include <cstdio>

namespace host_io {

std::string shown(std::string_view text, size_t max_bytes) {
  size_t keep = text.size();
  if (keep > max_bytes) {
    keep = max_bytes;
    // Back off over UTF-8 continuation bytes so that no character is cut in two.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  out.reserve(keep + 24);
  for (size_t i = 0; i < keep; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string quoted(std::string_view text) {
  // Appended piece by piece: GCC 12 at -O3 misreads "'" + std::string as an overlapping copy.
  std::string out = "'";
  out += shown(text);
  out += '\'';
  return out;
}

std::string one_line(std::string_view message) {
  std::string out;
  size_t start = 0;
  while (start <= message.size()) {
    const size_t space = std::min(message.find(' ', start), message.size());
    out += shown(message.substr(start, space - start));
    if (space < message.size()) out += ' ';
    start = space + 1;
  }
  return out;
}

std::string_view without_bom(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

}  // namespace host_io
