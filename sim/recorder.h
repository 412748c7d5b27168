// The bus recorder: every call the program makes on the board, stamped with the simulated time and
// kept for tests and/or written as a trace file, one line per event.
#pragma once

#include "clock.h"
#include "lcd_sim_types.h"

#include "whole_file.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lcd_sim {

class Recorder {
 public:
  explicit Recorder(const Clock& clock) : clock_(clock) {}
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder() { close_trace(); }

  void keep_events(bool keep) { keep_ = keep; }
  // Starts a trace, written to a temporary file beside `path` (where a killed run leaves it) and
  // renamed to `path` by close_trace; false with `error` set when it cannot be made.
  bool open_trace(const std::string& path, std::string* error = nullptr);
  // Puts the trace in place; false with `error` set when it could not be written whole.
  bool close_trace(std::string* error = nullptr);
  void flush_trace();

  // Stamps the event with the time now and keeps or traces it.
  void record(Event event);
  // Something the program did wrong or the transport refused, on `pin` (a channel or an address).
  void error(int pin, std::string text) { record(Event::error(pin, std::move(text))); }
  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  const Clock& clock_;
  bool keep_ = false;
  std::unique_ptr<host_io::WholeFile> trace_;
  std::vector<Event> events_;
};

// One trace line (no newline): time in ms, the event's name and its fields.
std::string trace_line(const Event& event);

}  // namespace lcd_sim
