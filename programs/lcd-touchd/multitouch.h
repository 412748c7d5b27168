// Touch reports as the kernel's multi-touch protocol type B: a slot per finger, a new tracking id
// for every touch and -1 when it lifts, positions only when they change, the single-touch pointer
// (BTN_TOUCH, BTN_TOOL_FINGER / BTN_TOOL_DOUBLETAP, ABS_X / ABS_Y of the oldest contact) after the
// slots, and SYN_REPORT closing every report that changed anything.
#pragma once

#include "event_sink.h"
#include "touch_track.h"
#include "touch_transform.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace touchd {

constexpr int kSlots = TOUCH_TRACK_SLOTS;
constexpr int32_t kMaxTrackingId = 0xFFFF;

struct RawPoint {
  uint16_t x;
  uint16_t y;
};

class MultitouchEncoder {
 public:
  // lift_timeout_ms: with a finger down and no report for this long, the release report is taken
  // as lost and every finger lifts (the controller reports all the while a finger is down).
  MultitouchEncoder(const TouchTransform &transform, uint32_t lift_timeout_ms)
      : transform_(transform), lift_timeout_ms_(lift_timeout_ms) {
    touch_track_init(&tracker_, kMaxTrackingId);
  }

  // One report from the controller: `count` points (0: every finger is up), read at now_ms. Points
  // beyond the slots are left out. Fingers keep their slot from report to report (touch_track.h).
  void report(const RawPoint *points, size_t count, uint32_t now_ms, EventSink &sink);
  // Lifts every finger when the last report is lift_timeout_ms old; true when it did.
  bool expire(uint32_t now_ms, EventSink &sink);
  // Milliseconds until expire would lift, or -1 while no finger is down (nothing to wait for).
  int timeout_ms(uint32_t now_ms) const;
  // Lifts every finger now (at exit, so that no program keeps a finger that never lifted).
  void release_all(EventSink &sink);

 private:
  // Emits the changes from `before` (the tracker as the last frame left it) to now.
  void frame(const touch_tracker_t &before, EventSink &sink);
  void lift_all(EventSink &sink);
  void emit(EventSink &sink, uint16_t type, uint16_t code, int32_t value);
  void select(EventSink &sink, int slot);
  void key(EventSink &sink, uint16_t code, bool down, bool was_down);

  TouchTransform transform_;
  uint32_t lift_timeout_ms_;
  touch_tracker_t tracker_{};
  std::array<Point, kSlots> at_{};  // each slot's position as last sent
  int current_slot_ = -1;  // last ABS_MT_SLOT sent; none yet
  uint32_t last_report_ms_ = 0;
  Point pointer_{-1, -1};  // last ABS_X / ABS_Y sent
  bool emitted_ = false;   // something in the frame being built
};

}  // namespace touchd
