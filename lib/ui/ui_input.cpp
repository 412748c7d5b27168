// The UI itself and its touch: which object a finger presses, what its moves and its lift mean,
// the two-finger rule, the lost release, and the delivery of events.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "jd9853.h"
#include "axs5106l.h"
#include "touch_map.h"
#include "ui_internal.h"
#include "ui_widgets.h"

using namespace lcd_ui_impl;

namespace lcd_ui_impl {
namespace {

// Turns touch reports into presses, drags, clicks, long presses and tab swipes on the object tree.
// lcd_ui_poll reads the controller, maps the points to the canvas, passes them to lcd_ui_report
// and then redraws; lcd_ui_report can also be called directly. The touch under way lives in
// lcd_ui: begin_touch chooses the target, move_touch follows it, and end_touch or give_up closes
// it. The same reports feed a gesture tracker, whose swipes take_gestures hands to the tabs.
// Events leave through emit_at.
bool disabled_in_chain(const lcd_ui_obj* o) {
  for (; o; o = o->parent) {
    if (o->disabled) return true;
  }
  return false;
}

// The topmost shown object under (x, y) in o's subtree, clickable ones only when asked.
lcd_ui_obj* find_at(lcd_ui_obj& o, int32_t x, int32_t y, bool clickable_only) {
  // A point outside the parent ends the search there, so a child reaching beyond its parent cannot
  // be hit in that part.
  if (o.hidden || o.deleted || !o.area.contains(x, y)) return nullptr;
  // Backwards, because later children lie over earlier ones.
  for (auto it = o.children.rbegin(); it != o.children.rend(); ++it) {
    if (lcd_ui_obj* hit = find_at(**it, x, y, clickable_only)) return hit;
  }
  // With clickable_only, a hit on a plain child falls back to its nearest clickable ancestor, so a
  // label inside a button presses the button.
  return !clickable_only || o.clickable ? &o : nullptr;
}

// While a message box shows in the top layer, presses and swipes do not reach the screen below.
bool modal_shown(const lcd_ui* ui) {
  for (const lcd_ui_obj* c : ui->top->children) {
    if (c->kind_id == LCD_UI_KIND_MSGBOX && !c->hidden && !c->deleted) return true;
  }
  return false;
}

lcd_ui_obj* press_target(lcd_ui* ui, int32_t x, int32_t y) {
  lcd_ui_obj* hit = find_at(*ui->top, x, y, true);
  if (!hit && !modal_shown(ui)) hit = find_at(*ui->screen, x, y, true);
  // Disabled objects are rejected after the search, not during it, so they still cover what lies
  // beneath them.
  return hit && !disabled_in_chain(hit) ? hit : nullptr;
}

lcd_ui_obj* tabs_at(lcd_ui* ui, int32_t x, int32_t y) {
  if (modal_shown(ui)) return nullptr;
  // Starts from the innermost object of any sort and climbs to the nearest tabs. If those are
  // disabled the swipe is dropped, not passed to outer tabs.
  for (lcd_ui_obj* o = find_at(*ui->screen, x, y, false); o; o = o->parent) {
    if (o->kind_id == LCD_UI_KIND_TABS) return disabled_in_chain(o) ? nullptr : o;
  }
  return nullptr;
}

void set_pressed(lcd_ui_obj& o, bool pressed) {
  if (o.pressed == pressed) return;
  o.pressed = pressed;
  lcd_ui_obj_invalidate(&o);
}

// The press given up (a move beyond the slop, a second finger): no click will follow.
void give_up(lcd_ui* ui, uint32_t now) {
  lcd_ui_obj* t = ui->target;
  if (!t || ui->given_up) return;
  // Set before the hook and the event, so a callback that leads back here, through
  // lcd_ui_set_rotation for example, returns at once. The target stays set, and the flag keeps
  // end_touch from sending a second RELEASED.
  ui->given_up = true;
  set_pressed(*t, false);
  if (t->kind->release) t->kind->release(*t, ui->last_x, ui->last_y, false, now);
  emit_at(*t, LCD_UI_EVENT_RELEASED, t->value, -1, ui->last_x, ui->last_y, now);
}

void begin_touch(lcd_ui* ui, int32_t x, int32_t y, uint32_t now) {
  ui->touching = true;
  ui->multi = ui->moved = ui->long_told = ui->given_up = false;
  ui->down_x = ui->last_x = x;
  ui->down_y = ui->last_y = y;
  ui->down_ms = now;
  ui->target = press_target(ui, x, y);
  lcd_ui_obj* t = ui->target;
  // A swipe is the tabs' unless the finger moves a value or a list.
  ui->swipe_ok = !t || !t->kind->drag;
  if (!t) return;
  set_pressed(*t, true);
  emit_at(*t, LCD_UI_EVENT_PRESSED, t->value, -1, x, y, now);
  // A PRESSED handler may have ended this touch, as lcd_ui_set_rotation does by clearing target;
  // the press hook must not run then.
  if (ui->target == t && t->kind->press) t->kind->press(*t, x, y, now);
}

void move_touch(lcd_ui* ui, int32_t x, int32_t y, uint32_t now) {
  ui->last_x = x;
  ui->last_y = y;
  const int32_t dx = x - ui->down_x, dy = y - ui->down_y;
  // Compares squared distances. With a slop of 10, a move of (6, 8) gives 100 and stays within it,
  // while (7, 8) gives 113 and goes beyond. Once set, moved holds for the rest of the touch, even
  // if the finger returns.
  if (dx * dx + dy * dy > GESTURE_TAP_SLOP_PX * GESTURE_TAP_SLOP_PX) ui->moved = true;
  lcd_ui_obj* t = ui->target;
  if (!t || ui->given_up) return;
  // Drag hooks receive every move, including those within the slop.
  if (t->kind->drag) {
    t->kind->drag(*t, x, y, now);
  } else if (ui->moved) {
    give_up(ui, now);
  }
}

void end_touch(lcd_ui* ui, uint32_t now) {
  ui->touching = false;
  lcd_ui_obj* t = ui->target;
  // Cleared before any event goes out, so a handler that re-enters finds no press left to finish.
  ui->target = nullptr;
  if (!t || ui->given_up) return;
  // Tested against the visible part, so a lift over a portion hidden by an ancestor is no click. A
  // long press already told counts as outside for the same reason.
  const bool inside = visible_area(*t).contains(ui->last_x, ui->last_y) && !ui->long_told;
  set_pressed(*t, false);
  bool click = inside;
  // The hook runs for a lift outside as well, but it can only withhold a click, not create one
  // there.
  if (t->kind->release) click = t->kind->release(*t, ui->last_x, ui->last_y, inside, now) && inside;
  emit_at(*t, LCD_UI_EVENT_RELEASED, t->value, -1, ui->last_x, ui->last_y, now);
  if (!click || t->deleted) return;
  // Toggled before the events, so handlers of VALUE_CHANGED and CLICKED both see the new state.
  if (t->checkable) {
    t->checked = !t->checked;
    t->value = t->checked;
    lcd_ui_obj_invalidate(t);
    emit_at(*t, LCD_UI_EVENT_VALUE_CHANGED, t->checked, -1, ui->last_x, ui->last_y, now);
  }
  if (!t->deleted) emit_at(*t, LCD_UI_EVENT_CLICKED, t->value, -1, ui->last_x, ui->last_y, now);
}

void check_long_press(lcd_ui* ui, uint32_t now) {
  lcd_ui_obj* t = ui->target;
  if (!ui->touching || ui->multi || ui->moved || ui->long_told || !t || ui->given_up) return;
  // Unsigned subtraction stays right when the clock wraps: down at 0xFFFFFFF0 and now at 0x10
  // gives 32 ms.
  if (now - ui->down_ms < GESTURE_LONG_PRESS_MS) return;
  // Tells the long press once per touch, and makes end_touch drop the click.
  ui->long_told = true;
  const int32_t index = t->kind->pressed_index ? t->kind->pressed_index(*t) : -1;
  emit_at(*t, LCD_UI_EVENT_LONG_PRESSED, t->value, index, ui->last_x, ui->last_y, now);
}

void take_gestures(lcd_ui* ui, uint32_t now) {
  // The queue is emptied even when a gesture is not wanted, so that an old swipe cannot act later.
  for (gesture_event_t e; (e = gesture_next(&ui->gestures)).kind != GESTURE_NONE;) {
    if (!ui->swipe_ok || (e.kind != GESTURE_SWIPE_LEFT && e.kind != GESTURE_SWIPE_RIGHT)) continue;
    if (lcd_ui_obj* tabs = tabs_at(ui, e.x, e.y)) tabs_swipe(*tabs, e.kind == GESTURE_SWIPE_LEFT ? 1 : -1, now);
  }
}

}  // namespace

// The object's handlers run first, in the order they were added, then the UI-wide hook. Callbacks
// may cause further events; dispatching counts the nesting, so that objects deleted meanwhile
// outlive the outermost delivery.
void emit_at(lcd_ui_obj& o, lcd_ui_event_kind_t kind, int32_t value, int32_t index, int32_t x, int32_t y, uint32_t now) {
  lcd_ui* ui = o.ui;
  const lcd_ui_event_t e{kind, &o, value, index, static_cast<int16_t>(x), static_cast<int16_t>(y), now};
  ++ui->dispatching;
  const std::vector<Handler> handlers = o.handlers;  // a callback may add handlers
  for (const Handler& h : handlers) {
    if (h.kind == LCD_UI_EVENT_ALL || h.kind == kind) h.cb(&e, h.user);
  }
  if (ui->hook) ui->hook(&e, ui->hook_user);
  --ui->dispatching;
  free_deleted(ui);
}

// For events without a touch point: both coordinates are -1.
void emit(lcd_ui_obj& o, lcd_ui_event_kind_t kind, int32_t value, int32_t index, uint32_t now) {
  emit_at(o, kind, value, index, -1, -1, now);
}

}  // namespace lcd_ui_impl

extern "C" {

lcd_ui_t* lcd_ui_create(const lcd_ui_theme_t* theme) {
  // The canvas must already exist and have more than one bit per pixel.
  if (!Paint.Image || Paint.Depth == 1) return nullptr;
  auto* ui = new (std::nothrow) lcd_ui;
  if (!ui) return nullptr;
  // A copy: lcd_ui_set_rotation changes it and writes it back to the global Paint.
  ui->canvas = Paint;
  ui->theme = theme ? *theme : *lcd_ui_theme_light();
  ui->screen = new (std::nothrow) lcd_ui_obj;
  ui->top = new (std::nothrow) lcd_ui_obj;
  if (!ui->screen || !ui->top) {
    // Deleting a null pointer does nothing, so this covers either allocation failing.
    delete ui->screen;
    delete ui->top;
    delete ui;
    return nullptr;
  }
  for (lcd_ui_obj* root : {ui->screen, ui->top}) {
    root->ui = ui;
    root->w = root->h = LCD_UI_SIZE_FILL;
  }
  ui->screen->kind_id = LCD_UI_KIND_SCREEN;
  ui->screen->id = 1;
  ui->by_id[1] = ui->screen;
  ui->screen->kind = kind_of(LCD_UI_KIND_SCREEN);
  ui->top->kind = &kTopKind;
  gesture_init(&ui->gestures);
  // Layout comes first, because the screen's area is empty until then and invalidating it would
  // mark nothing.
  layout_all(ui);
  invalidate_area(ui, ui->screen->area);
  return ui;
}

void lcd_ui_destroy(lcd_ui_t* ui) {
  if (!ui) return;
  // Otherwise free_deleted could hold the objects back for a delivery to end.
  ui->dispatching = 0;
  for (lcd_ui_obj* root : {ui->screen, ui->top}) {
    for (lcd_ui_obj* c : root->children) c->deleted = true;
  }
  free_deleted(ui);
  delete ui->screen;
  delete ui->top;
  delete ui;
}

lcd_ui_obj_t* lcd_ui_screen(lcd_ui_t* ui) { return ui->screen; }
const lcd_ui_theme_t* lcd_ui_theme(const lcd_ui_t* ui) { return &ui->theme; }

void lcd_ui_set_theme(lcd_ui_t* ui, const lcd_ui_theme_t* theme) {
  ui->theme = theme ? *theme : *lcd_ui_theme_light();
  request_layout(ui);
  invalidate_area(ui, ui->screen->area);
}

bool lcd_ui_set_rotation(lcd_ui_t* ui, uint16_t rotate) {
  if (rotate != 0 && rotate != 90 && rotate != 180 && rotate != 270) return false;
  // Closes the press while its coordinates still fit the old layout. No time is passed in, so the
  // last report's is used.
  if (ui->target) give_up(ui, ui->last_report_ms);
  ui->touching = false;
  ui->target = nullptr;
  // Only a quarter turn exchanges the sides: 0 to 90 swaps, 90 to 270 does not.
  const bool swap = (rotate % 180) != (ui->canvas.Rotate % 180);
  ui->canvas.Rotate = rotate;
  if (swap) std::swap(ui->canvas.Width, ui->canvas.Height);
  Paint = ui->canvas;
  // These areas are in the old orientation. Those added by the layout are dropped as well, since
  // the whole screen is marked next.
  ui->dirty.clear();
  layout_all(ui);
  ui->dirty.clear();
  invalidate_area(ui, ui->screen->area);
  return true;
}

void lcd_ui_report(lcd_ui_t* ui, const touch_data_t* report, uint32_t now_ms) {
  if (!report) {
    // A release that was lost: after the timeout the touch ends, dated to the last report, when
    // the finger was last known to be there.
    if (ui->touching && now_ms - ui->last_report_ms > GESTURE_RELEASE_TIMEOUT_MS) {
      end_touch(ui, ui->last_report_ms);
    } else {
      // A finger at rest may send no reports, so silence also has to advance the long press.
      check_long_press(ui, now_ms);
    }
    gesture_idle(&ui->gestures, now_ms);
    take_gestures(ui, now_ms);
    return;
  }
  // A report after a silence longer than the release timeout starts a new touch.
  if (ui->touching && now_ms - ui->last_report_ms > GESTURE_RELEASE_TIMEOUT_MS) end_touch(ui, ui->last_report_ms);
  gesture_report(&ui->gestures, report, now_ms);
  if (report->touch_num == 0) {
    if (ui->touching) end_touch(ui, now_ms);
  } else if (report->touch_num >= 2) {
    if (ui->touching && !ui->multi) give_up(ui, now_ms);
    // Two fingers landing together make a touch without a target.
    if (!ui->touching) {
      ui->touching = true;
      ui->target = nullptr;
      ui->long_told = ui->moved = ui->given_up = false;
    }
    // Holds until every finger is up, so the finger that remains neither presses nor drags.
    ui->multi = true;
    ui->swipe_ok = false;
  } else if (!ui->touching) {
    begin_touch(ui, report->coords[0].x, report->coords[0].y, now_ms);
  } else if (!ui->multi) {
    move_touch(ui, report->coords[0].x, report->coords[0].y, now_ms);
    check_long_press(ui, now_ms);
  }
  // Updated last, because the timeout tests above need the time of the previous report.
  ui->last_report_ms = now_ms;
  take_gestures(ui, now_ms);
}

uint32_t lcd_ui_poll(lcd_ui_t* ui) {
  const uint32_t now_ms = DEV_Millis();
  touch_data_t raw{};
  switch (axs5106l_read_touch(&raw)) {
    case AXS5106L_READ_OK: {
      // The lift report (no point) ends the touch at once; points off the canvas are left out.
      touch_data_t mapped{};
      for (uint16_t i = 0; i < raw.touch_num && i < 2; ++i) {
        touch_coords_t& to = mapped.coords[mapped.touch_num];
        // The count grows only for points that map, so a second point takes slot 0 when the first
        // is off the canvas. If none map, the report reads as a lift.
        if (touch_map_to_canvas(&ui->canvas, raw.coords[i].x, raw.coords[i].y, &to.x, &to.y)) ++mapped.touch_num;
      }
      lcd_ui_report(ui, &mapped, now_ms);
      break;
    }
    case AXS5106L_NO_REPORT:
      lcd_ui_report(ui, nullptr, now_ms);
      break;
    case AXS5106L_READ_FAILED:
      break;  // says nothing about the finger: the touch goes on as it was
  }
  const uint32_t drawn = lcd_ui_refresh(ui, now_ms);
  if (drawn > 0) jd9853_present(ui->canvas.Image);
  return drawn;
}

void lcd_ui_set_event_hook(lcd_ui_t* ui, lcd_ui_event_cb_t cb, void* user) {
  ui->hook = cb;
  ui->hook_user = user;
}

bool lcd_ui_obj_add_event(lcd_ui_obj_t* obj, lcd_ui_event_kind_t kind, lcd_ui_event_cb_t cb, void* user) {
  if (!cb) return false;
  // An exception must not pass through the C interface.
  try {
    obj->handlers.push_back({kind, cb, user});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const char* lcd_ui_event_name(lcd_ui_event_kind_t kind) {
  switch (kind) {
    case LCD_UI_EVENT_ALL: return "all";
    case LCD_UI_EVENT_PRESSED: return "pressed";
    case LCD_UI_EVENT_RELEASED: return "released";
    case LCD_UI_EVENT_CLICKED: return "clicked";
    case LCD_UI_EVENT_LONG_PRESSED: return "long_pressed";
    case LCD_UI_EVENT_VALUE_CHANGED: return "value_changed";
    case LCD_UI_EVENT_SCROLL: return "scroll";
  }
  return "?";
}

lcd_ui_obj_t* lcd_ui_obj_at(lcd_ui_t* ui, int16_t x, int16_t y) {
  // Areas are out of date while a layout is pending.
  if (ui->layout_dirty) layout_all(ui);
  // The top layer fills the canvas, so hitting only its root means nothing is there.
  if (lcd_ui_obj* hit = find_at(*ui->top, x, y, false); hit && hit != ui->top) return hit;
  lcd_ui_obj* hit = find_at(*ui->screen, x, y, false);
  return hit ? hit : ui->screen;
}

}  // extern "C"
