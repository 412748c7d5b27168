#include "multitouch.h"

#include <linux/input-event-codes.h>

#include <algorithm>

namespace touchd {
namespace {

// A point that starts a new contact costs more than any distance on the panel, so that contacts
// continue wherever they can and the distances only choose which continues where.
constexpr int64_t kNewContactCost = int64_t{1} << 40;

int64_t distance2(const RawPoint &a, const RawPoint &b) {
  const int64_t dx = int64_t{a.x} - b.x;
  const int64_t dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

void MultitouchEncoder::emit(EventSink &sink, uint16_t type, uint16_t code, int32_t value) {
  sink.emit({type, code, value});
  emitted_ = true;
}

void MultitouchEncoder::select(EventSink &sink, int slot) {
  if (current_slot_ == slot) return;
  emit(sink, EV_ABS, ABS_MT_SLOT, slot);
  current_slot_ = slot;
}

void MultitouchEncoder::key(EventSink &sink, uint16_t code, bool down, bool was_down) {
  if (down != was_down) emit(sink, EV_KEY, code, down ? 1 : 0);
}

void MultitouchEncoder::report(const RawPoint *points, size_t count, uint32_t now_ms, EventSink &sink) {
  last_report_ms_ = now_ms;
  count = std::min<size_t>(count, kSlots);
  // Point i goes to slot order[i]; of the two orders, the one that continues the most contacts
  // with the shortest moves.
  std::array<const RawPoint *, kSlots> best{};
  int64_t best_cost = -1;
  for (const std::array<int, kSlots> &order : {std::array<int, kSlots>{0, 1}, std::array<int, kSlots>{1, 0}}) {
    int64_t cost = 0;
    std::array<const RawPoint *, kSlots> assigned{};
    for (size_t i = 0; i < count; ++i) {
      const Slot &slot = slots_[static_cast<size_t>(order[i])];
      cost += slot.active ? distance2(slot.raw, points[i]) : kNewContactCost;
      assigned[static_cast<size_t>(order[i])] = &points[i];
    }
    if (best_cost < 0 || cost < best_cost) {
      best_cost = cost;
      best = assigned;
    }
  }
  frame(best, sink);
}

void MultitouchEncoder::frame(const std::array<const RawPoint *, kSlots> &assigned, EventSink &sink) {
  emitted_ = false;
  const auto down = [this] {
    return std::count_if(slots_.begin(), slots_.end(), [](const Slot &s) { return s.active; });
  };
  const auto before = down();
  for (int s = 0; s < kSlots; ++s) {
    Slot &slot = slots_[static_cast<size_t>(s)];
    const RawPoint *point = assigned[static_cast<size_t>(s)];
    if (point == nullptr) {
      if (!slot.active) continue;
      select(sink, s);
      emit(sink, EV_ABS, ABS_MT_TRACKING_ID, -1);
      slot.active = false;
      continue;
    }
    const Point at = transform_.map(point->x, point->y);
    if (!slot.active) {
      select(sink, s);
      slot = {true, next_tracking_id_, *point, at, next_touch_++};
      next_tracking_id_ = next_tracking_id_ == kMaxTrackingId ? 0 : next_tracking_id_ + 1;
      emit(sink, EV_ABS, ABS_MT_TRACKING_ID, slot.tracking_id);
      emit(sink, EV_ABS, ABS_MT_POSITION_X, at.x);
      emit(sink, EV_ABS, ABS_MT_POSITION_Y, at.y);
      continue;
    }
    slot.raw = *point;
    if (at == slot.at) continue;
    select(sink, s);
    if (at.x != slot.at.x) emit(sink, EV_ABS, ABS_MT_POSITION_X, at.x);
    if (at.y != slot.at.y) emit(sink, EV_ABS, ABS_MT_POSITION_Y, at.y);
    slot.at = at;
  }
  const auto after = down();
  key(sink, BTN_TOUCH, after > 0, before > 0);
  key(sink, BTN_TOOL_FINGER, after == 1, before == 1);
  key(sink, BTN_TOOL_DOUBLETAP, after == 2, before == 2);
  const Slot *oldest = nullptr;
  for (const Slot &slot : slots_) {
    if (slot.active && (oldest == nullptr || slot.touch < oldest->touch)) oldest = &slot;
  }
  if (oldest != nullptr) {
    if (oldest->at.x != pointer_.x) emit(sink, EV_ABS, ABS_X, oldest->at.x);
    if (oldest->at.y != pointer_.y) emit(sink, EV_ABS, ABS_Y, oldest->at.y);
    pointer_ = oldest->at;
  }
  if (emitted_) emit(sink, EV_SYN, SYN_REPORT, 0);
}

bool MultitouchEncoder::expire(uint32_t now_ms, EventSink &sink) {
  if (timeout_ms(now_ms) != 0) return false;
  frame({}, sink);
  return true;
}

int MultitouchEncoder::timeout_ms(uint32_t now_ms) const {
  const bool any = std::any_of(slots_.begin(), slots_.end(), [](const Slot &s) { return s.active; });
  if (!any) return -1;
  const uint32_t elapsed = now_ms - last_report_ms_;
  return elapsed >= lift_timeout_ms_ ? 0 : static_cast<int>(lift_timeout_ms_ - elapsed);
}

void MultitouchEncoder::release_all(EventSink &sink) { frame({}, sink); }

}  // namespace touchd
