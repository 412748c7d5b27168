// How library code says a line: through the sink of lcd_message.h, never by printing itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "lcd_message.h"

namespace lcd_message {

// One line to the current sink.
void say(int kind, const char *text);

// One line, unless `said` tells it was said before (a misuse a loop repeats is told once).
void say_once(std::atomic<bool> &said, int kind, const char *text);

// One line made by printf-style formatting.
[[gnu::format(printf, 2, 3)]] void sayf(int kind, const char *format, ...);

// `count` times the same line. A refused large circle says many thousands of them, so the
// default sink gets them written in large blocks.
void say_repeated(int kind, const char *text, uint64_t count);

// "<prefix>: <strerror(errno)>", as perror would print it, as an ERROR line.
void say_errno(const char *prefix);

}  // namespace lcd_message
