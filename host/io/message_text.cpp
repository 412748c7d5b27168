#include "message_text.h"

#include <algorithm>
#include <cstdio>

namespace host_io {
namespace {

// The length of the well-formed UTF-8 character that starts `text` and is no C1 control (which a
// terminal may take as the start of a command), or 0: a byte that starts no such character is shown
// escaped, so that half a character never reaches the terminal.
size_t character_length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, UTF-16 surrogates, code points past U+10FFFF and the C1 controls.
  if (length == 2 && lead == 0xC2 && byte(1) < 0xA0) return 0;
  if (length == 3 && ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))) return 0;
  if (length == 4 && ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))) return 0;
  return length;
}

}  // namespace

std::string shown(std::string_view text, size_t max_bytes) {
  size_t keep = text.size();
  if (keep > max_bytes) {
    keep = max_bytes;
    // Back off over UTF-8 continuation bytes so that no character is cut in two.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  out.reserve(keep + 24);
  for (size_t i = 0; i < keep;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : character_length(text.substr(i, keep - i));
    if (length > 1) {
      out += text.substr(i, length);
      i += length;
      continue;
    }
    if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
    ++i;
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

std::string listed(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      if (i + 1 == items.size()) {
        text += ' ';
        text += last;
        text += ' ';
      } else {
        text += ", ";
      }
    }
    text += items[i];
  }
  return text;
}

}  // namespace host_io
