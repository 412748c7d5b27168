// Widgets that show a value in a range: sliders (dragged), arcs (shown, or dragged) and bars.
#include <algorithm>
#include <cmath>
#include <string>

#include "GUI_DrawText.h"
#include "ui_draw.h"
#include "ui_internal.h"
#include "ui_widgets.h"

namespace lcd_ui_impl {
namespace {

// Draws sliders, arcs and bars and turns touches on the first two into values. Drawing maps
// shown_value through fraction to a place on the track; touching goes the other way, from a
// position through value_at to set_value_by_touch, which stores the value and emits the event.
// Both directions share the same geometry (slider_run, or these angles in degrees), so a change to
// one must keep the knob under the finger.
constexpr double kArcStart = 135.0, kArcSweep = 270.0;

double fraction(const lcd_ui_obj& o, int32_t v) {
  // An empty range would divide by zero. A reversed one works: 25 in 100 to 0 is -75 / -100 =
  // 0.75.
  if (o.max == o.min) return 0.0;
  return std::clamp(static_cast<double>(v - o.min) / (o.max - o.min), 0.0, 1.0);
}

int32_t value_at(const lcd_ui_obj& o, double f) {
  // Rounds to the nearest step: 0.26 of the range 0 to 10 gives 3. Fractions outside 0 to 1 land
  // on the ends.
  return o.min + static_cast<int32_t>(std::lround(std::clamp(f, 0.0, 1.0) * (o.max - o.min)));
}

bool vertical(const Area& a) { return a.h > a.w; }

// Where a slider's knob centre runs: from `lo` to `hi` along its long axis.
void slider_run(const Area& a, double* lo, double* hi) {
  // Half a knob is kept free at each end. An area 140 by 26 at x 0 has a knob of 24, so the centre
  // runs from 11 to 128. When vertical, `lo` is at the bottom and values grow upwards.
  const int32_t d = knob_size(a);
  if (vertical(a)) {
    *lo = a.bottom() - d / 2.0;
    *hi = a.y + d / 2.0 - 1;
  } else {
    *lo = a.x + d / 2.0 - 1;
    *hi = a.right() - d / 2.0;
  }
}

void natural_slider(const lcd_ui_obj&, int32_t* w, int32_t* h) {
  *w = 140;
  *h = 26;
}

void draw_slider(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  const Area& a = o.area;
  const int32_t d = knob_size(a), t = std::max(4, d / 3);
  double lo = 0, hi = 0;
  slider_run(a, &lo, &hi);
  // Uses shown_value, not value, so the knob moves along during an animation.
  const double at = lo + (hi - lo) * fraction(o, o.shown_value);
  if (vertical(a)) {
    const double cx = a.x + (a.w - 1) / 2.0;
    box(gc, {static_cast<int32_t>(std::lround(cx - t / 2.0 + 0.5)), a.y + d / 2 - t / 2, t, a.h - d + t}, t / 2, s.track, 0, 0);
    line(gc, cx, lo, cx, at, t, s.accent);
    disc(gc, cx, at, d / 2.0, s.accent);
    disc(gc, cx, at, d / 2.0 - 3, s.fg);
  } else {
    const double cy = a.y + (a.h - 1) / 2.0;
    // The track reaches half its thickness past the knob's run at both ends: with a width of 140,
    // a knob of 24 and a thickness of 8 it starts at 8 and is 124 long.
    box(gc, {a.x + d / 2 - t / 2, static_cast<int32_t>(std::lround(cy - t / 2.0 + 0.5)), a.w - d + t, t}, t / 2, s.track, 0, 0);
    line(gc, lo, cy, at, cy, t, s.accent);
    disc(gc, at, cy, d / 2.0, s.accent);
    disc(gc, at, cy, d / 2.0 - 3, s.fg);
  }
}

void slide(lcd_ui_obj& o, int32_t x, int32_t y, uint32_t now) {
  double lo = 0, hi = 0;
  slider_run(o.area, &lo, &hi);
  const double p = vertical(o.area) ? y : x;
  // An area too small for the knob to move gives the minimum instead of dividing by zero.
  // Otherwise x 70 on a run from 11 to 128 is 0.504, or 50 in 0 to 100.
  set_value_by_touch(o, value_at(o, hi == lo ? 0.0 : (p - lo) / (hi - lo)), now);
}

bool release_plain(lcd_ui_obj&, int32_t, int32_t, bool, uint32_t) { return true; }

void natural_arc(const lcd_ui_obj&, int32_t* w, int32_t* h) { *w = *h = 120; }

void draw_arc(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  background(gc, o.area, s);
  const Area& a = o.area;
  const int32_t d = std::min(a.w, a.h);
  const double width = std::max(6, d / 10);
  // A draggable arc's knob is wider than the ring: the ring moves in so that the knob fits.
  const double knob = width * 0.9, outer = o.clickable ? knob : width / 2.0;
  // For a 120 by 120 area the ring is 12 thick, and r is 53 for a plain arc but 48.2 with a knob
  // of radius 10.8.
  const double cx = a.x + (a.w - 1) / 2.0, cy = a.y + (a.h - 1) / 2.0, r = d / 2.0 - outer - 1;
  const double f = fraction(o, o.shown_value);
  arc(gc, cx, cy, r, width, kArcStart, kArcStart + kArcSweep, s.track);
  if (f > 0) arc(gc, cx, cy, r, width, kArcStart, kArcStart + kArcSweep * f, s.accent);
  if (o.clickable) {
    const double rad = (kArcStart + kArcSweep * f) * M_PI / 180.0;
    disc(gc, cx + r * std::cos(rad), cy + r * std::sin(rad), knob, s.accent);
    disc(gc, cx + r * std::cos(rad), cy + r * std::sin(rad), knob - 2.5, lcd_ui_obj_style(&o, LCD_UI_STATE_DEFAULT).bg);
  }
  const std::string label = o.text.empty() ? std::to_string(o.shown_value) : o.text;
  text(gc, {a.x, a.y, a.w, a.h}, label.c_str(), font_of(o), s.fg, TEXT_ALIGN_CENTER, false);
}

void turn(lcd_ui_obj& o, int32_t x, int32_t y, uint32_t now) {
  const Area& a = o.area;
  const double cx = a.x + (a.w - 1) / 2.0, cy = a.y + (a.h - 1) / 2.0;
  if (std::hypot(x - cx, y - cy) < 4) return;  // the centre has no angle
  // Screen y grows downwards, so angles run clockwise from the lower left. Straight up is -90 -
  // 135 = -225, which wraps to 135, half of the sweep.
  double rel = std::atan2(y - cy, x - cx) * 180.0 / M_PI - kArcStart;
  rel = std::fmod(rel + 720.0, 360.0);
  if (rel > kArcSweep) {
    // In the gap at the bottom: the nearer end, never a jump across.
    rel = rel > kArcSweep + (360.0 - kArcSweep) / 2 ? 0.0 : kArcSweep;
  }
  set_value_by_touch(o, value_at(o, rel / kArcSweep), now);
}

void natural_bar(const lcd_ui_obj&, int32_t* w, int32_t* h) {
  *w = 140;
  *h = 10;
}

void draw_bar(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  const Area& a = o.area;
  const int32_t r = std::min<int32_t>(s.radius, a.h / 2);
  box(gc, a, r, s.track, 0, 0);
  const int32_t filled = static_cast<int32_t>(std::lround(a.w * fraction(o, o.shown_value)));
  // A small fill is widened to two radii so the rounded ends fit: 1 pixel of a bar 10 high with
  // radius 5 is drawn 10 wide.
  if (filled > 0) box(gc, {a.x, a.y, std::max(filled, std::min(a.w, 2 * r)), a.h}, r, s.accent, 0, 0);
}

}  // namespace

int32_t knob_size(const Area& a) { return std::min(std::min(a.w, a.h), 24); }

void set_value_by_touch(lcd_ui_obj& o, int32_t v, uint32_t now) {
  v = clamp_value(o, v);
  // Repeated touches at the same value emit nothing, but a touch during an animation goes on to
  // stop it.
  if (v == o.value && !o.animating) return;
  o.value = o.shown_value = v;
  o.animating = false;
  lcd_ui_obj_invalidate(&o);
  // Sent last, so a handler reads the new value. lcd_ui_obj_set_value emits no such event.
  emit(o, LCD_UI_EVENT_VALUE_CHANGED, v, -1, now);
}

// slide and turn work from the absolute position rather than from movement, so one function can
// fill two slots.
const Kind kSliderKind = {draw_slider, natural_slider, slide, slide, release_plain, nullptr, nullptr, nullptr};
const Kind kArcKind = {draw_arc, natural_arc, turn, turn, release_plain, nullptr, nullptr, nullptr};
const Kind kBarKind = {draw_bar, natural_bar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

namespace {

lcd_ui_obj* ranged(lcd_ui_obj* parent, lcd_ui_kind_t kind, int32_t min, int32_t max) {
  lcd_ui_obj* o = new_obj(parent, kind);
  if (!o) return nullptr;
  o->min = min;
  o->max = max;
  o->value = o->shown_value = clamp_value(*o, min);
  return o;
}

}  // namespace

extern "C" {

lcd_ui_obj_t* lcd_ui_slider_create(lcd_ui_obj_t* parent, int32_t min, int32_t max) {
  lcd_ui_obj* o = ranged(parent, LCD_UI_KIND_SLIDER, min, max);
  // A slider can be dragged from the start. An arc has to be made clickable first, which also
  // gives it a knob.
  if (o) o->clickable = true;
  return o;
}

lcd_ui_obj_t* lcd_ui_arc_create(lcd_ui_obj_t* parent, int32_t min, int32_t max) {
  return ranged(parent, LCD_UI_KIND_ARC, min, max);
}

lcd_ui_obj_t* lcd_ui_bar_create(lcd_ui_obj_t* parent, int32_t min, int32_t max) {
  return ranged(parent, LCD_UI_KIND_BAR, min, max);
}

}  // extern "C"
