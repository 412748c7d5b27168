/*
 * Sends each library message either to the calling thread's capture text or, outside a capture, to
 * the library's default sink.
 */
#include "quiet.h"

#include "lcd_message.h"

namespace touchlcd {

thread_local std::string *captured_lines = nullptr;

namespace {

void keep_or_print(int kind, const char *text, void *user) {
  if (captured_lines == nullptr) {
    lcd_default_message_sink(kind, text, user);
    return;
  }
  *captured_lines += text;
  *captured_lines += '\n';
}

}  // namespace

void install_message_sink() { lcd_set_message_sink(keep_or_print, nullptr); }

}  // namespace touchlcd
