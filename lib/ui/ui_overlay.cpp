// What shows over the screen: the layer itself, message boxes and toasts.
#include <algorithm>
#include <memory>

#include "GUI_DrawText.h"
#include "GUI_Smooth.h"
#include "ui_draw.h"
#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// Builds message boxes and toasts as children of the top layer, which is laid out and drawn after
// the screen. A message box is a dimmed object over the whole layer that holds a panel with title,
// body and button row; arrange_msgbox finds them by that order, so lcd_ui_msgbox_create must keep
// it. A tap on a button reaches on_button, which reports the index on the box and deletes it. A
// toast is kept in ui->toast, and lcd_ui_refresh removes it when its time is up.
constexpr uint8_t kDimAlpha = 110;
constexpr int32_t kMargin = 8, kToastBottom = 18, kGap = 8, kButtonPadding = 4;

void draw_dim(lcd_ui_obj& o, const Gc& gc) {
  Paint_FillRectAlpha(o.area.x - gc.ox, o.area.y - gc.oy, o.area.right() - gc.ox, o.area.bottom() - gc.oy, 0x0000, kDimAlpha);
}

void draw_panel(lcd_ui_obj& o, const Gc& gc) { background(gc, o.area, theme_style(o.ui->theme, LCD_UI_KIND_MSGBOX, LCD_UI_STATE_DEFAULT)); }

// The box in the middle: its width from the screen, its height from what it holds.
void arrange_msgbox(lcd_ui_obj& o) {
  if (o.children.empty()) return;
  lcd_ui_obj& panel = *o.children[0];
  // When a part could not be created, the panel may hold fewer than three.
  if (panel.children.size() < 3) return;
  lcd_ui_obj& title = *panel.children[0];
  lcd_ui_obj& body = *panel.children[1];
  lcd_ui_obj& buttons = *panel.children[2];
  // A 240-pixel screen gives 224, a 480-pixel one the limit of 300; with padding 10 the inner
  // width is 204 or 280.
  const int32_t w = std::min(o.area.w - 2 * kMargin, 300), pad = padding_of(o), inner = w - 2 * pad;
  const int32_t th = line_height(font_of(title));
  const int32_t bh = body.text.empty() ? 0 : wrapped_lines(body.text, font_of(body), inner) * line_height(font_of(body));
  int32_t nw = 0, buttons_h = 0;
  natural_size(buttons, &nw, &buttons_h);
  // These are relative to the panel's content box and take effect when the layout walk reaches the
  // panel.
  title.x = 0;
  title.y = 0;
  title.w = static_cast<int16_t>(inner);
  title.h = static_cast<int16_t>(th);
  body.x = 0;
  body.y = static_cast<int16_t>(th + kGap);
  body.w = static_cast<int16_t>(inner);
  body.h = static_cast<int16_t>(bh);
  buttons.x = 0;
  // An empty body drops its own gap as well: title 20 and body 40 put the buttons at 84, no body
  // at 36.
  buttons.y = static_cast<int16_t>(th + kGap + bh + (bh ? kGap : 0) + kGap);
  buttons.w = static_cast<int16_t>(inner);
  buttons.h = static_cast<int16_t>(buttons_h);
  const int32_t h = buttons.y + buttons_h + 2 * pad;
  panel.padding = static_cast<int16_t>(pad);
  // A box taller than the screen starts at the top, so the title stays in view.
  panel.area = {o.area.x + (o.area.w - w) / 2, o.area.y + std::max(0, (o.area.h - h) / 2), w, h};
}

// Toasts sit at the bottom, in the middle.
void arrange_top(lcd_ui_obj& o) {
  for (lcd_ui_obj* c : o.children) {
    // Message boxes keep the full-layer area their fill size gave them.
    if (c->kind_id != LCD_UI_KIND_TOAST) continue;
    int32_t w = 0, h = 0;
    natural_size(*c, &w, &h);
    w = std::min(w, o.area.w - 2 * kMargin);
    c->area = {o.area.x + (o.area.w - w) / 2, o.area.bottom() - kToastBottom - h, w, h};
  }
}

void natural_toast(const lcd_ui_obj& o, int32_t* w, int32_t* h) {
  *w = text_width(o.text.c_str(), font_of(o)) + 2 * padding_of(o) + 8;
  *h = line_height(font_of(o)) + 2 * padding_of(o);
}

void draw_toast(lcd_ui_obj& o, const Gc& gc) {
  const lcd_ui_style_t s = current_style(o);
  background(gc, o.area, s);
  text(gc, content_box(o), o.text.c_str(), font_of(o), s.fg, TEXT_ALIGN_CENTER, false);
}

bool swallow(lcd_ui_obj&, int32_t, int32_t, bool, uint32_t) { return false; }

void on_button(const lcd_ui_event_t* e, void* user) {
  auto* box = static_cast<lcd_ui_obj*>(user);
  const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(lcd_ui_obj_user_data(e->target)));
  // Before the delete, so the handler gets a box that is still there.
  emit(*box, LCD_UI_EVENT_CLICKED, index, index, e->time_ms);
  lcd_ui_obj_delete(box);
}

const Kind kPanelKind = {draw_panel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

const Kind kMsgboxKind = {draw_dim, nullptr, nullptr, nullptr, swallow, nullptr, arrange_msgbox, nullptr};
const Kind kToastKind = {draw_toast, natural_toast, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// No draw hook: the layer paints nothing itself, and draw_tree goes on to its children.
const Kind kTopKind = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, arrange_top, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

lcd_ui_obj_t* lcd_ui_msgbox_create(lcd_ui_t* ui, const char* title, const char* text, const char* const* buttons) {
  lcd_ui_obj* box = new_obj(ui->top, LCD_UI_KIND_MSGBOX);
  if (!box) return nullptr;
  box->w = box->h = LCD_UI_SIZE_FILL;
  box->clickable = true;
  lcd_ui_obj* panel = lcd_ui_container_create(box);
  if (!panel) return box;
  panel->kind = &kPanelKind;
  lcd_ui_obj* t = lcd_ui_label_create(panel, title);
  lcd_ui_obj* body = lcd_ui_label_create(panel, text);
  lcd_ui_obj* row = lcd_ui_container_create(panel);
  if (!t || !body || !row) return box;
  lcd_ui_obj_set_font(t, ui->theme.font_large);
  lcd_ui_label_set_wrap(body, true);
  lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
  lcd_ui_obj_set_gap(row, kGap);
  static constexpr const char* kOnlyOk[] = {"OK", nullptr};
  const char* const* labels = buttons && buttons[0] ? buttons : kOnlyOk;
  // Stops at the null entry or after three, so a shorter list must end with null.
  for (int i = 0; i < 3 && labels[i]; ++i) {
    lcd_ui_obj* b = lcd_ui_button_create(row, labels[i]);
    if (!b) break;
    lcd_ui_obj_set_size(b, LCD_UI_SIZE_FILL, LCD_UI_SIZE_CONTENT);
    lcd_ui_obj_set_padding(b, kButtonPadding);
    lcd_ui_obj_set_user_data(b, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    lcd_ui_obj_add_event(b, LCD_UI_EVENT_CLICKED, on_button, box);
  }
  return box;
}

lcd_ui_obj_t* lcd_ui_toast_show(lcd_ui_t* ui, const char* text, uint32_t duration_ms) {
  if (ui->toast) lcd_ui_obj_delete(ui->toast);
  lcd_ui_obj* toast = new_obj(ui->top, LCD_UI_KIND_TOAST);
  if (!toast) return nullptr;
  toast->text = text ? text : "";
  ui->toast = toast;
  ui->toast_ms = duration_ms;
  // The next refresh starts the clock, so the time counts from there and not from this call.
  ui->toast_clock = false;
  return toast;
}

}  // extern "C"
