// Gestures from scripted touch reports on a virtual clock. A script moves one finger (or two) and
// polls every 10 ms as the programs do: a report on each poll while a finger is down, an idle tick
// otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gesture.h"

// Names in failure messages; found by GoogleTest beside the type.
void PrintTo(gesture_kind_t kind, std::ostream *os) {
  constexpr const char *kNames[] = {"none",         "tap",         "double click", "long press",
                                    "swipe up",     "swipe down",  "swipe left",   "swipe right"};
  *os << (kind >= 0 && kind <= GESTURE_SWIPE_RIGHT ? kNames[kind] : "?");
}

namespace {

constexpr uint32_t kPollMs = 10;

struct Seen {
  gesture_kind_t kind;
  uint16_t x, y;
  uint32_t at_ms;
  bool operator==(const Seen &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Seen &s) {
  os << "{";
  PrintTo(s.kind, &os);
  return os << " at (" << s.x << ", " << s.y << "), " << s.at_ms << " ms}";
}

class Script {
 public:
  explicit Script(uint32_t start_ms = 1000) : now_(start_ms) { gesture_init(&tracker_); }

  // Puts the finger down at (x, y) on the next poll, with a second finger beside it when fingers is 2.
  Script &down(uint16_t x, uint16_t y, int fingers = 1) {
    now_ += kPollMs;
    x_ = x;
    y_ = y;
    fingers_ = fingers;
    report();
    return *this;
  }
  // Keeps the finger still for `ms`, reporting on every poll.
  Script &hold(uint32_t ms) { return drag(0, 0, ms); }
  // Moves the finger by (dx, dy) in a straight line over `ms`, reporting on every poll.
  Script &drag(int dx, int dy, uint32_t ms) {
    const uint16_t x0 = x_;
    const uint16_t y0 = y_;
    for (uint32_t t = kPollMs; t <= ms; t += kPollMs) {
      now_ += kPollMs;
      x_ = static_cast<uint16_t>(x0 + dx * static_cast<int>(t) / static_cast<int>(ms));
      y_ = static_cast<uint16_t>(y0 + dy * static_cast<int>(t) / static_cast<int>(ms));
      report();
    }
    return *this;
  }
  // Lifts the finger with the controller's release report on the next poll.
  Script &release() {
    now_ += kPollMs;
    touch_data_t none{};
    gesture_report(&tracker_, &none, now_);
    collect();
    return *this;
  }
  // Polls with no report for `ms` (after a lift without release report this is a lost release).
  Script &idle(uint32_t ms) {
    for (uint32_t t = kPollMs; t <= ms; t += kPollMs) {
      now_ += kPollMs;
      gesture_idle(&tracker_, now_);
      collect();
    }
    return *this;
  }
  // Lets every timeout pass and returns what was recognised.
  std::vector<Seen> events() {
    idle(2000);
    return seen_;
  }
  std::vector<gesture_kind_t> kinds() {
    std::vector<gesture_kind_t> out;
    for (const Seen &s : events()) out.push_back(s.kind);
    return out;
  }
  uint32_t now() const { return now_; }

 private:
  void report() {
    touch_data_t r{};
    r.touch_num = static_cast<uint16_t>(fingers_);
    r.coords[0] = {x_, y_};
    r.coords[1] = {static_cast<uint16_t>(x_ + 60), static_cast<uint16_t>(y_ + 20)};
    gesture_report(&tracker_, &r, now_);
    collect();
  }
  void collect() {
    for (gesture_event_t e = gesture_next(&tracker_); e.kind != GESTURE_NONE; e = gesture_next(&tracker_))
      seen_.push_back({e.kind, e.x, e.y, now_});
  }

  gesture_tracker_t tracker_{};
  uint32_t now_;
  uint16_t x_ = 0, y_ = 0;
  int fingers_ = 1;
  std::vector<Seen> seen_;
};

using Kinds = std::vector<gesture_kind_t>;

struct Case {
  const char *name;
  std::function<void(Script &)> play;
  Kinds expected;
};

void check(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    Script s;
    c.play(s);
    EXPECT_EQ(s.kinds(), c.expected) << c.name;
  }
}

TEST(Gesture, EachGestureFromItsScript) {
  check({
      {"tap with release report", [](Script &s) { s.down(80, 100).hold(80).release(); }, {GESTURE_TAP}},
      {"tap whose release was lost", [](Script &s) { s.down(80, 100).hold(80); }, {GESTURE_TAP}},
      {"tap with a little jitter", [](Script &s) { s.down(80, 100).drag(5, -5, 40).drag(-8, 6, 40).release(); },
       {GESTURE_TAP}},
      {"double click", [](Script &s) { s.down(80, 100).hold(60).release().idle(150).down(90, 110).hold(60).release(); },
       {GESTURE_DOUBLE_CLICK}},
      {"double click with lost releases",
       [](Script &s) { s.down(80, 100).hold(60).idle(150).down(90, 110).hold(60); }, {GESTURE_DOUBLE_CLICK}},
      {"long press", [](Script &s) { s.down(80, 100).hold(1500).release(); }, {GESTURE_LONG_PRESS}},
      {"swipe up", [](Script &s) { s.down(80, 250).drag(0, -120, 200).release(); }, {GESTURE_SWIPE_UP}},
      {"swipe down", [](Script &s) { s.down(80, 50).drag(10, 120, 200).release(); }, {GESTURE_SWIPE_DOWN}},
      {"swipe left", [](Script &s) { s.down(150, 100).drag(-100, -8, 150); }, {GESTURE_SWIPE_LEFT}},
      {"swipe right", [](Script &s) { s.down(20, 100).drag(100, 0, 150).release(); }, {GESTURE_SWIPE_RIGHT}},
      {"three taps: a double click, then a tap",
       [](Script &s) {
         s.down(80, 100).hold(50).release().idle(100).down(80, 100).hold(50).release().idle(100);
         s.down(80, 100).hold(50).release();
       },
       {GESTURE_DOUBLE_CLICK, GESTURE_TAP}},
  });
}

TEST(Gesture, NoFalseGesture) {
  check({
      {"slow drag", [](Script &s) { s.down(20, 100).drag(120, 0, 1200).release(); }, {}},
      {"slow drag that stops and rests", [](Script &s) { s.down(20, 100).drag(120, 0, 1200).hold(1000); }, {}},
      {"short drag then rest: not a long press", [](Script &s) { s.down(80, 100).drag(20, 0, 100).hold(1000); }, {}},
      {"diagonal swipe", [](Script &s) { s.down(20, 50).drag(100, 100, 200).release(); }, {}},
      {"press held past a tap but short of a long press", [](Script &s) { s.down(80, 100).hold(450).release(); }, {}},
      {"long press then release gives no tap", [](Script &s) { s.down(80, 100).hold(700).release().idle(50); },
       {GESTURE_LONG_PRESS}},
      {"two quick taps farther apart than the double-click distance",
       [](Script &s) { s.down(20, 100).hold(50).release().idle(100).down(120, 100).hold(50).release(); },
       {GESTURE_TAP, GESTURE_TAP}},
      {"two taps with too long a pause", [](Script &s) { s.down(80, 100).hold(50).release().idle(500).down(80, 100).hold(50); },
       {GESTURE_TAP, GESTURE_TAP}},
      {"tap, then a swipe from the same place",
       [](Script &s) { s.down(80, 100).hold(50).release().idle(100).down(80, 100).drag(0, 100, 150).release(); },
       {GESTURE_TAP, GESTURE_SWIPE_DOWN}},
      {"tap, then a long press at the same place",
       [](Script &s) { s.down(80, 100).hold(50).release().idle(100).down(80, 100).hold(800); },
       {GESTURE_TAP, GESTURE_LONG_PRESS}},
  });
}

TEST(Gesture, TwoFingers) {
  check({
      {"two-finger tap", [](Script &s) { s.down(80, 100, 2).hold(80).release(); }, {}},
      {"two-finger hold", [](Script &s) { s.down(80, 100, 2).hold(1500).release(); }, {}},
      {"two-finger swipe", [](Script &s) { s.down(20, 100, 2).drag(100, 0, 150).release(); }, {}},
      {"second finger joins a press", [](Script &s) { s.down(80, 100).hold(100).down(80, 100, 2).hold(800).release(); },
       {}},
      {"second finger joins a swipe", [](Script &s) { s.down(20, 100).drag(50, 0, 70).down(70, 100, 2).drag(50, 0, 70); },
       {}},
      {"tap, then a two-finger touch at the same place",
       [](Script &s) { s.down(80, 100).hold(50).release().idle(100).down(80, 100, 2).hold(50).release(); },
       {GESTURE_TAP}},
  });
}

// Each threshold at its bound (recognised) and one step past it.
TEST(Gesture, ThresholdBoundaries) {
  check({
      {"tap lasting the longest tap", [](Script &s) { s.down(80, 100).hold(GESTURE_TAP_MAX_MS).idle(200); },
       {GESTURE_TAP}},
      {"tap lasting a poll longer", [](Script &s) { s.down(80, 100).hold(GESTURE_TAP_MAX_MS + kPollMs).idle(200); }, {}},
      {"tap moving by the slop", [](Script &s) { s.down(80, 100).drag(GESTURE_TAP_SLOP_PX, 0, 50).release(); },
       {GESTURE_TAP}},
      {"tap moving just past the slop", [](Script &s) { s.down(80, 100).drag(GESTURE_TAP_SLOP_PX, 1, 50).release(); },
       {}},
      {"second tap at the double-click distance",
       [](Script &s) {
         s.down(80, 100).hold(50).release().idle(100).down(80 + GESTURE_DOUBLE_CLICK_DIST_PX, 100).hold(50).release();
       },
       {GESTURE_DOUBLE_CLICK}},
      {"second tap just past the double-click distance",
       [](Script &s) {
         s.down(80, 100).hold(50).release().idle(100).down(80 + GESTURE_DOUBLE_CLICK_DIST_PX, 101).hold(50).release();
       },
       {GESTURE_TAP, GESTURE_TAP}},
      {"second tap after the longest gap",
       [](Script &s) {
         // A touch ends at its last report; the release report and the down each take a poll.
         s.down(80, 100).hold(50).release().idle(GESTURE_DOUBLE_CLICK_GAP_MS - 2 * kPollMs).down(80, 100).hold(50);
       },
       {GESTURE_DOUBLE_CLICK}},
      {"second tap a poll later",
       [](Script &s) { s.down(80, 100).hold(50).release().idle(GESTURE_DOUBLE_CLICK_GAP_MS - kPollMs).down(80, 100).hold(50); },
       {GESTURE_TAP, GESTURE_TAP}},
      {"press held to the long press", [](Script &s) { s.down(80, 100).hold(GESTURE_LONG_PRESS_MS).release(); },
       {GESTURE_LONG_PRESS}},
      {"press lifted a poll before it",
       [](Script &s) { s.down(80, 100).hold(GESTURE_LONG_PRESS_MS - 2 * kPollMs).release(); }, {}},
      {"swipe of the shortest travel", [](Script &s) { s.down(20, 100).drag(GESTURE_SWIPE_MIN_PX, 0, 100).release(); },
       {GESTURE_SWIPE_RIGHT}},
      {"swipe a pixel short", [](Script &s) { s.down(20, 100).drag(GESTURE_SWIPE_MIN_PX - 1, 0, 100).release(); }, {}},
      {"swipe taking the longest time",
       [](Script &s) { s.down(80, 250).drag(0, -100, GESTURE_SWIPE_MAX_MS).release(); }, {GESTURE_SWIPE_UP}},
      {"swipe taking a poll longer",
       [](Script &s) { s.down(80, 250).drag(0, -100, GESTURE_SWIPE_MAX_MS + kPollMs).release(); }, {}},
      {"swipe skewed by half its travel", [](Script &s) { s.down(100, 100).drag(-60, 30, 100).release(); },
       {GESTURE_SWIPE_LEFT}},
      {"swipe skewed a pixel more", [](Script &s) { s.down(100, 100).drag(-60, 31, 100).release(); }, {}},
  });
}

TEST(Gesture, LostReleaseTimeoutSeparatesTouches) {
  // Reports that stop for just under the timeout belong to one touch: one tap. A silence of the whole
  // timeout ends it, so the next report is a second touch: a double click.
  Script one;
  one.down(80, 100).idle(GESTURE_RELEASE_TIMEOUT_MS - 2 * kPollMs).down(80, 100);
  EXPECT_EQ(one.kinds(), Kinds{GESTURE_TAP});
  Script two;
  two.down(80, 100).idle(GESTURE_RELEASE_TIMEOUT_MS - kPollMs).down(80, 100);
  EXPECT_EQ(two.kinds(), Kinds{GESTURE_DOUBLE_CLICK});
}

TEST(Gesture, WhenAndWhereEventsAreTold) {
  // Long press: while the finger is still down, exactly at the threshold, at the press point.
  Script press;
  press.down(70, 90).drag(4, 4, 100).hold(900);
  EXPECT_EQ(press.events(), (std::vector<Seen>{{GESTURE_LONG_PRESS, 70, 90, 1010 + GESTURE_LONG_PRESS_MS}}));

  // Tap: on the first poll past the double-click window after its last report.
  Script tap;
  tap.down(70, 90).hold(50);
  const uint32_t last_report = tap.now();
  tap.release();
  EXPECT_EQ(tap.events(),
            (std::vector<Seen>{{GESTURE_TAP, 70, 90, last_report + GESTURE_DOUBLE_CLICK_GAP_MS + kPollMs}}));

  // A waiting tap is told at once when a far touch starts; a double click where its first tap began.
  Script far;
  far.down(20, 90).hold(50).release().idle(50).down(150, 90);
  const uint32_t second_down = far.now();
  far.hold(50).release().idle(100).down(150, 95).hold(50).release();
  const uint32_t last_release = far.now();
  EXPECT_EQ(far.events(), (std::vector<Seen>{{GESTURE_TAP, 20, 90, second_down},
                                             {GESTURE_DOUBLE_CLICK, 150, 90, last_release}}));

  // Swipe: at the release, from where it began.
  Script swipe;
  swipe.down(30, 40).drag(80, 5, 100).release();
  EXPECT_EQ(swipe.events(), (std::vector<Seen>{{GESTURE_SWIPE_RIGHT, 30, 40, 1010 + 100 + kPollMs}}));
}

TEST(Gesture, ClockWrapsAround) {
  Script s(UINT32_MAX - 50);
  s.down(80, 100).hold(GESTURE_LONG_PRESS_MS + 100).release();
  EXPECT_EQ(s.kinds(), Kinds{GESTURE_LONG_PRESS});
}

}  // namespace
