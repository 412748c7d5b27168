// The C library says its lines through a message sink; a Python caller gets exceptions and return
// values instead, so calls whose lines would only be noise there keep them. Only the calling
// thread's lines are kept: another thread's output, Python's own included, goes on as it was.
#pragma once

#include <string>

namespace touchlcd {

// Where the lines of this thread go while it is inside capture_messages; null outside.
extern thread_local std::string *captured_lines;

// Installs the package's sink: the lines of a thread inside capture_messages are kept for it, any
// other line goes where the library's default sink puts it.
void install_message_sink();

// The lines the library says on this thread while f() runs, each with its newline.
template <class F>
std::string capture_messages(F f) {
  std::string text;
  std::string *const outer = captured_lines;
  captured_lines = &text;
  f();
  captured_lines = outer;
  return text;
}

}  // namespace touchlcd
