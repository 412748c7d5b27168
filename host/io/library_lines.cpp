#include "library_lines.h"

#include <cstdio>
#include <string>

#include "lcd_message.h"

namespace host_io {
namespace {

void with_program_name(int kind, const char* text, void* user) {
  std::string line = static_cast<const char*>(user);
  line += ": ";
  bool space = false;
  for (const char* c = text; *c != '\0'; ++c) {
    const bool blank = *c == '\r' || *c == '\n' || *c == '\t' || *c == ' ';
    if (blank) {
      space = true;
      continue;
    }
    if (space && line.back() != ' ') line += ' ';
    space = false;
    line += *c;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), kind == LCD_MESSAGE_INFO ? stdout : stderr);
}

}  // namespace

void say_library_lines_as(const char* program) {
  lcd_set_message_sink(with_program_name, const_cast<char*>(program));
}

}  // namespace host_io
