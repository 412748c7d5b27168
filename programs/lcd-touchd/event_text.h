// Input events as text, one report per line: "ABS_MT_SLOT 0 ABS_MT_TRACKING_ID 3 ... SYN_REPORT 0",
// with libevdev's names. For --print, and for reading event streams in tests.
#pragma once

#include "event_sink.h"

#include <cstdio>
#include <string>
#include <vector>

namespace touchd {

// "NAME value" of one event.
std::string event_text(const InputEvent &event);

// The events grouped into reports, each ending with its SYN_REPORT; a last group without one says so.
std::vector<std::string> report_lines(const std::vector<InputEvent> &events);

// Prints each report as one line when its SYN_REPORT comes, and flushes it.
class PrintSink : public EventSink {
 public:
  explicit PrintSink(FILE *out) : out_(out) {}
  void emit(const InputEvent &event) override;

 private:
  FILE *out_;
  std::string line_;
};

}  // namespace touchd
