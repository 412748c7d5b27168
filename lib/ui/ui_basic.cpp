// The screen, containers, labels, buttons, switches and checkboxes.
#include <algorithm>
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "GUI_Image.h"
#include "ui_draw.h"
#include "ui_internal.h"
#include "ui_picture.h"

namespace lcd_ui_impl {
namespace {

// Sizes in pixels, used by both the natural size functions and the draw functions below. A change
// here moves the measured and the drawn widget together, except for the checkbox's tick, whose
// strokes have fixed coordinates.
constexpr int32_t kSwitchW = 48, kSwitchH = 26, kCheckBox = 20, kCheckGap = 8, kIconGap = 6;

void draw_background(lcd_ui_obj& o, const Gc& gc) { background(gc, o.area, current_style(o)); }

// The size a label wants, padding included on both sides. Without wrap, the height is one line
// plus one for each newline, so an empty text still takes a full line.
void natural_label(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  const uFONT* f = font_of(o);
  const int32_t pad = 2 * padding_of(o);
  int32_t lines = 1 + static_cast<int32_t>(std::count(o.text.begin(), o.text.end(), '\n'));
  *w = text_width(o.text.c_str(), f) + pad;
  if (o.wrap && o.parent) {
    // As many lines as the width it will have: its own, or its parent's content box (laid out
    // before its children are).
    const int32_t width = o.w >= 0 ? o.w : content_box(*o.parent).w;
    // Lines are broken in the width left inside the padding, then the label's width is capped at
    // the whole width. A text 300 wide in 120 pixels with padding 4 is wrapped at 112 and reports
    // at most 120.
    lines = wrapped_lines(o.text, f, width - pad);
    *w = std::min(*w, width);
  }
  *h = lines * line_height(f) + pad;
}

void draw_label(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  background(gc, o.area, s);
  text(gc, content_box(o), o.text.c_str(), font_of(o), s.fg, o.align, o.wrap);
}

// A button's icon: the file's bytes, decoded as it is drawn, and the picture's size.
struct Icon : Extra {
  Picture picture;
};

// Null when the button has no icon: the cast fails on an empty `extra` as well as on one of
// another type.
Icon* icon_of(const lcd_ui_obj& o) { return dynamic_cast<Icon*>(o.extra.get()); }

// Must add up the same parts as draw_button: a 24 pixel icon with text 40 wide needs 24 + 6 + 40 =
// 70, plus padding. The gap counts only when there is text, so an icon alone stays centred.
void natural_button(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  const uFONT* f = font_of(o);
  const Icon* icon = icon_of(o);
  const int32_t tw = text_width(o.text.c_str(), f);
  int32_t cw = tw, ch = line_height(f);
  if (icon) {
    cw = icon->picture.w + (tw > 0 ? kIconGap + tw : 0);
    ch = std::max(ch, icon->picture.h);
  }
  *w = cw + 2 * padding_of(o);
  *h = ch + 2 * padding_of(o);
}

void draw_button(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  background(gc, o.area, s);
  const Area c = content_box(o);
  const Icon* icon = icon_of(o);
  if (!icon) {
    text(gc, c, o.text.c_str(), font_of(o), s.fg, TEXT_ALIGN_CENTER, false);
    return;
  }
  // Icon and text side by side, centred together.
  const int32_t tw = text_width(o.text.c_str(), font_of(o));
  const int32_t total = icon->picture.w + (tw > 0 ? kIconGap + tw : 0);
  // When icon and text are wider than the content box, they start at its left edge instead of left
  // of it. With 100 pixels for a total of 70, the icon starts 15 in and the text at 15 + 24 + 6 =
  // 45.
  const int32_t x = c.x + std::max(0, (c.w - total) / 2);
  // The image call does not take the Gc, so its origin is subtracted here by hand; text() gets the
  // Gc and keeps the unshifted position.
  const IMAGE_PLACE place{x - gc.ox, c.y + (c.h - icon->picture.h) / 2 - gc.oy, static_cast<uint16_t>(icon->picture.w),
                          static_cast<uint16_t>(icon->picture.h), IMAGE_FIT_NONE, IMAGE_DITHER_NONE};
  GUI_ReadImageData(icon->picture.bytes.data(), icon->picture.bytes.size(), &place);
  if (tw > 0) text(gc, {x + icon->picture.w + kIconGap, c.y, tw + 1, c.h}, o.text.c_str(), font_of(o), s.fg, TEXT_ALIGN_LEFT, false);
}

void natural_switch(const lcd_ui_obj&, int32_t* w, int32_t* h) {
  *w = kSwitchW;
  *h = kSwitchH;
}

void draw_switch(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  const Area& a = o.area;
  // The track is never higher than about half its width, so there is room for the knob to travel.
  // At the natural 48 by 26 this gives 25, centred in the area.
  const int32_t h = std::min(a.h, a.w / 2 + 1);
  const Area track{a.x, a.y + (a.h - h) / 2, a.w, h};
  box(gc, track, h / 2, o.checked ? s.accent : s.track, 0, 0);
  // The knob stays 3 pixels inside the track's edge. For a height of 25 its radius is 9.5 and its
  // centre lies 12 from the left when off, and at right() - 13 when on, the same distance from the
  // last pixel.
  const double r = h / 2.0 - 3;
  const double cy = track.y + (h - 1) / 2.0;
  const double cx = o.checked ? track.right() - 1 - h / 2.0 + 0.5 : track.x + h / 2.0 - 0.5;
  disc(gc, cx, cy, r, s.fg);
}

// No padding is added, because draw_checkbox starts the box at the area's edge and not at a
// content box.
void natural_checkbox(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  const uFONT* f = font_of(o);
  const int32_t tw = text_width(o.text.c_str(), f);
  *w = kCheckBox + (tw > 0 ? kCheckGap + tw : 0);
  *h = std::max(kCheckBox, line_height(f));
}

void draw_checkbox(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  const Area& a = o.area;
  const Area b{a.x, a.y + (a.h - kCheckBox) / 2, kCheckBox, kCheckBox};
  if (o.checked) {
    box(gc, b, s.radius, s.accent, 0, 0);
    // The mark: two strokes of a tick.
    const double x = b.x, y = b.y;
    // The strokes share the point (8.5, 13.5), so they join into one tick. The offsets fit a box
    // of 20 and must be changed along with kCheckBox.
    line(gc, x + 5, y + 10, x + 8.5, y + 13.5, 2.2, 0xFFFF);
    line(gc, x + 8.5, y + 13.5, x + 15, y + 6, 2.2, 0xFFFF);
  } else {
    // An unchecked box is filled with the default state's background whatever state the object is
    // in, unless it is pressed; the border and text colours still follow the current state.
    box(gc, b, s.radius, o.pressed ? s.track : lcd_ui_obj_style(&o, LCD_UI_STATE_DEFAULT).bg, s.border_width,
        o.pressed ? s.accent : s.border);
  }
  text(gc, {b.right() + kCheckGap, a.y, a.right() - b.right() - kCheckGap, a.h}, o.text.c_str(), font_of(o), s.fg,
       TEXT_ALIGN_LEFT, false);
}

}  // namespace

// The entries are positional: first the draw function, then the natural size, null for the screen
// and containers, which have no content of their own to measure. A new member in Kind must keep
// this order or all six tables shift.
const Kind kScreenKind = {draw_background, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Kind kContainerKind = {draw_background, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Kind kLabelKind = {draw_label, natural_label, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Kind kButtonKind = {draw_button, natural_button, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Kind kSwitchKind = {draw_switch, natural_switch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Kind kCheckboxKind = {draw_checkbox, natural_checkbox, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

lcd_ui_obj_t* lcd_ui_label_create(lcd_ui_obj_t* parent, const char* text) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_LABEL);
  // A std::string must not be assigned a null pointer, so NULL becomes an empty text.
  if (o) o->text = text ? text : "";
  return o;
}

void lcd_ui_label_set_align(lcd_ui_obj_t* obj, uint32_t align) {
  // The range is checked before narrowing to 8 bits; otherwise a large value could wrap round to a
  // valid alignment. Alignment does not affect the natural size, so a redraw is enough and no
  // layout is requested.
  obj->align = static_cast<uint8_t>(align <= TEXT_ALIGN_RIGHT ? align : TEXT_ALIGN_LEFT);
  lcd_ui_obj_invalidate(obj);
}
uint32_t lcd_ui_label_align(const lcd_ui_obj_t* obj) { return obj->align; }

void lcd_ui_label_set_wrap(lcd_ui_obj_t* obj, bool wrap) {
  obj->wrap = wrap;
  request_layout(obj->ui);  // the content height follows the lines
  lcd_ui_obj_invalidate(obj);
}
bool lcd_ui_label_wrap(const lcd_ui_obj_t* obj) { return obj->wrap; }

lcd_ui_obj_t* lcd_ui_button_create(lcd_ui_obj_t* parent, const char* text) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_BUTTON);
  if (!o) return nullptr;
  o->text = text ? text : "";
  o->clickable = true;
  return o;
}

bool lcd_ui_button_set_icon(lcd_ui_obj_t* obj, const char* path) {
  // `extra` holds data that depends on the kind, so it must not be replaced on another widget.
  if (obj->kind_id != LCD_UI_KIND_BUTTON) return false;
  if (!path) {
    obj->extra.reset();
  } else {
    auto icon = std::make_unique<Icon>();
    // Read into a new Icon first: when the file fails, the button still has its old picture and
    // nothing is redrawn.
    if (!read_picture(path, icon->picture)) return false;
    obj->extra = std::move(icon);
  }
  // The icon is part of natural_button's result, so a button sized by its content may change size
  // and move its neighbours.
  request_layout(obj->ui);
  lcd_ui_obj_invalidate(obj);
  return true;
}

void lcd_ui_button_set_checkable(lcd_ui_obj_t* obj, bool checkable) {
  // Only the flag changes; a button that is checked at this moment stays checked.
  if (obj->kind_id == LCD_UI_KIND_BUTTON) obj->checkable = checkable;
}
bool lcd_ui_button_checkable(const lcd_ui_obj_t* obj) { return obj->kind_id == LCD_UI_KIND_BUTTON && obj->checkable; }

lcd_ui_obj_t* lcd_ui_switch_create(lcd_ui_obj_t* parent) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_SWITCH);
  if (!o) return nullptr;
  // Nothing in this widget's table handles the toggle; these two flags are all that is set up for
  // it here.
  o->clickable = o->checkable = true;
  o->max = 1;
  return o;
}

lcd_ui_obj_t* lcd_ui_checkbox_create(lcd_ui_obj_t* parent, const char* text) {
  lcd_ui_obj* o = new_obj(parent, LCD_UI_KIND_CHECKBOX);
  if (!o) return nullptr;
  o->text = text ? text : "";
  o->clickable = o->checkable = true;
  // The upper end of the value range, matching a checked state of 0 or 1.
  o->max = 1;
  return o;
}

}  // extern "C"
