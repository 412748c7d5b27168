// The bus recorder: every call the program makes on the board, kept for tests and/or written as a
// trace file, one line per event.
#pragma once

#include "lcd_sim.h"

#include <cstdio>
#include <string>
#include <vector>

namespace lcd_sim {

class Recorder {
 public:
  Recorder() = default;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder() { close_trace(); }

  void keep_events(bool keep) { keep_ = keep; }
  // Starts a trace file; false when it cannot be opened.
  bool open_trace(const std::string& path);
  void close_trace();
  void flush_trace();

  void record(Event event);
  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  bool keep_ = false;
  std::FILE* trace_ = nullptr;
  std::vector<Event> events_;
};

// One trace line (no newline): time in ms, the event's name and its fields.
std::string trace_line(const Event& event);

}  // namespace lcd_sim
