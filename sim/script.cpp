#include "script.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

namespace lcd_sim {
namespace {

constexpr uint64_t kDefaultPeriodMs = 10;
constexpr int kFingers = 2;

struct Key {
  uint64_t time_ms;
  double x, y;
};

// One finger's contact, from going down (first key) to lifting at `up_ms`.
struct Stroke {
  int finger = 0;
  std::vector<Key> keys;
  uint64_t up_ms = 0;
};

TouchPoint position(const Stroke& s, uint64_t t) {
  size_t k = 0;
  while (k + 1 < s.keys.size() && s.keys[k + 1].time_ms <= t) ++k;
  double x = s.keys[k].x, y = s.keys[k].y;
  if (k + 1 < s.keys.size()) {
    const Key& a = s.keys[k];
    const Key& b = s.keys[k + 1];
    const double f = static_cast<double>(t - a.time_ms) / static_cast<double>(b.time_ms - a.time_ms);
    x = a.x + f * (b.x - a.x);
    y = a.y + f * (b.y - a.y);
  }
  return {static_cast<uint16_t>(std::lround(x)), static_cast<uint16_t>(std::lround(y))};
}

std::vector<ScheduledReport> expand(std::vector<Stroke> strokes, uint64_t period_ms) {
  std::sort(strokes.begin(), strokes.end(),
            [](const Stroke& a, const Stroke& b) { return a.keys.front().time_ms < b.keys.front().time_ms; });
  // A report at every touch and lift, and every period while any finger is down.
  std::set<uint64_t> times;
  uint64_t busy_until = 0;
  for (const Stroke& s : strokes) {
    const uint64_t down = s.keys.front().time_ms;
    times.insert(down);
    times.insert(s.up_ms);
    const uint64_t from = down < busy_until ? busy_until : down;
    for (uint64_t t = from; t < s.up_ms; t += period_ms) times.insert(t);
    busy_until = std::max(busy_until, s.up_ms);
  }
  std::vector<ScheduledReport> reports;
  for (const uint64_t t : times) {
    ScheduledReport r{t * 1000, {}};
    for (int finger = 0; finger < kFingers; ++finger) {
      for (const Stroke& s : strokes) {
        if (s.finger == finger && s.keys.front().time_ms <= t && t < s.up_ms) r.points.push_back(position(s, t));
      }
    }
    if (r.points.empty() && (reports.empty() || reports.back().points.empty())) continue;
    reports.push_back(std::move(r));
  }
  return reports;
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

bool parse_script(const std::string& text, std::vector<ScheduledReport>* reports, std::string* error) {
  std::vector<Stroke> strokes;
  int open[kFingers] = {-1, -1};  // index of each finger's unfinished stroke
  uint64_t period = kDefaultPeriodMs;
  uint64_t last_time = 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (const size_t comment = line.find('#'); comment != std::string::npos) line.resize(comment);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    if (first == "period") {
      long long ms = 0;
      if (!(in >> ms) || ms <= 0) return fail("period needs a positive number of milliseconds");
      period = static_cast<uint64_t>(ms);
      continue;
    }
    const bool relative = first[0] == '+';
    long long t = 0;
    try {
      size_t used = 0;
      t = std::stoll(first.substr(relative ? 1 : 0), &used);
      if (used != first.size() - (relative ? 1 : 0) || t < 0) throw std::invalid_argument(first);
    } catch (const std::exception&) {
      return fail("expected a time in milliseconds, got '" + first + "'");
    }
    const uint64_t time = relative ? last_time + static_cast<uint64_t>(t) : static_cast<uint64_t>(t);
    if (time < last_time) return fail("time goes backwards");
    last_time = time;
    int finger = -1;
    std::string action;
    if (!(in >> finger >> action) || finger < 0 || finger >= kFingers) return fail("expected finger 0 or 1 and an action");
    Key key{time, 0, 0};
    if (action != "up") {
      if (!(in >> key.x >> key.y) || key.x < 0 || key.y < 0 || key.x > 4095 || key.y > 4095)
        return fail(action + " needs x and y from 0 to 4095");
    }
    if (action == "down") {
      if (open[finger] >= 0) return fail("finger " + std::to_string(finger) + " is already down");
      open[finger] = static_cast<int>(strokes.size());
      strokes.push_back({finger, {key}, 0});
    } else if (action == "move" || action == "up") {
      if (open[finger] < 0) return fail("finger " + std::to_string(finger) + " is not down");
      Stroke& s = strokes[static_cast<size_t>(open[finger])];
      if (action == "move") {
        s.keys.push_back(key);
      } else {
        if (time == s.keys.front().time_ms) return fail("a finger must stay down for some time");
        s.up_ms = time;
        open[finger] = -1;
      }
    } else {
      return fail("unknown action '" + action + "'");
    }
    std::string extra;
    if (in >> extra) return fail("unexpected '" + extra + "'");
  }
  for (int finger = 0; finger < kFingers; ++finger) {
    if (open[finger] >= 0) {
      if (error) *error = "finger " + std::to_string(finger) + " never lifts";
      return false;
    }
  }
  *reports = expand(std::move(strokes), period);
  return true;
}

std::vector<ScheduledReport> builtin_script() {
  std::vector<Stroke> strokes;
  for (const Arc& arc : kSmiley) {
    Stroke s{arc.finger, {}, arc.start_ms + arc.duration_ms};
    for (int i = 0; i <= kArcSteps; ++i) {
      const double f = static_cast<double>(i) / kArcSteps;
      const double a = (arc.from_deg + f * (arc.to_deg - arc.from_deg)) * std::numbers::pi / 180.0;
      s.keys.push_back({arc.start_ms + static_cast<uint64_t>(std::lround(f * static_cast<double>(arc.duration_ms))),
                        arc.cx + arc.radius * std::cos(a), arc.cy + arc.radius * std::sin(a)});
    }
    strokes.push_back(std::move(s));
  }
  return expand(std::move(strokes), kDefaultPeriodMs);
}

}  // namespace lcd_sim
