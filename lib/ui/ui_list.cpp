// The scrolling list: rows drawn from a callback as they come into view, a drag that scrolls,
// inertia after the lift, and rubber-band ends.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GUI_DrawText.h"
#include "ui_draw.h"
#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// Inertia slows the list as exp(-t / kFlingTauMs); the ends spring back as exp(-t / kSpringTauMs).
constexpr double kFlingTauMs = 325.0, kSpringTauMs = 90.0;
// Past an end the list moves this fraction of the finger's distance.
constexpr double kRubber = 1.0 / 3.0;
// Slower than this (pixels per millisecond) the list stops.
constexpr double kStopSpeed = 0.02;
// The lift's speed is measured over the last moves within this window.
constexpr uint32_t kVelocityWindowMs = 80;
// A fling that runs past an end overshoots at most this far before springing back.
constexpr double kMaxOvershoot = 40.0;
constexpr int32_t kTextInset = 12;

enum class Motion { None, Fling, Spring };

struct Sample {
  uint32_t t;
  int32_t y;
};

struct ListState : Extra {
  int32_t count = 0;
  int16_t row_h = 0;
  lcd_ui_row_text_cb_t row_text = nullptr;
  void* user = nullptr;
  double offset = 0;
  int32_t shown_offset = 0;  // the offset drawn, in whole pixels
  bool dragging = false;
  double drag_from = 0;
  int32_t down_y = 0;
  int32_t press_row = -1;
  std::vector<Sample> samples;
  Motion motion = Motion::None;
  double from = 0, velocity = 0, end = 0;
  uint32_t t0 = 0;
  bool clock = false;  // t0 holds the motion's start
};

ListState& state(const lcd_ui_obj& o) { return *static_cast<ListState*>(o.extra.get()); }

int32_t row_height(const lcd_ui_obj& o) {
  const ListState& s = state(o);
  return s.row_h > 0 ? s.row_h : line_height(font_of(o)) + 20;
}

double max_offset(const lcd_ui_obj& o) {
  return std::max<double>(0.0, static_cast<double>(state(o).count) * row_height(o) - o.area.h);
}

// Rounds the offset to the pixel drawn, redraws and tells when that changed.
void moved_to(lcd_ui_obj& o, double offset, uint32_t now) {
  ListState& s = state(o);
  s.offset = offset;
  const int32_t shown = static_cast<int32_t>(std::lround(offset));
  if (shown == s.shown_offset) return;
  s.shown_offset = shown;
  lcd_ui_obj_invalidate(&o);
  emit(o, LCD_UI_EVENT_SCROLL, shown, -1, now);
}

void start(ListState& s, Motion m, double from, double velocity, double end) {
  s.motion = m;
  s.from = from;
  s.velocity = velocity;
  s.end = end;
  s.clock = false;
}

// After a lift or a fling past an end: back to the nearer end, if beyond one.
bool spring_if_beyond(lcd_ui_obj& o) {
  ListState& s = state(o);
  const double top = max_offset(o);
  if (s.offset < 0) {
    start(s, Motion::Spring, s.offset, 0, 0);
  } else if (s.offset > top) {
    start(s, Motion::Spring, s.offset, 0, top);
  } else {
    return false;
  }
  return true;
}

void draw_list(lcd_ui_obj& o, const Gc& gc) {
  const ListState& s = state(o);
  // The list keeps its look while pressed: only the row under the finger shows it.
  const lcd_ui_style_t st = lcd_ui_obj_style(&o, o.disabled ? LCD_UI_STATE_DISABLED : LCD_UI_STATE_DEFAULT);
  background(gc, o.area, st);
  const int32_t rh = row_height(o);
  const uFONT* font = font_of(o);
  const lcd_ui_style_t pressed = lcd_ui_obj_style(&o, LCD_UI_STATE_PRESSED);
  // Only the rows inside the clip being drawn.
  const int32_t clip_top = gc.oy, clip_bottom = gc.oy + Paint.Height;
  const int32_t first = std::max<int32_t>(0, static_cast<int32_t>(std::floor((s.shown_offset + clip_top - o.area.y) / double(rh))));
  char buffer[160];
  for (int32_t i = first; i < s.count; ++i) {
    const int32_t y = o.area.y + i * rh - s.shown_offset;
    if (y >= clip_bottom) break;
    if (y + rh <= clip_top) continue;
    const Area row{o.area.x, y, o.area.w, rh};
    if (i == s.press_row) fill(gc, row, pressed.bg);
    buffer[0] = '\0';
    if (s.row_text) s.row_text(i, buffer, sizeof buffer, s.user);
    buffer[sizeof buffer - 1] = '\0';
    text(gc, {row.x + kTextInset, row.y, row.w - 2 * kTextInset, rh - 1}, buffer, font, st.fg, TEXT_ALIGN_LEFT, false);
    fill(gc, {row.x + kTextInset, row.bottom() - 1, row.w - kTextInset, 1}, st.border);
  }
}

void press_list(lcd_ui_obj& o, int32_t, int32_t y, uint32_t now) {
  ListState& s = state(o);
  // A finger on a moving list stops it; that touch does not choose a row.
  const bool caught = s.motion != Motion::None;
  s.motion = Motion::None;
  s.dragging = false;
  s.drag_from = s.offset;
  s.down_y = y;
  s.samples.assign(1, {now, y});
  const int32_t row = static_cast<int32_t>(std::floor((y - o.area.y + s.offset) / row_height(o)));
  s.press_row = !caught && row >= 0 && row < s.count ? row : -1;
}

void drag_list(lcd_ui_obj& o, int32_t, int32_t y, uint32_t now) {
  ListState& s = state(o);
  s.samples.push_back({now, y});
  while (s.samples.size() > 2 && now - s.samples.front().t > kVelocityWindowMs) s.samples.erase(s.samples.begin());
  if (!s.dragging && std::abs(y - s.down_y) <= GESTURE_TAP_SLOP_PX) return;
  if (!s.dragging) {
    // The drag starts where the finger passed the slop, so the list does not jump.
    s.dragging = true;
    s.down_y = y;
    s.drag_from = s.offset;
    if (s.press_row >= 0) {
      s.press_row = -1;
      lcd_ui_obj_invalidate(&o);
    }
  }
  const double raw = s.drag_from - (y - s.down_y);
  const double top = max_offset(o);
  // Past an end the finger pulls at a third of its distance; the part within the ends at full.
  double offset = raw;
  if (raw < 0) offset = raw * kRubber;
  if (raw > top) offset = top + (raw - top) * kRubber;
  moved_to(o, offset, now);
}

bool release_list(lcd_ui_obj& o, int32_t, int32_t, bool inside, uint32_t now) {
  ListState& s = state(o);
  const int32_t row = s.press_row;
  s.press_row = -1;
  if (row >= 0) lcd_ui_obj_invalidate(&o);
  if (s.dragging) {
    s.dragging = false;
    // A second finger stops the drag where it is: only a lift flings.
    if (!spring_if_beyond(o) && !o.ui->multi && s.samples.size() >= 2) {
      const Sample& a = s.samples.front();
      const Sample& b = s.samples.back();
      const double v = b.t > a.t ? -double(b.y - a.y) / (b.t - a.t) : 0.0;
      if (std::abs(v) > kStopSpeed) start(s, Motion::Fling, s.offset, v, 0);
    }
    return false;
  }
  spring_if_beyond(o);
  if (inside && row >= 0) emit(o, LCD_UI_EVENT_CLICKED, row, row, now);
  return false;
}

int32_t pressed_row(const lcd_ui_obj& o) { return state(o).press_row; }

bool tick_list(lcd_ui_obj& o, uint32_t now) {
  ListState& s = state(o);
  if (s.motion == Motion::None || s.dragging) return false;
  if (!s.clock) {
    s.t0 = now;
    s.clock = true;
  }
  const double t = now - s.t0;
  if (s.motion == Motion::Fling) {
    const double k = std::exp(-t / kFlingTauMs);
    double offset = s.from + s.velocity * kFlingTauMs * (1.0 - k);
    const double v = s.velocity * k, top = max_offset(o);
    if (offset < 0 || offset > top) {
      const double end = offset < 0 ? 0 : top;
      offset = end + std::clamp(offset - end, -kMaxOvershoot, kMaxOvershoot);
      moved_to(o, offset, now);
      start(s, Motion::Spring, offset, 0, end);
      s.t0 = now;
      s.clock = true;
      return true;
    }
    moved_to(o, offset, now);
    if (std::abs(v) < kStopSpeed) s.motion = Motion::None;
    return s.motion != Motion::None;
  }
  double offset = s.end + (s.from - s.end) * std::exp(-t / kSpringTauMs);
  if (std::abs(offset - s.end) < 0.5) {
    offset = s.end;
    s.motion = Motion::None;
  }
  moved_to(o, offset, now);
  return s.motion != Motion::None;
}

}  // namespace

const Kind kListKind = {draw_list, nullptr, press_list, drag_list, release_list, tick_list, nullptr, pressed_row};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

lcd_ui_obj_t* lcd_ui_list_create(lcd_ui_obj_t* parent, int32_t count, int16_t row_height_px,
                                 lcd_ui_row_text_cb_t row_text, void* user) {
  auto s = std::make_unique<ListState>();
  s->count = std::max(0, count);
  s->row_h = std::max<int16_t>(0, row_height_px);
  s->row_text = row_text;
  s->user = user;
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_LIST);
  if (!o) return nullptr;
  o->extra = std::move(s);
  o->clickable = true;
  o->w = o->h = LCD_UI_SIZE_FILL;
  return o;
}

void lcd_ui_list_set_count(lcd_ui_obj_t* obj, int32_t count) {
  if (obj->kind_id != LCD_UI_KIND_LIST) return;
  ListState& s = state(*obj);
  s.count = std::max(0, count);
  if (s.press_row >= s.count) s.press_row = -1;
  if (obj->ui->layout_dirty) layout_all(obj->ui);
  const double top = max_offset(*obj);
  if (s.offset > top) {
    s.motion = Motion::None;
    s.offset = top;
    s.shown_offset = static_cast<int32_t>(std::lround(top));
  }
  lcd_ui_obj_invalidate(obj);
}

void lcd_ui_list_scroll_to(lcd_ui_obj_t* obj, int32_t offset) {
  if (obj->kind_id != LCD_UI_KIND_LIST) return;
  ListState& s = state(*obj);
  if (obj->ui->layout_dirty) layout_all(obj->ui);
  s.motion = Motion::None;
  s.offset = std::clamp<double>(offset, 0.0, max_offset(*obj));
  s.shown_offset = static_cast<int32_t>(std::lround(s.offset));
  lcd_ui_obj_invalidate(obj);
}

int32_t lcd_ui_list_count(const lcd_ui_obj_t* obj) { return obj->kind_id == LCD_UI_KIND_LIST ? state(*obj).count : 0; }
int32_t lcd_ui_list_offset(const lcd_ui_obj_t* obj) { return obj->kind_id == LCD_UI_KIND_LIST ? state(*obj).shown_offset : 0; }

void lcd_ui_list_refresh_rows(lcd_ui_obj_t* obj) { lcd_ui_obj_invalidate(obj); }

}  // extern "C"
