// A thermostat: the set point on an arc the finger turns, in half degrees, with - and + buttons,
// and whether the heating runs against the room's 20.0 °C.
#include <cstdio>

#include "lcd_ui.h"
#include "ui_loop.h"

namespace {

// Whole steps of half a degree keep the arithmetic in integers: the arc runs from 20 (10.0 °C) to
// 60 (30.0 °C), and the room is 40.
constexpr int32_t kMin = 2 * 10, kMax = 2 * 30, kRoom = 2 * 20;  // half degrees

struct Thermostat {
  lcd_ui_obj_t *arc, *state;
};
Thermostat t;

void show(int32_t half_degrees) {
  char text[32];
  // The remainder is 0 or 1, so the decimal is 0 or 5: 43 gives 43 / 2 = 21 and 1 * 5 = 5,
  // "21.5°C". This holds for values of 0 and above; a negative odd value would print a minus sign
  // after the point.
  std::snprintf(text, sizeof text, "%d.%d°C", half_degrees / 2, half_degrees % 2 * 5);
  lcd_ui_obj_set_text(t.arc, text);
  // Strictly above the room: 40 reads "Idle", 41 (20.5 °C) reads "Heating".
  lcd_ui_obj_set_text(t.state, half_degrees > kRoom ? "Heating" : "Idle");
}

void on_arc(const lcd_ui_event_t* e, void*) { show(e->value); }

// At either end of the range v lies one step outside it, so the text is made from the value read
// back from the arc, not from v.
void on_step(const lcd_ui_event_t*, void* step) {
  const int32_t v = lcd_ui_obj_value(t.arc) + static_cast<int32_t>(reinterpret_cast<intptr_t>(step));
  lcd_ui_obj_set_value(t.arc, v, 150);
  show(lcd_ui_obj_value(t.arc));
}

void build(lcd_ui_t* ui) {
  examples::titled_column(ui, "Living room", LCD_UI_ALIGN_CENTER, LCD_UI_ALIGN_CENTER, 10, 12);
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  t.arc = lcd_ui_arc_create(screen, kMin, kMax);
  lcd_ui_obj_set_size(t.arc, 150, 150);
  lcd_ui_obj_set_clickable(t.arc, true);
  lcd_ui_obj_set_value(t.arc, 2 * 21, 0);
  lcd_ui_obj_add_event(t.arc, LCD_UI_EVENT_VALUE_CHANGED, on_arc, nullptr);
  t.state = lcd_ui_label_create(screen, "");
  lcd_ui_obj_t* row = lcd_ui_container_create(screen);
  lcd_ui_obj_set_size(row, LCD_UI_SIZE_FILL, LCD_UI_SIZE_CONTENT);
  lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
  lcd_ui_obj_set_gap(row, 10);
  const struct {
    const char* text;
    // Half degrees per tap, so two taps make one degree. The step is copied into the user pointer
    // below, which is why this local array may end with build.
    intptr_t step;
  } buttons[] = {{"−", -1}, {"+", 1}};
  for (const auto& b : buttons) {
    lcd_ui_obj_t* button = lcd_ui_button_create(row, b.text);
    lcd_ui_obj_set_size(button, LCD_UI_SIZE_FILL, 48);
    lcd_ui_obj_set_font(button, lcd_ui_theme(ui)->font_large);
    lcd_ui_obj_add_event(button, LCD_UI_EVENT_CLICKED, on_step, reinterpret_cast<void*>(b.step));
  }
  // Run last because it writes to both the arc and the state label; the starting 42 shows as
  // "21.0°C" and "Heating".
  show(lcd_ui_obj_value(t.arc));
}

}  // namespace

constexpr const char* kHelp =
    "A thermostat: the set point on an arc the finger turns, in half degrees, with - and + buttons,\n"
    "and whether the heating runs against the room's 20.0 degrees.\n";

int main(int argc, char** argv) {
  examples::run_ui(argc, argv, "ui-thermostat", kHelp, lcd_ui_theme_dark(), 0, build);
}
