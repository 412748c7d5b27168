// Objects: creation, ownership and deletion, the common properties, and the geometry helpers.
#include <algorithm>
#include <new>

#include "ui_internal.h"

using namespace lcd_ui_impl;

namespace lcd_ui_impl {

// Keeps the object tree: parents own their children, by_id finds objects by number, and setters
// store a property, then request a layout, a repaint or both. Deletion has two steps:
// lcd_ui_obj_delete marks the object and clears pointers into its subtree, and free_deleted
// releases the memory once no dispatch is running. In between, marked objects are still in the
// tree, so lookups and visibility tests check the deleted flag up through the parents.
Area intersect(const Area& a, const Area& b) {
  const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  // Areas that merely touch do not overlap: a right edge at 10 against a left edge at 10 gives the
  // empty area.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Area bounding(const Area& a, const Area& b) {
  // An empty area is skipped, otherwise its position would stretch the result: {} would pull it to
  // 0,0.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// The size stops at 0 when the inset is too large: a width of 10 inset by 6 gives 0, not -2.
Area inset(const Area& a, int32_t by) { return {a.x + by, a.y + by, std::max(0, a.w - 2 * by), std::max(0, a.h - 2 * by)}; }

lcd_ui_obj* new_obj(lcd_ui_obj* parent, lcd_ui_kind_t kind) {
  // A parent marked for deletion takes no new children, as they would be freed along with it.
  // Callers must expect null here and when memory runs out.
  if (!parent || parent->deleted) return nullptr;
  auto* o = new (std::nothrow) lcd_ui_obj;
  if (!o) return nullptr;
  o->ui = parent->ui;
  o->id = ++o->ui->next_id;
  o->ui->by_id[o->id] = o;
  o->parent = parent;
  o->kind_id = kind;
  o->kind = kind_of(kind);
  // From here the parent owns the object, and destroy_tree frees it through this list.
  parent->children.push_back(o);
  request_layout(o->ui);
  return o;
}

bool shown(const lcd_ui_obj& o) {
  for (const lcd_ui_obj* p = &o; p; p = p->parent) {
    if (p->hidden || p->deleted) return false;
  }
  return true;
}

Area visible_area(const lcd_ui_obj& o) {
  if (!shown(o)) return {};
  Area a = o.area;
  // Clipped by each ancestor in turn, so a child scrolled partly out of its parent yields just the
  // part inside.
  for (const lcd_ui_obj* p = o.parent; p; p = p->parent) a = intersect(a, p->area);
  return a;
}

namespace {

void destroy_tree(lcd_ui_obj* o) {
  // Children go first, while the list that holds them still exists. The entry in the parent's own
  // list is left to the caller, and sweep erases it.
  for (lcd_ui_obj* c : o->children) destroy_tree(c);
  o->ui->by_id.erase(o->id);
  delete o;
}

// Takes deleted objects out of the tree and frees them.
void sweep(lcd_ui_obj* o) {
  auto& ch = o->children;
  for (auto it = ch.begin(); it != ch.end();) {
    // A marked object goes with its whole subtree, so its children need no marks of their own.
    // erase returns the next position, which is why it is not advanced here.
    if ((*it)->deleted) {
      destroy_tree(*it);
      it = ch.erase(it);
    } else {
      sweep(*it);
      ++it;
    }
  }
}

bool is_in(const lcd_ui_obj* o, const lcd_ui_obj* root) {
  for (; o; o = o->parent) {
    if (o == root) return true;
  }
  return false;
}

}  // namespace

void free_deleted(lcd_ui* ui) {
  // While the count is above zero, marked objects stay allocated, so pointers held further up the
  // call stack remain valid. A later call made at zero frees them.
  if (ui->dispatching > 0) return;
  sweep(ui->screen);
  sweep(ui->top);
}

// The bounds are sorted because a range may run backwards and std::clamp needs the lower one
// first: in 100 to 0, a value of 150 becomes 100.
int32_t clamp_value(const lcd_ui_obj& o, int32_t v) { return std::clamp(v, std::min(o.min, o.max), std::max(o.min, o.max)); }

}  // namespace lcd_ui_impl

extern "C" {

lcd_ui_obj_t* lcd_ui_container_create(lcd_ui_obj_t* parent) { return new_obj(parent, LCD_UI_KIND_CONTAINER); }

void lcd_ui_obj_delete(lcd_ui_obj_t* obj) {
  // Objects without a parent are the roots of the tree and cannot be deleted here. A second delete
  // of the same object does nothing.
  if (!obj || !obj->parent || obj->deleted) return;
  lcd_ui* ui = obj->ui;
  // This must precede the mark, since visible_area is empty for a deleted object and the old
  // pixels would not be repainted.
  invalidate_area(ui, visible_area(*obj));
  obj->deleted = true;
  // These pointers may refer to a descendant rather than the object itself, hence the walk up in
  // is_in. They are cleared before free_deleted can release the memory.
  if (is_in(ui->target, obj)) ui->target = nullptr;
  if (is_in(ui->scroller, obj)) ui->scroller = nullptr;
  if (is_in(ui->toast, obj)) ui->toast = nullptr;
  request_layout(ui);
  free_deleted(ui);
}

lcd_ui_kind_t lcd_ui_obj_kind(const lcd_ui_obj_t* obj) { return obj->kind_id; }
uint32_t lcd_ui_obj_id(const lcd_ui_obj_t* obj) { return obj->id; }
lcd_ui_obj_t* lcd_ui_obj_find(const lcd_ui_t* ui, uint32_t id) {
  const auto it = ui->by_id.find(id);
  if (it == ui->by_id.end()) return nullptr;
  // A child of a deleted object carries no mark itself and stays in by_id until the sweep, so its
  // ancestors are checked too.
  for (const lcd_ui_obj* p = it->second; p; p = p->parent) {
    if (p->deleted) return nullptr;
  }
  return it->second;
}
lcd_ui_t* lcd_ui_obj_ui(const lcd_ui_obj_t* obj) { return obj->ui; }
lcd_ui_obj_t* lcd_ui_obj_parent(const lcd_ui_obj_t* obj) { return obj->parent; }
size_t lcd_ui_obj_child_count(const lcd_ui_obj_t* obj) { return obj->children.size(); }
lcd_ui_obj_t* lcd_ui_obj_child(const lcd_ui_obj_t* obj, size_t index) {
  return index < obj->children.size() ? obj->children[index] : nullptr;
}

void lcd_ui_obj_set_pos(lcd_ui_obj_t* obj, int16_t x, int16_t y) {
  if (obj->x == x && obj->y == y) return;
  obj->x = x;
  obj->y = y;
  request_layout(obj->ui);
}

void lcd_ui_obj_get_pos(const lcd_ui_obj_t* obj, int16_t* x, int16_t* y) {
  if (x) *x = obj->x;
  if (y) *y = obj->y;
}

void lcd_ui_obj_set_size(lcd_ui_obj_t* obj, int16_t width, int16_t height) {
  if (obj->w == width && obj->h == height) return;
  obj->w = width;
  obj->h = height;
  request_layout(obj->ui);
}

void lcd_ui_obj_get_area(lcd_ui_obj_t* obj, int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
  // Setters just request a layout, so a pending one runs now to keep the caller from reading old
  // coordinates.
  if (obj->ui->layout_dirty) layout_all(obj->ui);
  if (x) *x = static_cast<int16_t>(obj->area.x);
  if (y) *y = static_cast<int16_t>(obj->area.y);
  if (width) *width = static_cast<int16_t>(obj->area.w);
  if (height) *height = static_cast<int16_t>(obj->area.h);
}

void lcd_ui_obj_set_hidden(lcd_ui_obj_t* obj, bool hidden) {
  if (obj->hidden == hidden) return;
  // visible_area is empty for a hidden object, so the area is taken before the flag is set when
  // hiding and after it is cleared when showing.
  if (hidden) invalidate_area(obj->ui, visible_area(*obj));
  obj->hidden = hidden;
  if (!hidden) invalidate_area(obj->ui, visible_area(*obj));
  request_layout(obj->ui);
}
bool lcd_ui_obj_hidden(const lcd_ui_obj_t* obj) { return obj->hidden; }

void lcd_ui_obj_set_disabled(lcd_ui_obj_t* obj, bool disabled) {
  if (obj->disabled == disabled) return;
  obj->disabled = disabled;
  lcd_ui_obj_invalidate(obj);
}
bool lcd_ui_obj_disabled(const lcd_ui_obj_t* obj) { return obj->disabled; }
void lcd_ui_obj_set_clickable(lcd_ui_obj_t* obj, bool clickable) { obj->clickable = clickable; }
bool lcd_ui_obj_clickable(const lcd_ui_obj_t* obj) { return obj->clickable; }
void lcd_ui_obj_set_user_data(lcd_ui_obj_t* obj, void* user) { obj->user = user; }
void* lcd_ui_obj_user_data(const lcd_ui_obj_t* obj) { return obj->user; }

void lcd_ui_obj_invalidate(lcd_ui_obj_t* obj) { invalidate_area(obj->ui, visible_area(*obj)); }

void lcd_ui_obj_set_style(lcd_ui_obj_t* obj, lcd_ui_state_t state, const lcd_ui_style_t* style) {
  if (state < 0 || state >= LCD_UI_STATE_COUNT) return;
  if (style) {
    // Stores a copy, so the caller's style may go out of scope. Passing null returns this state to
    // the theme.
    obj->styles[state] = std::make_unique<lcd_ui_style_t>(*style);
  } else {
    obj->styles[state].reset();
  }
  request_layout(obj->ui);  // a font may change the natural size
  lcd_ui_obj_invalidate(obj);
}

lcd_ui_style_t lcd_ui_obj_style(const lcd_ui_obj_t* obj, lcd_ui_state_t state) {
  // An object's own style replaces the theme's as a whole: fields are not merged, so each one has
  // to be filled in.
  if (state >= 0 && state < LCD_UI_STATE_COUNT && obj->styles[state]) return *obj->styles[state];
  return theme_style(obj->ui->theme, obj->kind_id, state < 0 || state >= LCD_UI_STATE_COUNT ? LCD_UI_STATE_DEFAULT : state);
}

void lcd_ui_obj_set_layout(lcd_ui_obj_t* obj, lcd_ui_layout_t layout) {
  obj->layout = layout;
  request_layout(obj->ui);
}
void lcd_ui_obj_set_flex_align(lcd_ui_obj_t* obj, lcd_ui_align_t main_axis, lcd_ui_align_t cross_axis) {
  obj->main_align = main_axis;
  obj->cross_align = cross_axis;
  request_layout(obj->ui);
}
void lcd_ui_obj_set_gap(lcd_ui_obj_t* obj, int16_t gap) {
  obj->gap = gap;
  request_layout(obj->ui);
}
void lcd_ui_obj_set_padding(lcd_ui_obj_t* obj, int16_t padding) {
  obj->padding = std::max<int16_t>(padding, 0);
  request_layout(obj->ui);
  lcd_ui_obj_invalidate(obj);
}
int16_t lcd_ui_obj_padding(const lcd_ui_obj_t* obj) { return static_cast<int16_t>(padding_of(*obj)); }
void lcd_ui_obj_set_grow(lcd_ui_obj_t* obj, uint8_t grow) {
  obj->grow = grow;
  request_layout(obj->ui);
}
uint8_t lcd_ui_obj_grow(const lcd_ui_obj_t* obj) { return obj->grow; }

void lcd_ui_obj_set_text(lcd_ui_obj_t* obj, const char* text) {
  const char* t = text ? text : "";
  if (obj->text == t) return;
  obj->text = t;
  request_layout(obj->ui);
  lcd_ui_obj_invalidate(obj);
}
const char* lcd_ui_obj_text(const lcd_ui_obj_t* obj) { return obj->text.c_str(); }

void lcd_ui_obj_set_font(lcd_ui_obj_t* obj, const uFONT* font) {
  obj->font = font;
  request_layout(obj->ui);
  lcd_ui_obj_invalidate(obj);
}
const uFONT* lcd_ui_obj_font(const lcd_ui_obj_t* obj) { return obj->font; }

void lcd_ui_obj_set_range(lcd_ui_obj_t* obj, int32_t min, int32_t max) {
  obj->min = min;
  obj->max = max;
  // A new range may move the value. It jumps there without an event, and a running animation ends.
  obj->value = clamp_value(*obj, obj->value);
  obj->shown_value = obj->value;
  obj->animating = false;
  lcd_ui_obj_invalidate(obj);
}
void lcd_ui_obj_get_range(const lcd_ui_obj_t* obj, int32_t* min, int32_t* max) {
  if (min) *min = obj->min;
  if (max) *max = obj->max;
}

void lcd_ui_obj_set_value(lcd_ui_obj_t* obj, int32_t value, uint32_t anim_ms) {
  const int32_t v = clamp_value(*obj, value);
  // The value takes its target at once while shown_value, which is what gets drawn, starts from
  // where it stands. A new animation can therefore begin in the middle of another without a jump.
  if (anim_ms > 0 && v != obj->shown_value) {
    obj->anim_from = obj->shown_value;
    obj->anim_ms = anim_ms;
    obj->animating = true;
    obj->anim_clock = false;  // the start is taken at the next refresh, on the clock it runs by
    obj->value = v;
    obj->ui->animating = true;
    return;
  }
  // The same value is still acted on during an animation: with 30 shown on the way to 80, setting
  // 80 with no time jumps to 80.
  if (v == obj->value && !obj->animating) return;
  obj->value = v;
  obj->shown_value = v;
  obj->animating = false;
  lcd_ui_obj_invalidate(obj);
}
int32_t lcd_ui_obj_value(const lcd_ui_obj_t* obj) { return obj->value; }

void lcd_ui_obj_set_checked(lcd_ui_obj_t* obj, bool checked) {
  if (obj->checked == checked) return;
  obj->checked = checked;
  // For a checkable object the value mirrors the flag as 0 or 1.
  if (obj->checkable) obj->value = checked;
  lcd_ui_obj_invalidate(obj);
}
bool lcd_ui_obj_checked(const lcd_ui_obj_t* obj) { return obj->checked; }

}  // extern "C"
