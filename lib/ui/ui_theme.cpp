// The two themes and how a theme's palette becomes each kind's style in each state.
#include <algorithm>

#include "ufonts.h"
#include "ui_internal.h"

namespace lcd_ui_impl {
namespace {

// Holds the light and dark palettes and turns a palette, a kind and a state into a style. To draw
// an object, current_style reduces its flags to one state and asks lcd_ui_obj_style, which returns
// the object's own style for that state or falls back to theme_style. font_of goes the same way
// for the default state.
constexpr uint16_t rgb(uint32_t hex) {
  // Keeps the top 5, 6 and 5 bits of red, green and blue: 0x007AFF becomes 0x03DF.
  return static_cast<uint16_t>(((hex >> 8) & 0xF800) | ((hex >> 5) & 0x07E0) | ((hex >> 3) & 0x001F));
}

const lcd_ui_theme_t kLight = {
    rgb(0xF2F2F7), rgb(0xFFFFFF), rgb(0xD1D1D6), rgb(0x007AFF), rgb(0x0058B8), rgb(0xFFFFFF), rgb(0x1C1C1E),
    rgb(0x8E8E93), rgb(0xC7C7CC), rgb(0xE0E0E6), 8, &FontSans12, &FontSans16, &FontSans24};

const lcd_ui_theme_t kDark = {
    rgb(0x101012), rgb(0x2C2C2E), rgb(0x48484A), rgb(0x0A84FF), rgb(0x0060C0), rgb(0xFFFFFF), rgb(0xF2F2F7),
    rgb(0x8E8E93), rgb(0x3A3A3C), rgb(0x3A3A3C), 8, &FontSans12, &FontSans16, &FontSans24};

constexpr uint16_t kToastBg = rgb(0x303034);

}  // namespace

lcd_ui_style_t theme_style(const lcd_ui_theme_t& t, lcd_ui_kind_t kind, lcd_ui_state_t state) {
  lcd_ui_style_t s{};
  s.bg = t.surface;
  // The background stays transparent unless a case below raises this to 255. bg is filled in
  // regardless, since draw_arc paints its knob's middle with it.
  s.bg_opa = 0;
  s.fg = t.text;
  s.accent = t.primary;
  s.track = t.track;
  s.border = t.border;
  s.border_width = 0;
  s.radius = t.radius;
  s.font = t.font;
  // These flags come from one state value, so at most one is true and the order of the tests below
  // does not matter.
  const bool pressed = state == LCD_UI_STATE_PRESSED, checked = state == LCD_UI_STATE_CHECKED;
  const bool disabled = state == LCD_UI_STATE_DISABLED;
  if (disabled) {
    s.fg = t.text_muted;
    s.accent = t.text_muted;
  }
  if (pressed) s.accent = t.primary_pressed;
  switch (kind) {
    case LCD_UI_KIND_SCREEN:
      s.bg = t.background;
      s.bg_opa = 255;
      s.radius = 0;
      break;
    case LCD_UI_KIND_BUTTON:
      s.bg_opa = 255;
      s.border_width = 1;
      if (pressed) s.bg = t.surface_pressed;
      if (checked) {
        s.bg = t.primary;
        s.border = t.primary;
        s.fg = t.on_primary;
      }
      if (disabled) s.bg = t.track;
      break;
    case LCD_UI_KIND_SWITCH:
      s.fg = t.on_primary;  // the knob
      break;
    case LCD_UI_KIND_CHECKBOX:
      s.border_width = 2;
      s.radius = 4;
      break;
    case LCD_UI_KIND_SLIDER:
      s.fg = t.on_primary;  // the knob's middle
      break;
    case LCD_UI_KIND_ARC:
      s.font = t.font_large;
      break;
    case LCD_UI_KIND_LIST:
      s.bg_opa = 255;
      s.radius = 0;
      if (pressed) s.bg = t.surface_pressed;
      break;
    case LCD_UI_KIND_TABS:
      s.fg = t.text_muted;  // titles of the other pages
      s.bg_opa = 255;
      s.radius = 0;
      break;
    case LCD_UI_KIND_MSGBOX:
      s.bg_opa = 255;
      s.border_width = 1;
      break;
    case LCD_UI_KIND_TOAST:
      s.bg = kToastBg;
      s.bg_opa = 255;
      s.fg = rgb(0xFFFFFF);
      s.radius = 14;
      break;
    default:
      break;
  }
  return s;
}

lcd_ui_style_t current_style(const lcd_ui_obj& o) {
  lcd_ui_state_t state = LCD_UI_STATE_DEFAULT;
  // Disabled wins over pressed and pressed over checked, so a checked button is drawn as pressed
  // while held.
  if (o.disabled) {
    state = LCD_UI_STATE_DISABLED;
  } else if (o.pressed) {
    state = LCD_UI_STATE_PRESSED;
  } else if (o.checked) {
    state = LCD_UI_STATE_CHECKED;
  }
  return lcd_ui_obj_style(&o, state);
}

const uFONT* font_of(const lcd_ui_obj& o) {
  // The object's own font comes first, then the default state's, so pressing or disabling does not
  // change the font.
  if (o.font) return o.font;
  const lcd_ui_style_t s = lcd_ui_obj_style(&o, LCD_UI_STATE_DEFAULT);
  return s.font ? s.font : o.ui->theme.font;
}

int32_t line_height(const uFONT* font) {
  int32_t h = 0;
  int n = 0;
  // Takes the tallest font in the fallback chain. The count ends the walk even if the chain loops,
  // and a null font gives 0.
  for (const uFONT* f = font; f && n < UFONT_CHAIN_MAX; f = f->fallback, ++n) h = std::max<int32_t>(h, f->line_height);
  return h;
}

}  // namespace lcd_ui_impl

extern "C" {
const lcd_ui_theme_t* lcd_ui_theme_light(void) { return &lcd_ui_impl::kLight; }
const lcd_ui_theme_t* lcd_ui_theme_dark(void) { return &lcd_ui_impl::kDark; }
}
