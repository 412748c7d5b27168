// Invalid areas and the refresh: areas are kept as a short list of rectangles, joined where that
// costs little more than drawing them apart; a refresh draws the tree into each, clipped.
#include <algorithm>

#include "GUI_Geometry.h"
#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// More rectangles than this are joined into their bounding box: past it the walks of the tree cost
// more than the extra pixels.
constexpr size_t kMaxDirty = 12;

int64_t pixels(const Area& a) { return int64_t{a.w} * a.h; }

// Joining two rectangles is worth it when their bounding box is not much larger than both.
bool worth_joining(const Area& a, const Area& b) {
  return pixels(bounding(a, b)) <= (pixels(a) + pixels(b)) * 5 / 4 + 256;
}

// The canvas as a view of its logical rectangle r: the same rotation and mirroring over the
// buffer cells r covers (the mapping is affine, so the view maps r's points to the same cells),
// so that every operation drawing through it stays inside r.
PAINT view_of(const PAINT& base, const Area& r) {
  const gui_geometry::Mapping m = gui_geometry::mapping_of(base);
  const int32_t ax = m.buffer_x(r.x, r.y), ay = m.buffer_y(r.x, r.y);
  const int32_t bx = m.buffer_x(r.right() - 1, r.bottom() - 1), by = m.buffer_y(r.right() - 1, r.bottom() - 1);
  const int32_t x0 = std::min(ax, bx), y0 = std::min(ay, by);
  PAINT view = base;
  view.Image = base.Image + static_cast<size_t>(y0) * base.WidthByte + static_cast<size_t>(x0);
  view.WidthMemory = static_cast<uint16_t>(std::abs(ax - bx) + 1);
  view.HeightMemory = static_cast<uint16_t>(std::abs(ay - by) + 1);
  view.HeightByte = view.HeightMemory;
  view.Width = static_cast<uint16_t>(r.w);
  view.Height = static_cast<uint16_t>(r.h);
  return view;
}

void draw_tree(lcd_ui* ui, lcd_ui_obj& o, const Area& d, const Area& parent_clip) {
  if (o.hidden || o.deleted) return;
  const Area clip = intersect(o.area, parent_clip);
  const Area r = intersect(clip, d);
  if (r.empty()) return;
  if (o.kind->draw) {
    Paint = view_of(ui->canvas, r);
    o.kind->draw(o, Gc{r.x, r.y});
  }
  for (lcd_ui_obj* c : o.children) draw_tree(ui, *c, d, clip);
}

bool tick_tree(lcd_ui_obj& o, uint32_t now) {
  bool busy = false;
  if (o.animating) busy |= tick_value(o, now);
  if (o.kind->tick) busy |= o.kind->tick(o, now);
  // A copy: a tick may add or delete children.
  const std::vector<lcd_ui_obj*> children = o.children;
  for (lcd_ui_obj* c : children) {
    if (!c->deleted) busy |= tick_tree(*c, now);
  }
  return busy;
}

}  // namespace

void invalidate_area(lcd_ui* ui, const Area& area) {
  Area a = intersect(area, ui->screen->area);
  if (a.empty()) return;
  auto& dirty = ui->dirty;
  // Join with whatever it overlaps or lies close to, again until nothing joins.
  for (bool joined = true; joined;) {
    joined = false;
    for (auto it = dirty.begin(); it != dirty.end(); ++it) {
      if (!intersect(*it, a).empty() || worth_joining(*it, a)) {
        if (intersect(*it, a) == a) return;  // already covered
        a = bounding(*it, a);
        dirty.erase(it);
        joined = true;
        break;
      }
    }
  }
  dirty.push_back(a);
  if (dirty.size() > kMaxDirty) {
    Area all;
    for (const Area& d : dirty) all = bounding(all, d);
    dirty.assign(1, all);
  }
}

void request_layout(lcd_ui* ui) { ui->layout_dirty = true; }

bool tick_value(lcd_ui_obj& o, uint32_t now) {
  if (!o.anim_clock) {
    o.anim_start = now;
    o.anim_clock = true;
  }
  const uint32_t t = now - o.anim_start;
  const int32_t before = o.shown_value;
  if (t >= o.anim_ms) {
    o.shown_value = o.value;
    o.animating = false;
  } else {
    // Ease out: fast at first, settling gently.
    const double f = static_cast<double>(t) / o.anim_ms;
    const double e = 1.0 - (1.0 - f) * (1.0 - f);
    o.shown_value = o.anim_from + static_cast<int32_t>((o.value - o.anim_from) * e);
  }
  if (o.shown_value != before) lcd_ui_obj_invalidate(&o);
  return o.animating;
}

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

uint32_t lcd_ui_refresh(lcd_ui_t* ui, uint32_t now_ms) {
  ++ui->dispatching;
  const bool screen_busy = tick_tree(*ui->screen, now_ms);
  ui->animating = tick_tree(*ui->top, now_ms) || screen_busy;
  if (ui->toast && !ui->toast_clock) {
    ui->toast_until = now_ms + ui->toast_ms;
    ui->toast_clock = true;
  }
  if (ui->toast && static_cast<int32_t>(now_ms - ui->toast_until) >= 0) lcd_ui_obj_delete(ui->toast);
  --ui->dispatching;
  free_deleted(ui);
  if (ui->layout_dirty) layout_all(ui);
  uint32_t drawn = 0;
  for (const Area& d : ui->dirty) {
    draw_tree(ui, *ui->screen, d, ui->screen->area);
    draw_tree(ui, *ui->top, d, ui->top->area);
    drawn += static_cast<uint32_t>(pixels(d));
  }
  Paint = ui->canvas;
  ui->dirty.clear();
  return drawn;
}

bool lcd_ui_busy(const lcd_ui_t* ui) {
  return ui->animating || ui->toast != nullptr || ui->layout_dirty || !ui->dirty.empty();
}

}  // extern "C"
