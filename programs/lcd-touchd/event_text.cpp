/*
 * Formats input events as name and value, and joins them into lines that end at an EV_SYN event,
 * either in memory through report_lines or on a FILE through PrintSink.
 */
#include "event_text.h"

#include <libevdev/libevdev.h>

namespace touchd {

std::string event_text(const InputEvent &event) {
  const char *name = libevdev_event_code_get_name(event.type, event.code);
  // libevdev returns null for a type and code pair it has no name for.
  std::string text = name != nullptr ? name : "?";
  text += ' ';
  text += std::to_string(event.value);
  return text;
}

std::vector<std::string> report_lines(const std::vector<InputEvent> &events) {
  std::vector<std::string> out;
  std::string line;
  for (const InputEvent &e : events) {
    if (!line.empty()) line += ' ';
    line += event_text(e);
    if (e.type == EV_SYN) {
      out.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) out.push_back(line + " (no SYN_REPORT)");
  return out;
}

void PrintSink::emit(const InputEvent &event) {
  if (!line_.empty()) line_ += ' ';
  line_ += event_text(event);
  // Until EV_SYN arrives the text waits in line_, so an unfinished report is not printed.
  if (event.type != EV_SYN) return;
  std::fprintf(out_, "%s\n", line_.c_str());
  std::fflush(out_);
  line_.clear();
}

}  // namespace touchd
