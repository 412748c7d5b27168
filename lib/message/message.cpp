/*
 * Hands each line to one process-wide sink, a function and its `user` pointer kept together under
 * a mutex. The say functions copy the pair under the lock and call it after release, so a sink may
 * run in several threads at once, and one just replaced may still get a line.
 */
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "message_emit.h"

namespace {

struct Sink {
  lcd_message_sink function = lcd_default_message_sink;
  void *user = nullptr;
};

// Never destroyed: a presenter thread may still say a line while the process exits.
std::mutex &sink_lock = *new std::mutex();
Sink current;

Sink current_sink() {
  std::lock_guard lock(sink_lock);
  return current;
}

std::FILE *stream_of(int kind) { return kind == LCD_MESSAGE_ERROR ? stderr : stdout; }

}  // namespace

extern "C" void lcd_set_message_sink(lcd_message_sink sink, void *user) {
  std::lock_guard lock(sink_lock);
  // NULL drops the old `user` too, as Sink{} restores both defaults.
  current = sink != nullptr ? Sink{sink, user} : Sink{};
}

extern "C" void lcd_default_message_sink(int kind, const char *text, void * /*user*/) {
  // One write per line, so that a line on the unbuffered standard error is not split.
  std::string line = text != nullptr ? text : "";
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream_of(kind));
}

namespace lcd_message {

void say(int kind, const char *text) {
  const Sink sink = current_sink();
  sink.function(kind, text, sink.user);
}

void say_once(std::atomic<bool> &said, int kind, const char *text) {
  // exchange sets the flag and returns its old value in one step, so of several racing threads one
  // speaks.
  if (!said.exchange(true)) say(kind, text);
}

void sayf(int kind, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The measuring pass uses up `args`, so the writing pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The length leaves out the terminating null, hence + 1; a failed format (negative length) gives
  // an empty line.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  say(kind, text.c_str());
}

void say_repeated(int kind, const char *text, uint64_t count) {
  const Sink sink = current_sink();
  constexpr uint64_t kLinesPerBlock = 64;
  if (sink.function != lcd_default_message_sink || count < kLinesPerBlock) {
    for (uint64_t i = 0; i < count; ++i) sink.function(kind, text, sink.user);
    return;
  }
  const std::string line = std::string(text) + "\n";
  std::string block;
  for (uint64_t i = 0; i < kLinesPerBlock; ++i) block += line;
  std::FILE *stream = stream_of(kind);
  // A count of 130 writes two blocks of 64 here, then 2 lines from the block's start.
  for (; count >= kLinesPerBlock; count -= kLinesPerBlock) std::fwrite(block.data(), 1, block.size(), stream);
  std::fwrite(block.data(), 1, count * line.size(), stream);
}

void say_errno(const char *prefix) {
  // Saved first, as later calls may change errno.
  const int error = errno;
  sayf(LCD_MESSAGE_ERROR, "%s: %s", prefix, std::strerror(error));
}

}  // namespace lcd_message
