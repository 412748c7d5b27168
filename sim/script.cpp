/*
 * Parses touch scripts and turns them into timed reports, one at a time. parse_script gathers
 * strokes into parts split at the waits; ReportStream plays one part after another through a
 * StrokeReports and shifts its times by the moment the part started. StrokeReports queues at most
 * one coming time per stroke, merges equal times into one report and interpolates each finger's
 * position. Both streams hold their next report ready, so popping is what computes the one after.
 * Script times are milliseconds, report times microseconds.
 */
#include "script.h"

#include "message_text.h"
#include "strict_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>

namespace lcd_sim {
namespace {

using host_io::quoted;

constexpr uint64_t kDefaultPeriodMs = 10;
constexpr int kFingers = 2;
// A report carries 12 bits for each coordinate, so 4095 is the largest value that survives
// Axs5106lModel::encode.
constexpr double kMaxCoordinate = 4095;

// The first time after `t` at which stroke `s` makes a report: its touch, a period while it is
// the stroke that keeps the reports coming (from `from`), its lift. None (UINT64_MAX) after that.
uint64_t next_time(const Stroke& s, uint64_t from, uint64_t period, uint64_t t, bool first) {
  const uint64_t down = s.keys.front().time_ms;
  if (first) return down;
  uint64_t next = UINT64_MAX;
  if (from < s.up_ms) {
    // Ticks stay on a grid that starts at `from`: with from 100 and period 10, t = 100 gives 110
    // and t = 110 gives 120. If the lift is at 125, the tick at 130 is dropped and the lift
    // becomes the next time.
    const uint64_t tick = t < from ? from : from + ((t - from) / period + 1) * period;
    if (tick < s.up_ms) next = tick;
  }
  if (t < s.up_ms) next = std::min(next, s.up_ms);
  return next;
}

// One arc of the built-in drawing: a finger moving around a circle.
struct Arc {
  int finger;
  double cx, cy, radius;
  double from_deg, to_deg;
  uint64_t start_ms, duration_ms;
};

// Touch coordinates; the demo mirrors x, which this symmetric face does not mind. It starts once
// the demo's colour test is over (about 3.9 s after set-up).
constexpr Arc kSmiley[] = {
    {0, 86, 160, 70, -90, 270, 4200, 2000},  // face
    {1, 86, 165, 40, 20, 160, 4400, 1600},   // smile
    {0, 60, 130, 9, 0, 360, 6500, 600},      // left eye
    {1, 112, 130, 9, 180, -180, 6500, 600},  // right eye
};
constexpr int kArcSteps = 36;

}  // namespace

// Needs at least one key in each stroke and a finger of 0 or 1, which indexes by_finger_.
// make_next comes last because it uses the queue, the tick starts and the key positions set up
// here.
StrokeReports::StrokeReports(std::vector<Stroke> strokes, uint64_t period_ms)
    : strokes_(std::move(strokes)), period_ms_(period_ms) {
  std::stable_sort(strokes_.begin(), strokes_.end(),
                   [](const Stroke& a, const Stroke& b) { return a.keys.front().time_ms < b.keys.front().time_ms; });
  // A stroke that starts while another is down keeps that one's reports going: its own periodic
  // reports start when every earlier stroke has lifted.
  uint64_t busy_until = 0;
  for (size_t i = 0; i < strokes_.size(); ++i) {
    const Stroke& s = strokes_[i];
    // With strokes from 0 to 100 ms and from 50 to 200 ms, the second reports its touch at 50 and
    // ticks from 100 on.
    ticks_from_.push_back(std::max(s.keys.front().time_ms, busy_until));
    busy_until = std::max(busy_until, s.up_ms);
    by_finger_[s.finger].push_back(i);
    due_.push({next_time(s, 0, period_ms_, 0, true), i});
  }
  key_at_.assign(strokes_.size(), 0);
  has_next_ = make_next();
}

// The key index only moves forward, so calls for one stroke must come with times that never
// decrease, and not before its first key.
TouchPoint StrokeReports::position(size_t stroke, uint64_t t) {
  const std::vector<ScriptKey>& keys = strokes_[stroke].keys;
  size_t& k = key_at_[stroke];
  while (k + 1 < keys.size() && keys[k + 1].time_ms <= t) ++k;
  double x = keys[k].x, y = keys[k].y;
  if (k + 1 < keys.size()) {
    const ScriptKey& a = keys[k];
    const ScriptKey& b = keys[k + 1];
    // The loop above stopped at a key later than t, so the divisor is above zero even when keys
    // share a time; the last of those wins. Keys at 100 ms with x 10 and 200 ms with x 30 give x
    // 20 at 150 ms.
    const double f = static_cast<double>(t - a.time_ms) / static_cast<double>(b.time_ms - a.time_ms);
    x = a.x + f * (b.x - a.x);
    y = a.y + f * (b.y - a.y);
  }
  return {static_cast<uint16_t>(std::lround(x)), static_cast<uint16_t>(std::lround(y))};
}

bool StrokeReports::make_next() {
  while (!due_.empty()) {
    const uint64_t t = due_.top().time_ms;
    // Every stroke due at this time is taken off together, so two fingers moving at once share one
    // report. The loop ends because next_time gives only times after t.
    while (!due_.empty() && due_.top().time_ms == t) {
      const size_t i = due_.top().stroke;
      due_.pop();
      const uint64_t next = next_time(strokes_[i], ticks_from_[i], period_ms_, t, false);
      if (next != UINT64_MAX) due_.push({next, i});
    }
    next_ = {t * 1000, {}};
    for (int finger = 0; finger < kFingers; ++finger) {
      const std::vector<size_t>& mine = by_finger_[finger];
      // Strokes of one finger follow each other without overlap, so this index never goes back. A
      // stroke whose up_ms equals t counts as lifted; if the finger goes down again in that same
      // millisecond, the new stroke supplies the point and no lift is reported.
      size_t& at = finger_at_[finger];
      while (at < mine.size() && strokes_[mine[at]].up_ms <= t) ++at;
      if (at < mine.size() && strokes_[mine[at]].keys.front().time_ms <= t) next_.points.push_back(position(mine[at], t));
    }
    // One lift report after the last finger goes; none while nothing touches.
    const bool lift = next_.points.empty();
    if (lift && last_was_lift_) continue;
    last_was_lift_ = lift;
    return true;
  }
  return false;
}

const ScheduledReport* StrokeReports::peek() const { return has_next_ ? &next_ : nullptr; }

void StrokeReports::pop() {
  if (has_next_) has_next_ = make_next();
}

ReportStream::ReportStream(std::vector<ScriptPart> parts, uint64_t period_ms)
    : parts_(std::move(parts)), period_ms_(period_ms) {
  if (parts_.empty()) return;
  reports_ = StrokeReports(std::move(parts_.front().strokes), period_ms_);
  take_next();
}

// Copies the part's next report, moved to the stream's time, so origin_us_ must be set before the
// call.
void ReportStream::take_next() {
  has_next_ = reports_.peek() != nullptr;
  if (!has_next_) return;
  next_ = *reports_.peek();
  next_.time_us += origin_us_;
  reports_.pop();
}

void ReportStream::pop() {
  if (!has_next_) return;
  last_us_ = next_.time_us;
  take_next();
}

const std::string* ReportStream::waiting_for() const {
  return !has_next_ && part_ + 1 < parts_.size() ? &parts_[part_ + 1].wait_for : nullptr;
}

// Opens one wait at most; a second wait right behind it needs another call. An error while looking
// for the file counts as the file not being there.
bool ReportStream::open_wait(uint64_t now_us) {
  const std::string* path = waiting_for();
  std::error_code ec;
  if (!path || !std::filesystem::exists(*path, ec)) return false;
  ++part_;
  origin_us_ = now_us;
  // A run that ends when its script is done counts its settling time from here too.
  last_us_ = std::max(last_us_, now_us);
  reports_ = StrokeReports(std::move(parts_[part_].strokes), period_ms_);
  take_next();
  return true;
}

namespace {

// A line of a script cut into its words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    if (at > start) out.push_back(line.substr(start, at - start));
  }
  return out;
}

// Dropping '\r' as well keeps the path of a wait usable when the script has Windows line endings.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r";
  const size_t first = text.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(kBlank) + 1 - first);
}

bool parse_coordinate(std::string_view text, double* out) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be a number: "12px" fails, as do "inf" and "nan", and `out` is then left
  // as it was.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return false;
  if (value < 0 || value > kMaxCoordinate) return false;
  *out = value;
  return true;
}

}  // namespace

// Reads the text in one pass and writes `reports` only when all of it is valid. Unfinished strokes
// are held as indexes, since pointers would not survive the vector growing.
bool parse_script(const std::string& text, ReportStream* reports, std::string* error) {
  std::vector<ScriptPart> parts(1);
  int open[kFingers] = {-1, -1};  // index of each finger's unfinished stroke
  uint64_t period = kDefaultPeriodMs;
  uint64_t last_time = 0;
  const std::string_view script = host_io::without_bom(text);
  size_t line_start = 0;
  for (int number = 1; line_start < script.size(); ++number) {
    // A last line without a newline ends at the end of the text.
    const size_t line_end = std::min(script.find('\n', line_start), script.size());
    std::string_view line = script.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    const auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (const size_t comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    std::vector<Stroke>& strokes = parts.back().strokes;
    if (w[0] == "wait") {
      if (w.size() < 2) return fail("wait needs the path of a file");
      for (int finger = 0; finger < kFingers; ++finger) {
        if (open[finger] >= 0) return fail("finger " + std::to_string(finger) + " is down at the wait");
      }
      // The path is the rest of the line, spaces and all.
      parts.push_back({std::string(trimmed(line.substr(line.find("wait") + 4))), {}});
      // Times after a wait count from its opening, so they may start again from 0.
      last_time = 0;
      continue;
    }
    if (w[0] == "period") {
      int64_t ms = 0;
      if (w.size() != 2 || !host_io::parse_whole(w[1], int64_t{1}, int64_t{kMaxPeriodMs}, &ms)) {
        return fail("period takes one whole number of milliseconds from 1 to " + std::to_string(kMaxPeriodMs));
      }
      // The period is handed over once, after the last line, so the last one given holds for the
      // whole script.
      period = static_cast<uint64_t>(ms);
      continue;
    }
    const bool relative = w[0][0] == '+';
    int64_t t = 0;
    if (!host_io::parse_whole(w[0].substr(relative ? 1 : 0), int64_t{0}, int64_t{kMaxScriptMs}, &t)) {
      return fail("expected a time in whole milliseconds from 0 to " + std::to_string(kMaxScriptMs) + ", got " +
                  quoted(w[0]));
    }
    // Both terms are at most kMaxScriptMs, so the sum cannot wrap before the check below. After a
    // line at 200, "+50" means 250.
    const uint64_t time = relative ? last_time + static_cast<uint64_t>(t) : static_cast<uint64_t>(t);
    if (time > kMaxScriptMs) return fail("time goes beyond " + std::to_string(kMaxScriptMs) + " ms");
    if (time < last_time) return fail("time goes backwards");
    last_time = time;
    int finger = -1;
    if (w.size() < 3 || !host_io::parse_whole(w[1], 0, kFingers - 1, &finger)) {
      return fail("expected finger 0 or 1 and an action");
    }
    const std::string_view action = w[2];
    ScriptKey key{time, 0, 0};
    const bool up = action == "up";
    if (action != "down" && action != "move" && !up) return fail("unknown action " + quoted(action));
    if (w.size() > (up ? 3u : 5u)) return fail("unexpected " + quoted(w[up ? 3 : 5]));
    if (!up && (w.size() < 5 || !parse_coordinate(w[3], &key.x) || !parse_coordinate(w[4], &key.y))) {
      return fail(std::string(action) + " needs x and y from 0 to 4095");
    }
    if (action == "down") {
      if (open[finger] >= 0) return fail("finger " + std::to_string(finger) + " is already down");
      open[finger] = static_cast<int>(strokes.size());
      strokes.push_back({finger, {key}, 0});
      continue;
    }
    if (open[finger] < 0) return fail("finger " + std::to_string(finger) + " is not down");
    // The index belongs to the current part, because a wait is refused while a finger is down.
    Stroke& s = strokes[static_cast<size_t>(open[finger])];
    if (!up) {
      s.keys.push_back(key);
      continue;
    }
    // A stroke that lifts at its own start would count as lifted already and never show a point.
    if (time == s.keys.front().time_ms) return fail("a finger must stay down for some time");
    s.up_ms = time;
    open[finger] = -1;
  }
  for (int finger = 0; finger < kFingers; ++finger) {
    if (open[finger] >= 0) {
      if (error) *error = "finger " + std::to_string(finger) + " never lifts";
      return false;
    }
  }
  *reports = ReportStream(std::move(parts), period);
  return true;
}

ReportStream builtin_script() {
  std::vector<Stroke> strokes;
  for (const Arc& arc : kSmiley) {
    Stroke s{arc.finger, {}, arc.start_ms + arc.duration_ms};
    for (int i = 0; i <= kArcSteps; ++i) {
      const double f = static_cast<double>(i) / kArcSteps;
      const double a = (arc.from_deg + f * (arc.to_deg - arc.from_deg)) * std::numbers::pi / 180.0;
      // The 37 keys include both ends of the arc. The face turns 10 degrees a step, its second key
      // falling at 4200 + 56 = 4256 ms.
      s.keys.push_back(ScriptKey{arc.start_ms + static_cast<uint64_t>(std::lround(f * static_cast<double>(arc.duration_ms))),
                        arc.cx + arc.radius * std::cos(a), arc.cy + arc.radius * std::sin(a)});
    }
    strokes.push_back(std::move(s));
  }
  return ReportStream({ScriptPart{{}, std::move(strokes)}}, kDefaultPeriodMs);
}

}  // namespace lcd_sim
