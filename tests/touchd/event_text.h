// Input events as text, one frame (up to SYN_REPORT) per string: "ABS_MT_SLOT 0 ... SYN_REPORT 0".
#pragma once

#include "event_sink.h"

#include <libevdev/libevdev.h>

#include <string>
#include <vector>

namespace touchd_test {

inline std::vector<std::string> frames(const std::vector<touchd::InputEvent> &events) {
  std::vector<std::string> out;
  std::string frame;
  for (const touchd::InputEvent &e : events) {
    const char *name = libevdev_event_code_get_name(e.type, e.code);
    if (!frame.empty()) frame += ' ';
    frame += (name != nullptr ? name : "?") + std::string(" ") + std::to_string(e.value);
    if (e.type == EV_SYN) out.push_back(std::move(frame)), frame.clear();
  }
  if (!frame.empty()) out.push_back(frame + " (no SYN_REPORT)");
  return out;
}

}  // namespace touchd_test
