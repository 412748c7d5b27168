// The numeric keypad: a display of the number typed over a grid of twelve buttons.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "GUI_DrawText.h"
#include "ui_draw.h"
#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// Builds a numeric keypad from ordinary widgets: a column holding a label and four rows of three
// buttons. Each button carries its index in kKeys as user data and reports clicks to on_key, which
// edits the pad's text and emits events from the pad itself. The text is the master copy: value is
// parsed from it, and arrange_keypad copies it to the label at layout.
constexpr const char* kKeys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "OK"};
// Positions in kKeys, not digits: the first and last keys of the bottom row.
constexpr int32_t kDelete = 9, kOk = 11;

struct KeypadState : Extra {
  int32_t max_digits = 8;
  lcd_ui_obj* display = nullptr;
};

KeypadState& state(const lcd_ui_obj& o) { return *static_cast<KeypadState*>(o.extra.get()); }

int32_t number_of(const std::string& text) {
  // Empty text gives 0, and too large a number is held at the limit: "99999999999" becomes
  // 2147483647.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

void on_key(const lcd_ui_event_t* e, void* user) {
  auto* pad = static_cast<lcd_ui_obj*>(user);
  const int32_t key = static_cast<int32_t>(reinterpret_cast<intptr_t>(lcd_ui_obj_user_data(e->target)));
  if (key == kOk) {
    // OK leaves text and value alone; the owner sees a CLICKED from the pad with index 11.
    emit(*pad, LCD_UI_EVENT_CLICKED, pad->value, key, e->time_ms);
    return;
  }
  std::string text = pad->text;
  if (key == kDelete) {
    // Nothing to delete, or no room for another digit below: no change and no event.
    if (text.empty()) return;
    text.pop_back();
  } else {
    if (static_cast<int32_t>(text.size()) >= state(*pad).max_digits) return;
    text += kKeys[key];
  }
  lcd_ui_obj_set_text(pad, text.c_str());
  // The text keeps leading zeros, the value does not: "007" gives 7.
  pad->value = number_of(text);
  emit(*pad, LCD_UI_EVENT_VALUE_CHANGED, pad->value, key, e->time_ms);
}

// The display follows the keypad's text, however it was set.
void arrange_keypad(lcd_ui_obj& o) {
  KeypadState& s = state(o);
  o.value = number_of(o.text);
  // Compared first, so the label is repainted only when its text differs.
  if (s.display && s.display->text != o.text) {
    s.display->text = o.text;
    lcd_ui_obj_invalidate(s.display);
  }
}

void draw_keypad(lcd_ui_obj& o, const Gc& gc) { background(gc, o.area, current_style(o)); }

}  // namespace

const Kind kKeypadKind = {draw_keypad, nullptr, nullptr, nullptr, nullptr, nullptr, arrange_keypad, nullptr};

}  // namespace lcd_ui_impl

using namespace lcd_ui_impl;

extern "C" {

lcd_ui_obj_t* lcd_ui_keypad_create(lcd_ui_obj_t* parent, int32_t max_digits) {
  lcd_ui_obj* pad = new_obj(parent, LCD_UI_KIND_KEYPAD);
  if (!pad) return nullptr;
  auto s = std::make_unique<KeypadState>();
  s->max_digits = std::clamp(max_digits, 1, 32);
  pad->w = pad->h = LCD_UI_SIZE_FILL;
  pad->layout = LCD_UI_LAYOUT_COLUMN;
  pad->gap = 6;
  pad->cross_align = LCD_UI_ALIGN_STRETCH;
  lcd_ui_obj* display = lcd_ui_label_create(pad, "");
  s->display = display;
  // Attached even when the label could not be made, because state() dereferences it unchecked. The
  // label pointer is only borrowed; the label is a child of the pad.
  pad->extra = std::move(s);
  if (!display) return pad;
  lcd_ui_label_set_align(display, TEXT_ALIGN_RIGHT);
  lcd_ui_obj_set_font(display, pad->ui->theme.font_large);
  lcd_ui_obj_set_padding(display, 6);
  for (int row = 0; row < 4; ++row) {
    lcd_ui_obj* r = lcd_ui_container_create(pad);
    if (!r) break;
    lcd_ui_obj_set_layout(r, LCD_UI_LAYOUT_ROW);
    lcd_ui_obj_set_gap(r, 6);
    lcd_ui_obj_set_grow(r, 1);
    lcd_ui_obj_set_flex_align(r, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH);
    for (int col = 0; col < 3; ++col) {
      // Row 2, column 1 gives 7, the key "8".
      const int key = row * 3 + col;
      lcd_ui_obj* b = lcd_ui_button_create(r, kKeys[key]);
      if (!b) break;
      lcd_ui_obj_set_grow(b, 1);
      lcd_ui_obj_set_size(b, LCD_UI_SIZE_FILL, LCD_UI_SIZE_CONTENT);
      lcd_ui_obj_set_user_data(b, reinterpret_cast<void*>(static_cast<intptr_t>(key)));
      lcd_ui_obj_add_event(b, LCD_UI_EVENT_CLICKED, on_key, pad);
    }
  }
  return pad;
}

}  // extern "C"
