/* Touch gestures: turns the stream of touch reports into taps, double clicks, long presses and swipes.
 *
 * The recogniser is pure and driven by the caller's clock: every call passes the time in milliseconds
 * (any monotonic counter; differences are taken modulo 2^32). Feed each report with gesture_report and
 * call gesture_idle when there is none (every pass of a polling loop), then take the events with
 * gesture_next until it returns GESTURE_NONE.
 *
 * Thresholds (all bounds inclusive):
 * - A touch ends with a report of no point, or when no report has come for GESTURE_RELEASE_TIMEOUT_MS
 *   (a lost release). Either way its time ends at its last report with a point, and a report after
 *   such a silence starts a new touch. This relies on the controller repeating its report while a
 *   finger rests.
 * - A touch "moves" once any point of it lies farther than GESTURE_TAP_SLOP_PX from where it began.
 * - Tap: no move, at most GESTURE_TAP_MAX_MS from the first to the last report. It is told only once
 *   GESTURE_DOUBLE_CLICK_GAP_MS have passed without a second tap, or as soon as the next touch shows it
 *   cannot be one.
 * - Double click: a second tap that begins at most GESTURE_DOUBLE_CLICK_GAP_MS after the first one
 *   ended and at most GESTURE_DOUBLE_CLICK_DIST_PX from where the first began. Told when it ends.
 * - Long press: no move for GESTURE_LONG_PRESS_MS while the touch lasts; told at that moment, once.
 * - Swipe: at most GESTURE_SWIPE_MAX_MS long, from the first to the last point at least
 *   GESTURE_SWIPE_MIN_PX along one axis and at most half of that along the other. Told when it ends.
 *   Up is towards smaller y.
 * - A touch that ever had two points gives no gesture (and tells a waiting tap at once).
 * Distances are Euclidean, in the coordinates the caller passes (canvas pixels after
 * touch_map_to_canvas, with y growing downwards). */
#ifndef GESTURE_H
#define GESTURE_H

#include <stdbool.h>
#include <stdint.h>

#include "touch_point.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  GESTURE_RELEASE_TIMEOUT_MS = 50,
  GESTURE_TAP_SLOP_PX = 12,
  GESTURE_TAP_MAX_MS = 300,
  GESTURE_DOUBLE_CLICK_GAP_MS = 300,
  GESTURE_DOUBLE_CLICK_DIST_PX = 40,
  GESTURE_LONG_PRESS_MS = 600,
  GESTURE_SWIPE_MIN_PX = 50,
  GESTURE_SWIPE_MAX_MS = 500
};

typedef enum {
  GESTURE_NONE = 0,
  GESTURE_TAP,
  GESTURE_DOUBLE_CLICK,
  GESTURE_LONG_PRESS,
  GESTURE_SWIPE_UP,
  GESTURE_SWIPE_DOWN,
  GESTURE_SWIPE_LEFT,
  GESTURE_SWIPE_RIGHT
} gesture_kind_t;

/* One recognised gesture; (x, y) is where its touch began (for a double click: where the first tap
 * began). */
typedef struct {
  gesture_kind_t kind;
  uint16_t x;
  uint16_t y;
} gesture_event_t;

enum { GESTURE_QUEUE_LENGTH = 4 };

/* The recogniser's state; the fields are private to gesture.cpp. Set up with gesture_init. */
typedef struct {
  bool touching;    /* a touch is under way */
  bool multi;       /* it has had two points */
  bool moved;       /* it went beyond the tap slop */
  bool long_told;   /* its long press has been told */
  bool second;      /* it may be the second tap of a double click */
  bool tap_waiting; /* a tap waits for a possible second one */
  uint32_t down_ms, last_ms, tap_end_ms;
  uint16_t x0, y0, x, y, tap_x, tap_y;
  gesture_event_t queue[GESTURE_QUEUE_LENGTH];
  uint8_t queued;
} gesture_tracker_t;

/* Starts with no touch and no event. */
void gesture_init(gesture_tracker_t *tracker);
/* Feeds one touch report received at now_ms: touch_num 0 is the release report, otherwise
 * coords[0] (and coords[1]) are the points in the caller's coordinates. */
void gesture_report(gesture_tracker_t *tracker, const touch_data_t *report, uint32_t now_ms);
/* Tells the recogniser that no report has come up to now_ms, for the timeouts. */
void gesture_idle(gesture_tracker_t *tracker, uint32_t now_ms);
/* Takes the oldest recognised event; kind GESTURE_NONE when there is none. At most
 * GESTURE_QUEUE_LENGTH events wait (a call adds at most two); later ones are dropped. */
gesture_event_t gesture_next(gesture_tracker_t *tracker);

#ifdef __cplusplus
}
#endif

#endif
