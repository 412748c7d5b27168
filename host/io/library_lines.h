// The library's lines in a program's output, with the program's name in front.
#pragma once

namespace host_io {

// From now on, each line the library says (lcd_message.h) goes out as "<program>: <line>", its
// carriage returns, tabs and inner line breaks made single spaces and other outside bytes shown as
// shown() shows them (message_text.h): what the library is doing
// (LCD_MESSAGE_INFO) on standard output, what it refused or could not do on standard error.
void say_library_lines_as(const char* program);

}  // namespace host_io
