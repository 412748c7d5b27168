// Fingers kept in their slots from report to report (touch_track.h).
#include "touch_track.h"

#include <algorithm>
#include <array>

namespace {

// A point that starts a new touch costs more than any distance on the panel, so that touches
// continue wherever they can and the distances only choose which continues where.
constexpr int64_t kNewTouchCost = int64_t{1} << 40;

int64_t distance2(const touch_coords_t &a, const touch_coords_t &b) {
  const int64_t dx = int64_t{a.x} - b.x;
  const int64_t dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

static_assert(TOUCH_TRACK_SLOTS == 2, "the assignment below tries the two orders of two slots");

}  // namespace

void touch_track_init(touch_tracker_t *tracker, int32_t max_id) {
  *tracker = {};
  tracker->max_id = std::max<int32_t>(max_id, 1);
}

void touch_track_report(touch_tracker_t *tracker, const touch_coords_t *points, size_t count) {
  count = points == nullptr ? 0 : std::min<size_t>(count, TOUCH_TRACK_SLOTS);
  // Point i goes to slot order[i]; of the two orders, the one that continues the most touches
  // with the shortest moves.
  std::array<const touch_coords_t *, TOUCH_TRACK_SLOTS> best{};
  int64_t best_cost = -1;
  for (const std::array<int, 2> &order : {std::array<int, 2>{0, 1}, std::array<int, 2>{1, 0}}) {
    int64_t cost = 0;
    std::array<const touch_coords_t *, TOUCH_TRACK_SLOTS> assigned{};
    for (size_t i = 0; i < count; ++i) {
      const touch_finger_t &finger = tracker->fingers[order[i]];
      cost += finger.active ? distance2(finger.point, points[i]) : kNewTouchCost;
      assigned[static_cast<size_t>(order[i])] = &points[i];
    }
    if (best_cost < 0 || cost < best_cost) {
      best_cost = cost;
      best = assigned;
    }
  }
  for (size_t s = 0; s < TOUCH_TRACK_SLOTS; ++s) {
    touch_finger_t &finger = tracker->fingers[s];
    if (best[s] == nullptr) {
      finger.active = 0;
      continue;
    }
    if (!finger.active) {
      finger = {1, tracker->next_id, *best[s], tracker->next_order++};
      tracker->next_id = tracker->next_id >= tracker->max_id ? 0 : tracker->next_id + 1;
      continue;
    }
    finger.point = *best[s];
  }
}

int touch_track_oldest(const touch_tracker_t *tracker) {
  int oldest = -1;
  for (int s = 0; s < TOUCH_TRACK_SLOTS; ++s) {
    const touch_finger_t &f = tracker->fingers[s];
    if (f.active && (oldest < 0 || f.order < tracker->fingers[oldest].order)) oldest = s;
  }
  return oldest;
}
