// Touch scripts: fingers going down, moving and lifting over time, turned into the stream of
// reports the touch controller raises (one per report period while a finger is down, one on lift).
//
// Script format, one event per line, '#' starts a comment:
//   <time> <finger> down <x> <y>    finger 0 or 1 touches at (x, y), touch coordinates
//   <time> <finger> move <x> <y>    it slides in a straight line to reach (x, y) at <time>
//   <time> <finger> up              it lifts
//   period <ms>                     report interval while a finger is down (default 10)
//   wait <path>                     the lines after it wait until the file exists
// <time> is milliseconds since the board was set up, or +<ms> after the previous line's time; after
// a wait, since the simulator saw the file. No finger may be down at a wait.
// Limits: times up to kMaxScriptMs, periods 1 to kMaxPeriodMs, x and y 0 to 4095 (decimals
// allowed), files up to kMaxScriptBytes. A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include "lcd_sim_types.h"

#include <cstddef>
#include <cstdint>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace lcd_sim {

// About 31.7 years: far beyond any run, and in microseconds far below where uint64_t wraps.
inline constexpr uint64_t kMaxScriptMs = 1'000'000'000'000;
inline constexpr uint64_t kMaxPeriodMs = 60'000;
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;

struct ScheduledReport {
  uint64_t time_us = 0;
  std::vector<TouchPoint> points;  // empty: every finger lifted
};

struct ScriptKey {
  uint64_t time_ms;
  double x, y;
};

// One finger's contact, from going down (first key) to lifting at `up_ms`.
struct Stroke {
  int finger = 0;
  std::vector<ScriptKey> keys;
  uint64_t up_ms = 0;
};

// The reports of strokes, made one at a time as the clock reaches them, so that what a script
// holds in memory is its lines, whatever time it spans.
class StrokeReports {
 public:
  StrokeReports() = default;
  StrokeReports(std::vector<Stroke> strokes, uint64_t period_ms);

  // The next report, or null when the script is over.
  const ScheduledReport* peek() const;
  // Moves past the report peek() gave.
  void pop();

 private:
  struct Cursor {
    uint64_t time_ms;
    size_t stroke;
    bool operator>(const Cursor& other) const {
      return time_ms != other.time_ms ? time_ms > other.time_ms : stroke > other.stroke;
    }
  };
  void advance(Cursor cursor);
  TouchPoint position(size_t stroke, uint64_t t);
  bool make_next();

  std::vector<Stroke> strokes_;
  std::vector<uint64_t> ticks_from_;  // first periodic report of each stroke
  std::vector<size_t> key_at_;        // each stroke's key at or before the last report
  std::vector<size_t> by_finger_[2];  // strokes of each finger, in time order
  size_t finger_at_[2] = {0, 0};
  uint64_t period_ms_ = 10;
  std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> due_;
  ScheduledReport next_;
  bool has_next_ = false;
  bool last_was_lift_ = true;
};

// A script's strokes up to a wait, with the file the wait is for (none for the first part).
struct ScriptPart {
  std::string wait_for;
  std::vector<Stroke> strokes;
};

// A whole script: its parts played one after the other, each from the moment its file was seen,
// reports in simulated microseconds since the board was set up.
class ReportStream {
 public:
  ReportStream() = default;
  ReportStream(std::vector<ScriptPart> parts, uint64_t period_ms);

  // The next report, or null when the script is over or waits for a file.
  const ScheduledReport* peek() const { return has_next_ ? &next_ : nullptr; }
  // Moves past the report peek() gave.
  void pop();
  // Time of the last report popped, 0 before the first.
  uint64_t last_time_us() const { return last_us_; }
  // The file the script waits for, or null when it waits for none.
  const std::string* waiting_for() const;
  // When the script waits for a file that exists now: plays on from `now_us`. True when it did.
  bool open_wait(uint64_t now_us);

 private:
  void take_next();

  std::vector<ScriptPart> parts_;
  uint64_t period_ms_ = 10;
  size_t part_ = 0;           // the part playing, or whose wait is open
  uint64_t origin_us_ = 0;    // when it started
  StrokeReports reports_;
  ScheduledReport next_;
  bool has_next_ = false;
  uint64_t last_us_ = 0;
};

// False, with `error` naming the line, when the text is not a valid script.
bool parse_script(const std::string& text, ReportStream* reports, std::string* error);

// The demonstration played when no script is given: a smiley, the face and one eye drawn by the
// first finger, the smile and the other eye by the second finger at the same time.
ReportStream builtin_script();

}  // namespace lcd_sim
