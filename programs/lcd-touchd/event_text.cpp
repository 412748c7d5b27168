#include "event_text.h"

#include <libevdev/libevdev.h>

namespace touchd {

std::string event_text(const InputEvent &event) {
  const char *name = libevdev_event_code_get_name(event.type, event.code);
  return (name != nullptr ? name : "?") + std::string(" ") + std::to_string(event.value);
}

std::vector<std::string> report_lines(const std::vector<InputEvent> &events) {
  std::vector<std::string> out;
  std::string line;
  for (const InputEvent &e : events) {
    line += (line.empty() ? "" : " ") + event_text(e);
    if (e.type == EV_SYN) {
      out.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) out.push_back(line + " (no SYN_REPORT)");
  return out;
}

void PrintSink::emit(const InputEvent &event) {
  line_ += (line_.empty() ? "" : " ") + event_text(event);
  if (event.type != EV_SYN) return;
  std::fprintf(out_, "%s\n", line_.c_str());
  std::fflush(out_);
  line_.clear();
}

}  // namespace touchd
