/*
 * Turns successive touch reports into the smallest set of input events that describes the change.
 * report and lift_all copy the tracker, feed it the new contacts and let frame compare the copy
 * with the result. The slot, positions and pointer last sent are remembered between frames, so the
 * sink must receive every event in order, and one encoder should keep to one sink.
 */
#include "multitouch.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <iterator>

namespace touchd {

void MultitouchEncoder::emit(EventSink &sink, uint16_t type, uint16_t code, int32_t value) {
  sink.emit({type, code, value});
  emitted_ = true;
}

void MultitouchEncoder::select(EventSink &sink, int slot) {
  // The receiver also remembers the selected slot, so while one finger moves alone the slot is not
  // sent again.
  if (current_slot_ == slot) return;
  emit(sink, EV_ABS, ABS_MT_SLOT, slot);
  current_slot_ = slot;
}

void MultitouchEncoder::key(EventSink &sink, uint16_t code, bool down, bool was_down) {
  if (down != was_down) emit(sink, EV_KEY, code, down ? 1 : 0);
}

void MultitouchEncoder::report(const RawPoint *points, size_t count, uint32_t now_ms, EventSink &sink) {
  last_report_ms_ = now_ms;
  std::array<touch_coords_t, kSlots> coords{};
  count = std::min<size_t>(count, kSlots);
  for (size_t i = 0; i < count; ++i) coords[i] = {points[i].x, points[i].y};
  // Copied before the update, because frame needs the old state to tell a new touch from a move or
  // a lift.
  const touch_tracker_t before = tracker_;
  touch_track_report(&tracker_, coords.data(), count);
  frame(before, sink);
}

void MultitouchEncoder::lift_all(EventSink &sink) {
  const touch_tracker_t before = tracker_;
  touch_track_report(&tracker_, nullptr, 0);
  frame(before, sink);
}

void MultitouchEncoder::frame(const touch_tracker_t &before, EventSink &sink) {
  emitted_ = false;
  const auto down = [](const touch_tracker_t &t) {
    return std::count_if(std::begin(t.fingers), std::end(t.fingers), [](const touch_finger_t &f) { return f.active; });
  };
  for (int s = 0; s < kSlots; ++s) {
    const touch_finger_t &finger = tracker_.fingers[s];
    const touch_finger_t &was = before.fingers[s];
    Point &at = at_[static_cast<size_t>(s)];
    if (!finger.active) {
      if (!was.active) continue;
      select(sink, s);
      emit(sink, EV_ABS, ABS_MT_TRACKING_ID, -1);
      continue;
    }
    const Point now = transform_.map(finger.point.x, finger.point.y);
    if (!was.active) {
      select(sink, s);
      emit(sink, EV_ABS, ABS_MT_TRACKING_ID, finger.id);
      emit(sink, EV_ABS, ABS_MT_POSITION_X, now.x);
      emit(sink, EV_ABS, ABS_MT_POSITION_Y, now.y);
      at = now;
      continue;
    }
    // Compared after mapping, so raw movement that lands on the same mapped point sends nothing.
    // From (50,60) to (52,60) only X is sent.
    if (now == at) continue;
    select(sink, s);
    if (now.x != at.x) emit(sink, EV_ABS, ABS_MT_POSITION_X, now.x);
    if (now.y != at.y) emit(sink, EV_ABS, ABS_MT_POSITION_Y, now.y);
    at = now;
  }
  const auto after = down(tracker_), earlier = down(before);
  // When a second finger joins, BTN_TOUCH stays down while BTN_TOOL_FINGER goes to 0 and
  // BTN_TOOL_DOUBLETAP to 1.
  key(sink, BTN_TOUCH, after > 0, earlier > 0);
  key(sink, BTN_TOOL_FINGER, after == 1, earlier == 1);
  key(sink, BTN_TOOL_DOUBLETAP, after == 2, earlier == 2);
  const int oldest = touch_track_oldest(&tracker_);
  // With no finger left the pointer keeps its last position. If the oldest finger lifts first, the
  // pointer jumps to the remaining one.
  if (oldest >= 0) {
    const Point &at = at_[static_cast<size_t>(oldest)];
    if (at.x != pointer_.x) emit(sink, EV_ABS, ABS_X, at.x);
    if (at.y != pointer_.y) emit(sink, EV_ABS, ABS_Y, at.y);
    pointer_ = at;
  }
  if (emitted_) emit(sink, EV_SYN, SYN_REPORT, 0);
}

bool MultitouchEncoder::expire(uint32_t now_ms, EventSink &sink) {
  if (timeout_ms(now_ms) != 0) return false;
  lift_all(sink);
  return true;
}

int MultitouchEncoder::timeout_ms(uint32_t now_ms) const {
  const bool any = touch_track_oldest(&tracker_) >= 0;
  if (!any) return -1;
  // Unsigned subtraction stays right when the clock wraps. With a timeout of 100 and a last report
  // at 1000, 1030 gives 70 and 1100 gives 0, which expire takes as due.
  const uint32_t elapsed = now_ms - last_report_ms_;
  return elapsed >= lift_timeout_ms_ ? 0 : static_cast<int>(lift_timeout_ms_ - elapsed);
}

void MultitouchEncoder::release_all(EventSink &sink) { lift_all(sink); }

}  // namespace touchd
