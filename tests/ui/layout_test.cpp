// Flex rows and columns and absolute placement: the areas children get.
#include <string>
#include <vector>

#include "ui_harness.h"

namespace ui_test {
namespace {

// Builds small widget trees through the UI's C interface and compares the screen areas the objects
// end up with. Areas are read straight after the setters, without a refresh in between, so these
// tests also rely on a read reflecting the latest change. Besides flex and absolute placement they
// cover hidden children, content sizes, wrapped text, widget calls on the wrong kind of object,
// and rotation. The harness's start has to run before a test touches the ui object.
struct Box {
  int16_t x, y, w, h;
  bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Box's namespace. Without
// it a failed comparison would print raw bytes.
void PrintTo(const Box& b, std::ostream* os) { *os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")"; }

Box area_of(lcd_ui_obj_t* o) {
  Box b{};
  lcd_ui_obj_get_area(o, &b.x, &b.y, &b.w, &b.h);
  return b;
}

class LayoutTest : public UiHarness {};

TEST_F(LayoutTest, FlexPlacesChildrenByGrowGapPaddingAndAlignment) {
  struct Child {
    int16_t w, h;
    uint8_t grow;
  };
  // In the centred case the children and gap take 30 + 10 + 40 = 80 of 150, so 35 is left on
  // either side and x starts at 10 + 35 = 45. In the 1:2 case the fixed child leaves 120, shared
  // as 40 and 80. In the fill case the height left is 100 less 10 of padding, 20 for the first
  // child and 10 of gap: 60.
  struct Case {
    const char* name;
    lcd_ui_layout_t layout;
    lcd_ui_align_t main, cross;
    int16_t gap, padding;
    std::vector<Child> children;
    // Areas in screen coordinates, in the order of the children, so they include the container's
    // own (10, 20).
    std::vector<Box> want;
  };
  // The container: at (10, 20), 150 x 100.
  const std::vector<Case> cases = {
      {"row from the start", LCD_UI_LAYOUT_ROW, LCD_UI_ALIGN_START, LCD_UI_ALIGN_START, 5, 0,
       {{30, 10, 0}, {40, 20, 0}}, {{10, 20, 30, 10}, {45, 20, 40, 20}}},
      {"row centred both ways", LCD_UI_LAYOUT_ROW, LCD_UI_ALIGN_CENTER, LCD_UI_ALIGN_CENTER, 10, 0,
       {{30, 10, 0}, {40, 20, 0}}, {{45, 65, 30, 10}, {85, 60, 40, 20}}},
      {"row at the end, padded", LCD_UI_LAYOUT_ROW, LCD_UI_ALIGN_END, LCD_UI_ALIGN_END, 0, 4,
       {{30, 10, 0}}, {{126, 106, 30, 10}}},
      {"space between", LCD_UI_LAYOUT_ROW, LCD_UI_ALIGN_SPACE_BETWEEN, LCD_UI_ALIGN_START, 0, 0,
       {{30, 10, 0}, {30, 10, 0}, {30, 10, 0}}, {{10, 20, 30, 10}, {70, 20, 30, 10}, {130, 20, 30, 10}}},
      {"grow shares the free room 1:2", LCD_UI_LAYOUT_ROW, LCD_UI_ALIGN_START, LCD_UI_ALIGN_START, 0, 0,
       {{0, 10, 1}, {0, 10, 2}, {30, 10, 0}}, {{10, 20, 40, 10}, {50, 20, 80, 10}, {130, 20, 30, 10}}},
      {"fill is a share, and stretches across", LCD_UI_LAYOUT_COLUMN, LCD_UI_ALIGN_START, LCD_UI_ALIGN_START, 10, 5,
       {{LCD_UI_SIZE_FILL, 20, 0}, {50, LCD_UI_SIZE_FILL, 0}}, {{15, 25, 140, 20}, {15, 55, 50, 60}}},
      {"column stretched", LCD_UI_LAYOUT_COLUMN, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH, 0, 0,
       {{LCD_UI_SIZE_CONTENT, 30, 0}}, {{10, 20, 150, 30}}},
      {"absolute", LCD_UI_LAYOUT_NONE, LCD_UI_ALIGN_START, LCD_UI_ALIGN_START, 0, 3,
       {{30, 10, 0}, {LCD_UI_SIZE_FILL, LCD_UI_SIZE_FILL, 0}}, {{13, 23, 30, 10}, {13, 23, 144, 94}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh UI, paired with the TearDown at the end of the loop body. GoogleTest
    // calls TearDown once more after the test, so it has to tolerate running with nothing started.
    start(0, nullptr, false);
    lcd_ui_obj_t* box = lcd_ui_container_create(lcd_ui_screen(ui));
    lcd_ui_obj_set_pos(box, 10, 20);
    lcd_ui_obj_set_size(box, 150, 100);
    lcd_ui_obj_set_layout(box, c.layout);
    lcd_ui_obj_set_flex_align(box, c.main, c.cross);
    lcd_ui_obj_set_gap(box, c.gap);
    lcd_ui_obj_set_padding(box, c.padding);
    std::vector<lcd_ui_obj_t*> made;
    for (const Child& ch : c.children) {
      lcd_ui_obj_t* o = lcd_ui_container_create(box);
      lcd_ui_obj_set_size(o, ch.w, ch.h);
      lcd_ui_obj_set_grow(o, ch.grow);
      made.push_back(o);
    }
    std::vector<Box> got;
    // Read after all children exist, because a later sibling changes the room that growing and
    // aligned ones get.
    for (lcd_ui_obj_t* o : made) got.push_back(area_of(o));
    EXPECT_EQ(got, c.want);
    TearDown();
  }
}

TEST_F(LayoutTest, HiddenChildrenTakeNoRoomAndContentSizeFollowsText) {
  start(0, nullptr, false);
  lcd_ui_obj_t* row = lcd_ui_container_create(lcd_ui_screen(ui));
  lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
  lcd_ui_obj_t* a = lcd_ui_label_create(row, "a");
  lcd_ui_obj_t* b = lcd_ui_label_create(row, "wider text");
  const Box narrow = area_of(a);
  // With no gap set, the second label begins exactly where the first ends.
  EXPECT_EQ(area_of(b).x, narrow.w);
  lcd_ui_obj_set_hidden(a, true);
  EXPECT_EQ(area_of(b).x, 0);
  // The row's own content size is its children's.
  EXPECT_EQ(area_of(row).w, area_of(b).w);
  lcd_ui_obj_set_text(b, "w");
  // The width must be measured again for the new text. The bound is loose because a w may be wider
  // than an a.
  EXPECT_LT(area_of(b).w, narrow.w * 3);
}

TEST_F(LayoutTest, AWrappedLabelIsAsTallAsItsLinesInTheWidthItGets) {
  start(0, nullptr, false);
  lcd_ui_obj_t* column = lcd_ui_container_create(lcd_ui_screen(ui));
  lcd_ui_obj_set_size(column, 100, LCD_UI_SIZE_CONTENT);
  lcd_ui_obj_set_layout(column, LCD_UI_LAYOUT_COLUMN);
  // Stretching across the column is what hands the label its width of 100, and the wrapping
  // depends on that width.
  lcd_ui_obj_set_flex_align(column, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH);
  lcd_ui_obj_t* text = lcd_ui_label_create(column, "one two three four five six");
  // Measured before wrapping is switched on, as the unit for the checks below.
  const int16_t one_line = area_of(text).h;
  lcd_ui_label_set_wrap(text, true);
  const Box wrapped = area_of(text);
  EXPECT_EQ(wrapped.w, 100);
  EXPECT_GE(wrapped.h, 2 * one_line);
  // An exact multiple means that the height consists of whole lines with nothing added.
  EXPECT_EQ(wrapped.h % one_line, 0);
  // The column's content height has to follow the label's new height.
  EXPECT_EQ(area_of(column).h, wrapped.h);
}

TEST_F(LayoutTest, WidgetCallsOnAnotherKindDoNothing) {
  start(0, nullptr, false);
  lcd_ui_obj_t* label = lcd_ui_label_create(lcd_ui_screen(ui), "plain");
  // Calls for lists, tabs, buttons and images are made on a label. Setters must leave it
  // unchanged, and getters answer 0, false or null.
  lcd_ui_list_set_count(label, 5);
  lcd_ui_list_scroll_to(label, 40);
  EXPECT_EQ(lcd_ui_list_offset(label), 0);
  lcd_ui_tabs_set_page(label, 1, true);
  EXPECT_EQ(lcd_ui_tabs_page(label), 0);
  EXPECT_EQ(lcd_ui_tabs_add(label, "page"), nullptr);
  EXPECT_FALSE(lcd_ui_button_set_icon(label, nullptr));
  EXPECT_FALSE(lcd_ui_image_set_file(label, nullptr));
  lcd_ui_button_set_checkable(label, true);
  EXPECT_FALSE(lcd_ui_button_checkable(label));
  EXPECT_GE(lcd_ui_obj_padding(label), 0);  // the kind's own until one is set
  EXPECT_EQ(lcd_ui_obj_child_count(label), 0u);
  // The UI still works after those calls: the first refresh reports the full screen's pixel count.
  EXPECT_EQ(lcd_ui_refresh(ui, 0), uint32_t{JD9853_WIDTH} * JD9853_HEIGHT);
}

TEST_F(LayoutTest, TheScreenFollowsTheRotation) {
  start(0, nullptr, false);
  lcd_ui_obj_t* bar = lcd_ui_container_create(lcd_ui_screen(ui));
  lcd_ui_obj_set_size(bar, LCD_UI_SIZE_FILL, 30);
  EXPECT_EQ(area_of(lcd_ui_screen(ui)), (Box{0, 0, 172, 320}));
  EXPECT_EQ(area_of(bar), (Box{0, 0, 172, 30}));
  EXPECT_TRUE(lcd_ui_set_rotation(ui, 90));
  EXPECT_EQ(area_of(lcd_ui_screen(ui)), (Box{0, 0, 320, 172}));
  // The fill width is worked out again from the turned screen, 172 to 320, while the fixed height
  // stays 30.
  EXPECT_EQ(area_of(bar), (Box{0, 0, 320, 30}));
  // An angle that is not a quarter turn is refused, and the rotation set before stays in force.
  EXPECT_FALSE(lcd_ui_set_rotation(ui, 45));
  EXPECT_EQ(Paint.Rotate, 90);
}

}  // namespace
}  // namespace ui_test
