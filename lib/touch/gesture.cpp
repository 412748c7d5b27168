/*
 * Follows one touch at a time through a small state machine held in the caller's tracker. A report
 * first lets overdue timeouts run, then begins, continues or ends the touch, and last checks for a
 * long press; an idle call runs just the timeouts and that check. A finished tap is held back in
 * the tracker until the next touch or the clock settles whether it becomes half of a double click.
 * Recognised gestures collect in a short queue that the caller empties.
 */
#include "gesture.h"

namespace {

constexpr uint32_t square(int32_t v) { return static_cast<uint32_t>(v * v); }

constexpr uint32_t distance_squared(uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by) {
  return square(int32_t{ax} - int32_t{bx}) + square(int32_t{ay} - int32_t{by});
}

constexpr bool within(uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by, uint32_t radius) {
  return distance_squared(ax, ay, bx, by) <= radius * radius;
}

void emit(gesture_tracker_t *t, gesture_kind_t kind, uint16_t x, uint16_t y) {
  if (t->queued == GESTURE_QUEUE_LENGTH) return;
  t->queue[t->queued++] = gesture_event_t{kind, x, y};
}

void tell_waiting_tap(gesture_tracker_t *t) {
  if (!t->tap_waiting) return;
  t->tap_waiting = false;
  emit(t, GESTURE_TAP, t->tap_x, t->tap_y);
}

// The touch under way can no longer be the second tap of a double click, so the first stands alone.
void drop_second(gesture_tracker_t *t) {
  if (!t->second) return;
  t->second = false;
  tell_waiting_tap(t);
}

gesture_kind_t swipe_kind(int32_t dx, int32_t dy) {
  const int32_t ax = dx < 0 ? -dx : dx;
  const int32_t ay = dy < 0 ? -dy : dy;
  // The other axis may reach half at most: 60 across and 30 down is a swipe to the right, 60 and
  // 31 is none.
  if (ax >= GESTURE_SWIPE_MIN_PX && 2 * ay <= ax) return dx < 0 ? GESTURE_SWIPE_LEFT : GESTURE_SWIPE_RIGHT;
  if (ay >= GESTURE_SWIPE_MIN_PX && 2 * ax <= ay) return dy < 0 ? GESTURE_SWIPE_UP : GESTURE_SWIPE_DOWN;
  return GESTURE_NONE;
}

void end_touch(gesture_tracker_t *t) {
  t->touching = false;
  // No waiting tap is lost by returning here: a second point or a long press has already told it.
  if (t->multi || t->long_told) return;
  const uint32_t held = t->last_ms - t->down_ms;
  if (!t->moved && held <= GESTURE_TAP_MAX_MS) {
    if (t->second) {
      t->second = false;
      // Cleared without being told, so that the pair gives one double click and no tap.
      t->tap_waiting = false;
      emit(t, GESTURE_DOUBLE_CLICK, t->tap_x, t->tap_y);
    } else {
      t->tap_waiting = true;
      t->tap_end_ms = t->last_ms;
      t->tap_x = t->x0;
      t->tap_y = t->y0;
    }
    return;
  }
  drop_second(t);
  if (held > GESTURE_SWIPE_MAX_MS) return;
  const gesture_kind_t kind = swipe_kind(int32_t{t->x} - t->x0, int32_t{t->y} - t->y0);
  if (kind != GESTURE_NONE) emit(t, kind, t->x0, t->y0);
}

// Ends a touch whose release was lost and tells a tap whose double-click window has passed.
void expire(gesture_tracker_t *t, uint32_t now) {
  // Ending the touch comes first because it may leave a tap whose window is already over: with the
  // last report at 1000 and the next call at 1400, the tap is told in this same call.
  if (t->touching && now - t->last_ms >= GESTURE_RELEASE_TIMEOUT_MS) end_touch(t);
  if (t->tap_waiting && !t->touching && now - t->tap_end_ms > GESTURE_DOUBLE_CLICK_GAP_MS) tell_waiting_tap(t);
}

void begin_touch(gesture_tracker_t *t, const touch_data_t *r, uint32_t now) {
  t->touching = true;
  t->multi = r->touch_num >= 2;
  t->moved = false;
  t->long_told = false;
  t->down_ms = t->last_ms = now;
  t->x0 = t->x = r->coords[0].x;
  t->y0 = t->y = r->coords[0].y;
  t->second = t->tap_waiting && !t->multi &&
              within(t->x0, t->y0, t->tap_x, t->tap_y, GESTURE_DOUBLE_CLICK_DIST_PX);
  if (!t->second) tell_waiting_tap(t);
}

void continue_touch(gesture_tracker_t *t, const touch_data_t *r, uint32_t now) {
  t->last_ms = now;
  t->multi = t->multi || r->touch_num >= 2;
  t->x = r->coords[0].x;
  t->y = r->coords[0].y;
  if (!within(t->x, t->y, t->x0, t->y0, GESTURE_TAP_SLOP_PX)) t->moved = true;
  if (t->moved || t->multi || now - t->down_ms > GESTURE_TAP_MAX_MS) drop_second(t);
}

void check_long_press(gesture_tracker_t *t, uint32_t now) {
  if (!t->touching || t->moved || t->multi || t->long_told) return;
  if (now - t->down_ms < GESTURE_LONG_PRESS_MS) return;
  drop_second(t);
  t->long_told = true;
  emit(t, GESTURE_LONG_PRESS, t->x0, t->y0);
}

}  // namespace

extern "C" {

void gesture_init(gesture_tracker_t *tracker) { *tracker = gesture_tracker_t{}; }

void gesture_report(gesture_tracker_t *tracker, const touch_data_t *report, uint32_t now_ms) {
  // Must run before the touch state is looked at, or a report after 50 ms of silence would
  // continue the old touch instead of beginning a new one.
  expire(tracker, now_ms);
  if (report->touch_num == 0) {
    if (tracker->touching) end_touch(tracker);
  } else if (tracker->touching) {
    continue_touch(tracker, report, now_ms);
  } else {
    begin_touch(tracker, report, now_ms);
  }
  check_long_press(tracker, now_ms);
}

void gesture_idle(gesture_tracker_t *tracker, uint32_t now_ms) {
  expire(tracker, now_ms);
  check_long_press(tracker, now_ms);
}

gesture_event_t gesture_next(gesture_tracker_t *tracker) {
  if (tracker->queued == 0) return gesture_event_t{GESTURE_NONE, 0, 0};
  const gesture_event_t first = tracker->queue[0];
  // Moves the rest down, so that queue[0] stays the oldest and emit can append at queued.
  for (uint8_t i = 1; i < tracker->queued; ++i) tracker->queue[i - 1] = tracker->queue[i];
  --tracker->queued;
  return first;
}

}  // extern "C"
