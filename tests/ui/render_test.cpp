// What a refresh redraws and sends: only the invalid areas, clipped; and the same screen in both
// themes and both orientations.
#include <string>
#include <vector>

#include "GUI_DrawText.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

class RenderTest : public UiHarness {
 protected:
  // A settings screen in a flex column: a title, a row with a label and a switch, a slider, a
  // checkbox and, at the bottom, a button; it fits both orientations.
  void build_settings() {
    lcd_ui_obj_t* screen = lcd_ui_screen(ui);
    lcd_ui_obj_set_layout(screen, LCD_UI_LAYOUT_COLUMN);
    lcd_ui_obj_set_padding(screen, 8);
    lcd_ui_obj_set_gap(screen, 4);
    lcd_ui_obj_set_flex_align(screen, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH);
    title = lcd_ui_label_create(screen, "Settings");
    lcd_ui_obj_set_font(title, lcd_ui_theme(ui)->font_large);
    lcd_ui_obj_t* row = lcd_ui_container_create(screen);
    lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
    lcd_ui_obj_set_flex_align(row, LCD_UI_ALIGN_SPACE_BETWEEN, LCD_UI_ALIGN_CENTER);
    lcd_ui_label_create(row, "Wi-Fi");
    sw = lcd_ui_switch_create(row);
    lcd_ui_obj_set_checked(sw, true);
    slider = lcd_ui_slider_create(screen, 0, 100);
    lcd_ui_obj_set_value(slider, 40, 0);
    lcd_ui_obj_t* box = lcd_ui_checkbox_create(screen, "Notifications");
    lcd_ui_obj_set_checked(box, true);
    lcd_ui_obj_t* spacer = lcd_ui_container_create(screen);
    lcd_ui_obj_set_grow(spacer, 1);
    lcd_ui_button_create(screen, "Save");
  }
  lcd_ui_obj_t *title = nullptr, *sw = nullptr, *slider = nullptr;
};

TEST_F(RenderTest, OneWidgetChangedRedrawsAndSendsOnlyItsArea) {
  start();
  build_settings();
  run(20);
  take_wire_bytes();
  const std::vector<uint16_t> before = canvas;
  int16_t x = 0, y = 0, w = 0, h = 0;
  lcd_ui_obj_get_area(sw, &x, &y, &w, &h);
  lcd_ui_obj_set_checked(sw, false);
  EXPECT_EQ(lcd_ui_refresh(ui, now()), uint32_t(w) * h);
  // Nothing outside the switch changed on the canvas.
  for (int py = 0; py < JD9853_HEIGHT; ++py) {
    for (int px = 0; px < JD9853_WIDTH; ++px) {
      if (px >= x && px < x + w && py >= y && py < y + h) continue;
      ASSERT_EQ(canvas[size_t(py) * JD9853_WIDTH + px], before[size_t(py) * JD9853_WIDTH + px]) << px << ", " << py;
    }
  }
  jd9853_present(canvas.data());
  jd9853_present_wait();
  const size_t sent = take_wire_bytes();
  EXPECT_GT(sent, 0u);
  EXPECT_LE(sent, size_t(w) * h * 2);
  // Nothing changed: nothing drawn, nothing sent.
  run(50);
  EXPECT_EQ(lcd_ui_refresh(ui, now()), 0u);
  EXPECT_EQ(take_wire_bytes(), 0u);
}

TEST_F(RenderTest, DraggingASliderSendsASmallPartOfAFrameEachStep) {
  start();
  build_settings();
  run(20);
  int16_t x = 0, y = 0, w = 0, h = 0;
  lcd_ui_obj_get_area(slider, &x, &y, &w, &h);
  down(x + w * 2 / 5, y + h / 2);
  run(30);
  take_wire_bytes();
  constexpr size_t kFrameBytes = size_t{JD9853_WIDTH} * JD9853_HEIGHT * 2;
  for (int step = 1; step <= 10; ++step) {
    move(x + w * 2 / 5 + 4 * step, y + h / 2, 10);
    run(10);
    EXPECT_LE(take_wire_bytes(), kFrameBytes / 20) << "step " << step;
  }
  up();
  run(20);
}

TEST_F(RenderTest, SettingsInBothThemesAndBothOrientations) {
  struct Case {
    const char* golden;
    uint16_t rotate;
    const lcd_ui_theme_t* theme;
  };
  for (const Case& c : {Case{"settings_light", 0, lcd_ui_theme_light()}, Case{"settings_dark", 0, lcd_ui_theme_dark()},
                        Case{"settings_landscape", 90, lcd_ui_theme_light()}}) {
    SCOPED_TRACE(c.golden);
    start(c.rotate, c.theme);
    build_settings();
    run(20);
    expect_panel(c.golden);
    // Touch lands where the switch is drawn, whatever the orientation.
    int16_t x = 0, y = 0, w = 0, h = 0;
    lcd_ui_obj_get_area(sw, &x, &y, &w, &h);
    tap(x + w / 2, y + h / 2);
    EXPECT_FALSE(lcd_ui_obj_checked(sw));
    TearDown();
  }
}

TEST_F(RenderTest, ThemeAndRotationChangesRedrawTheWholeScreen) {
  start();
  build_settings();
  run(20);
  lcd_ui_set_theme(ui, lcd_ui_theme_dark());
  EXPECT_EQ(lcd_ui_refresh(ui, now()), uint32_t{JD9853_WIDTH} * JD9853_HEIGHT);
  ASSERT_TRUE(lcd_ui_set_rotation(ui, 90));
  EXPECT_EQ(lcd_ui_refresh(ui, now()), uint32_t{JD9853_WIDTH} * JD9853_HEIGHT);
  jd9853_present(canvas.data());
  // The same as a UI built in landscape and dark from the start.
  const std::vector<uint16_t> turned = canvas;
  TearDown();
  start(90, lcd_ui_theme_dark(), false);
  build_settings();
  lcd_ui_refresh(ui, 0);
  EXPECT_EQ(canvas, turned);
}

// Every refresh draws through views of the canvas cut to the invalid areas: turned half a turn, the
// same screen must read back the same at every logical pixel, after a whole refresh and after
// partial ones.
TEST_F(RenderTest, HalfATurnGivesTheSameLogicalPicture) {
  auto logical = [&](uint16_t rotate) {
    start(rotate, nullptr, false);
    build_settings();
    lcd_ui_refresh(ui, 0);
    lcd_ui_obj_set_checked(sw, false);
    lcd_ui_obj_set_value(slider, 90, 0);
    lcd_ui_refresh(ui, 0);
    std::vector<uint16_t> out;
    for (uint16_t y = 0; y < Paint.Height; ++y) {
      for (uint16_t x = 0; x < Paint.Width; ++x) out.push_back(Paint_GetPixel(x, y));
    }
    TearDown();
    return out;
  };
  EXPECT_EQ(logical(0), logical(180));
  EXPECT_EQ(logical(90), logical(270));
}

TEST_F(RenderTest, ChildrenAreClippedToTheirParent) {
  start(0, nullptr, false);
  lcd_ui_obj_t* box = lcd_ui_container_create(lcd_ui_screen(ui));
  lcd_ui_obj_set_pos(box, 20, 20);
  lcd_ui_obj_set_size(box, 40, 40);
  lcd_ui_obj_t* big = lcd_ui_button_create(box, "");
  lcd_ui_obj_set_pos(big, -30, -30);
  lcd_ui_obj_set_size(big, 200, 200);
  lcd_ui_style_t s = lcd_ui_obj_style(big, LCD_UI_STATE_DEFAULT);
  s.bg = 0xF800;
  s.radius = 0;
  s.border_width = 0;
  lcd_ui_obj_set_style(big, LCD_UI_STATE_DEFAULT, &s);
  lcd_ui_refresh(ui, 0);
  const uint16_t bg = lcd_ui_theme(ui)->background;
  EXPECT_EQ(Paint_GetPixel(20, 20), 0xF800);
  EXPECT_EQ(Paint_GetPixel(59, 59), 0xF800);
  EXPECT_EQ(Paint_GetPixel(19, 30), bg);
  EXPECT_EQ(Paint_GetPixel(60, 30), bg);
  EXPECT_EQ(Paint_GetPixel(30, 60), bg);
}

}  // namespace
}  // namespace ui_test
