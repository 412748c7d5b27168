#include "library_lines.h"

#include <cstdio>
#include <string>

#include "lcd_message.h"
#include "message_text.h"

namespace host_io {
namespace {

void with_program_name(int kind, const char* text, void* user) {
  std::string body;
  bool space = false;
  for (const char* c = text; *c != '\0'; ++c) {
    const bool blank = *c == '\r' || *c == '\n' || *c == '\t' || *c == ' ';
    if (blank) {
      space = true;
      continue;
    }
    if (space && !body.empty()) body += ' ';
    space = false;
    body += *c;
  }
  // The lines carry outside text (a file's name, a decoder's reason): no control byte or half a
  // character of it reaches the terminal.
  std::string line = static_cast<const char*>(user);
  line += ": ";
  line += shown(body, body.size());
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), kind == LCD_MESSAGE_INFO ? stdout : stderr);
}

}  // namespace

void say_library_lines_as(const char* program) {
  lcd_set_message_sink(with_program_name, const_cast<char*>(program));
}

}  // namespace host_io
