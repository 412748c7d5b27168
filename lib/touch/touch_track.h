/* Fingers that keep their identity from one touch report to the next.
 *
 * The controller lists a report's points in an order of its own: when the first of two fingers
 * lifts, the one still down comes first in the next report. The tracker gives each finger a slot
 * for as long as it touches and a new identity for every touch that starts: each report's points
 * go to the slots so that as many touching fingers as can continue do, with the shortest moves
 * (the sum of the squared distances); a slot's finger missing from the report has lifted; a point
 * left over starts a touch in a free slot. Pure: no bus, no clock. */
#ifndef TOUCH_TRACK_H
#define TOUCH_TRACK_H

#include <stddef.h>
#include <stdint.h>

#include "touch_point.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TOUCH_TRACK_SLOTS 2

typedef struct {
  uint8_t active;       /* a finger touches in this slot */
  int32_t id;           /* its touch's identity, new for every touch that starts */
  touch_coords_t point; /* where the last report saw it */
  uint32_t order;       /* when its touch started, counting touches: the smallest is the oldest */
} touch_finger_t;

typedef struct {
  touch_finger_t fingers[TOUCH_TRACK_SLOTS];
  int32_t next_id;
  int32_t max_id; /* identities run 0 .. max_id, then start again at 0 */
  uint32_t next_order;
} touch_tracker_t;

/* No finger touches; identities will run from 0 to max_id (at least 1). */
void touch_track_init(touch_tracker_t *tracker, int32_t max_id);
/* Takes one report of `count` points (0: every finger has lifted; points beyond the slots are left
 * out). */
void touch_track_report(touch_tracker_t *tracker, const touch_coords_t *points, size_t count);
/* The slot of the oldest touch still down, or -1 when none is. */
int touch_track_oldest(const touch_tracker_t *tracker);

#ifdef __cplusplus
}
#endif

#endif
