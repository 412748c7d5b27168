// Each widget under a scripted finger on the simulated module: the events it tells, its state, and
// the panel.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GUI_DrawText.h"
#include "bmp_files.h"
#include "encoders.h"
#include "ui_harness.h"

namespace ui_test {
namespace {

using E = lcd_ui_event_kind_t;

// Drops target, value and index, so a test can compare the bare order of events with one expected
// list.
std::vector<E> kinds(const std::vector<Seen>& seen) {
  std::vector<E> out;
  for (const Seen& s : seen) out.push_back(s.kind);
  return out;
}

// Keeps the order in which the events were told. An empty result means that no event of that kind
// came, which is how the tests below check that a drag or a long press made no click.
std::vector<int32_t> values(const std::vector<Seen>& seen, E kind) {
  std::vector<int32_t> out;
  for (const Seen& s : seen) {
    if (s.kind == kind) out.push_back(s.value);
  }
  return out;
}

class WidgetTest : public UiHarness {};

// A button at (20, 40), 120 x 48.
lcd_ui_obj_t* place_button(lcd_ui_t* ui) {
  // The button covers x 20 to 139 and y 40 to 87, so the (80, 64) used by the tests is its centre.
  // The finger scripts depend on these numbers: change them together.
  lcd_ui_obj_t* b = lcd_ui_button_create(lcd_ui_screen(ui), "Start");
  lcd_ui_obj_set_pos(b, 20, 40);
  lcd_ui_obj_set_size(b, 120, 48);
  return b;
}

TEST_F(WidgetTest, ButtonTellsWhatTheFingerDid) {
  // `want` is the whole ordered list for the button, so one extra or missing event fails the case.
  // The scripts capture nothing, which lets them be plain function pointers; they get the test as
  // an argument instead.
  struct Case {
    const char* name;
    void (*script)(WidgetTest&);
    bool disabled;
    std::vector<E> want;
  };
  // Against the button's edges: the drag to y 140 ends well below its last row, 87; the wobble
  // moves 6 px across and 4 px down and stays inside; the tap at x 150 lands to the right of its
  // last column, 139.
  const std::vector<Case> cases = {
      {"tap", [](WidgetTest& t) { t.tap(80, 64); }, false,
       {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_RELEASED, LCD_UI_EVENT_CLICKED}},
      {"moved away: given up", [](WidgetTest& t) { t.drag(80, 64, 80, 140, 100); }, false,
       {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_RELEASED}},
      {"small wobble is still a tap", [](WidgetTest& t) { t.drag(80, 64, 86, 68, 60); }, false,
       {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_RELEASED, LCD_UI_EVENT_CLICKED}},
      {"long press: no click after it",
       [](WidgetTest& t) {
         // Held for 700 ms, against the 60 ms of tap(). The lift then still tells RELEASED, but no
         // CLICKED.
         t.down(80, 64);
         t.run(700);
         t.up();
         t.run(20);
       },
       false, {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_LONG_PRESSED, LCD_UI_EVENT_RELEASED}},
      {"a second finger cancels",
       [](WidgetTest& t) {
         // The 30 ms between the fingers let a poll see the first one alone, so PRESSED is told
         // before the second finger ends the press. up() lifts both fingers at once.
         t.down(80, 64);
         t.run(30);
         t.second_finger(100, 250);
         t.run(30);
         t.up();
         t.run(20);
       },
       false, {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_RELEASED}},
      {"two fingers from the start press nothing",
       [](WidgetTest& t) {
         // Neither helper steps the loop, so no poll runs between the two reports and the first
         // one already sees two fingers. A run() between them would turn this into the case above.
         t.down(80, 64);
         t.second_finger(100, 250);
         t.run(60);
         t.up();
         t.run(20);
       },
       false, {}},
      {"lost release ends the press by the timeout",
       [](WidgetTest& t) {
         // lose_finger() empties the finger list without a report, and step() repeats reports only
         // while that list has a finger. The 100 ms without reports must then be enough to end the
         // press, which still counts as a click.
         t.down(80, 64);
         t.run(40);
         t.lose_finger();
         t.run(100);
       },
       false, {LCD_UI_EVENT_PRESSED, LCD_UI_EVENT_RELEASED, LCD_UI_EVENT_CLICKED}},
      {"disabled", [](WidgetTest& t) { t.tap(80, 64); }, true, {}},
      {"beside it", [](WidgetTest& t) { t.tap(150, 64); }, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own board and UI, and ends with TearDown() so that the next start() finds
    // nothing left over. The fixture's own TearDown() after the last case then finds nothing to
    // do.
    start();
    lcd_ui_obj_t* b = place_button(ui);
    lcd_ui_obj_set_disabled(b, c.disabled);
    run(20);
    c.script(*this);
    EXPECT_EQ(kinds(take_events(b)), c.want);
    // A button not made checkable stays unchecked, even in the cases where it was clicked.
    EXPECT_FALSE(lcd_ui_obj_checked(b));
    TearDown();
  }
}

TEST_F(WidgetTest, ButtonShowsItsPressedState) {
  start();
  place_button(ui);
  run(20);
  expect_panel("button");
  down(80, 64);
  // The picture has to be taken while the finger is still down, so down() and up() are used here
  // in place of tap().
  run(30);
  expect_panel("button_pressed");
  up();
  run(20);
  // The same golden as before the press: the release must restore every pixel. When goldens are
  // being written, both calls write button.png and the later picture stays, so the two are
  // compared only in a normal run.
  expect_panel("button");
}

TEST_F(WidgetTest, SwitchCheckboxAndCheckableButtonToggleOnClick) {
  start();
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  lcd_ui_obj_t* sw = lcd_ui_switch_create(screen);
  lcd_ui_obj_set_pos(sw, 20, 20);
  lcd_ui_obj_t* box = lcd_ui_checkbox_create(screen, "Wi-Fi");
  lcd_ui_obj_set_pos(box, 20, 70);
  lcd_ui_obj_t* toggle = lcd_ui_button_create(screen, "Hold");
  lcd_ui_button_set_checkable(toggle, true);
  lcd_ui_obj_set_pos(toggle, 20, 120);
  run(20);
  // No sizes are set above, so these points rely on the widgets' natural sizes: each lies 10 to 20
  // px right of and 10 to 15 px below its widget's top left corner.
  tap(40, 32);
  tap(30, 80);
  tap(40, 135);
  EXPECT_TRUE(lcd_ui_obj_checked(sw));
  EXPECT_TRUE(lcd_ui_obj_checked(box));
  EXPECT_TRUE(lcd_ui_obj_checked(toggle));
  expect_panel("toggles_on");
  for (lcd_ui_obj_t* o : {sw, box, toggle}) {
    // Exactly one change to 1 for each widget. take_events() also removes the presses and clicks
    // of that widget, which the check for no events at the end of the test needs.
    EXPECT_EQ(values(take_events(o), LCD_UI_EVENT_VALUE_CHANGED), std::vector<int32_t>{1});
  }
  tap(40, 32);
  EXPECT_FALSE(lcd_ui_obj_checked(sw));
  EXPECT_EQ(lcd_ui_obj_value(sw), 0);
  EXPECT_EQ(values(take_events(sw), LCD_UI_EVENT_VALUE_CHANGED), std::vector<int32_t>{0});
  // Set by the program: no event.
  lcd_ui_obj_set_checked(box, false);
  run(20);
  EXPECT_TRUE(take_events().empty());
}

TEST_F(WidgetTest, ButtonIconSitsBesideItsTextAndCounts) {
  // No board and no polling here: the layout and the canvas are enough, and the refresh is called
  // directly.
  start(0, nullptr, false);
  std::vector<uint8_t> rgba(12 * 12 * 4, 0);
  // Sets red and alpha of each RGBA pixel to 255, which makes the icon opaque red, 0xF800 on the
  // 16-bit canvas.
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
  const std::string path = encoders::write_temp("ui_icon.png", encoders::png_rgba(12, 12, rgba));
  lcd_ui_obj_t* b = lcd_ui_button_create(lcd_ui_screen(ui), "Go");
  int16_t plain_w = 0, plain_h = 0;
  lcd_ui_obj_get_area(b, nullptr, nullptr, &plain_w, &plain_h);
  ASSERT_TRUE(lcd_ui_button_set_icon(b, path.c_str()));
  // The failed load comes before the size and pixel checks, so these also show that the first icon
  // is still in place.
  EXPECT_FALSE(lcd_ui_button_set_icon(b, "/nonexistent.png"));
  int16_t x = 0, y = 0, w = 0, h = 0;
  lcd_ui_obj_get_area(b, &x, &y, &w, &h);
  // More than the icon's 12 px, because there is also a gap between icon and text. The height
  // stays the same, as the text is what sets it.
  EXPECT_GT(w, plain_w + 12);
  EXPECT_EQ(h, plain_h);
  // The pixel read after this is the icon's middle: 8 px from the button's edge to its content,
  // then half of the 12 px icon.
  lcd_ui_refresh(ui, 0);
  // The icon starts at the content box's left edge (the button is as wide as icon and text).
  EXPECT_EQ(Paint_GetPixel(static_cast<uint16_t>(x + 8 + 6), static_cast<uint16_t>(y + h / 2)), 0xF800);
}

TEST_F(WidgetTest, SliderFollowsTheFingerBothWays) {
  start();
  lcd_ui_obj_t* h = lcd_ui_slider_create(lcd_ui_screen(ui), 0, 100);
  lcd_ui_obj_set_pos(h, 10, 20);
  // With x from 10 and a width of 152, the middle is 10 + 76 = 86; with y from 20 and a height of
  // 26, it is 33. A press at (86, 33) therefore reads 50 of 0 to 100.
  lcd_ui_obj_set_size(h, 152, 26);
  lcd_ui_obj_t* v = lcd_ui_slider_create(lcd_ui_screen(ui), -10, 10);
  lcd_ui_obj_set_pos(v, 70, 80);
  lcd_ui_obj_set_size(v, 30, 200);
  run(20);
  // Pressed at the middle, dragged past the right end and on off the slider: the knob stays at 100.
  down(86, 33);
  run(20);
  EXPECT_EQ(lcd_ui_obj_value(h), 50);
  // Ends right of the slider's last column, 161, and below its last row, 45. The slider must keep
  // the finger it was pressed with, wherever that goes.
  move(171, 80, 200);
  run(20);
  EXPECT_EQ(lcd_ui_obj_value(h), 100);
  up();
  run(20);
  const std::vector<int32_t> told = values(take_events(h), LCD_UI_EVENT_VALUE_CHANGED);
  // The value has to be told along the way and not just at the end of the drag. The first is the
  // 50 of the press itself, and none may go back.
  ASSERT_GE(told.size(), 5u);
  EXPECT_EQ(told.front(), 50);
  EXPECT_EQ(told.back(), 100);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // Vertical: the bottom is the minimum.
  drag(85, 270, 85, 90, 150);
  run(20);
  // The drag stops at y 90, 10 px short of the slider's top edge at 80, and must already give the
  // maximum.
  EXPECT_EQ(lcd_ui_obj_value(v), 10);
  expect_panel("sliders");
}

TEST_F(WidgetTest, ArcShowsAValueMovingByTheClockAndDragsWhenClickable) {
  start();
  lcd_ui_obj_t* gauge = lcd_ui_arc_create(lcd_ui_screen(ui), 0, 100);
  lcd_ui_obj_set_pos(gauge, 26, 20);
  lcd_ui_obj_set_size(gauge, 120, 120);
  run(20);
  lcd_ui_obj_set_value(gauge, 80, 400);
  // Only the drawing takes the 400 ms; a program that reads the value gets the new one straight
  // away.
  EXPECT_EQ(lcd_ui_obj_value(gauge), 80);  // the target at once
  run(200);
  // Half-way in time, the eased value is past half-way.
  const std::vector<uint16_t> midway = canvas;
  run(400);
  // The copy was taken 200 ms into the 400 ms transition, so it must differ from the finished
  // picture.
  EXPECT_NE(canvas, midway);
  expect_panel("arc_80");
  // Not clickable: a drag does nothing.
  drag(86, 30, 140, 80, 100);
  EXPECT_EQ(lcd_ui_obj_value(gauge), 80);
  lcd_ui_obj_set_clickable(gauge, true);
  // Straight up from the centre is the middle of the sweep; the lower left its start.
  tap(85, 25);
  // The arc's centre is (86, 80), so the tap at (85, 25) is almost straight above it.
  EXPECT_EQ(lcd_ui_obj_value(gauge), 50);
  tap(40, 125);
  // (40, 125) is 46 px left of the centre and 45 px below it, the lower left diagonal where the
  // sweep starts.
  EXPECT_EQ(lcd_ui_obj_value(gauge), 0);
  // The gap at the bottom: the nearer end, never a jump across.
  tap(90, 138);
  // x 90 is 4 px right of the centre, so the right-hand end, the maximum, is the nearer one.
  EXPECT_EQ(lcd_ui_obj_value(gauge), 100);
}

TEST_F(WidgetTest, BarMovesToItsValueOverTheTransition) {
  start();
  lcd_ui_obj_t* bar = lcd_ui_bar_create(lcd_ui_screen(ui), 0, 10);
  lcd_ui_obj_set_pos(bar, 10, 100);
  lcd_ui_obj_set_size(bar, 150, 12);
  run(20);
  // Column 150 lies 140 px into the 150 px bar, a part that is filled only near the end of the
  // move to 10. Its colour is read first, to compare with while the bar is still on its way.
  const uint16_t track = Paint_GetPixel(150, 106);
  lcd_ui_obj_set_value(bar, 10, 300);
  run(30);
  EXPECT_EQ(Paint_GetPixel(150, 106), track);  // not there yet
  run(300);
  EXPECT_EQ(Paint_GetPixel(150, 106), lcd_ui_theme(ui)->primary);
  // A value set by the program tells no event, with a transition as without one.
  EXPECT_TRUE(take_events().empty());
}

// Gives the list its text for one row. snprintf cuts the text to `size`, ending zero included; the
// last argument is the nullptr given by make_list().
void row_text(int32_t index, char* buffer, size_t size, void*) { std::snprintf(buffer, size, "Row %d", index); }

class ListTest : public UiHarness {
 protected:
  // 1000 rows of 40 px make 40000 px of content. The list belongs to the UI that start() makes, so
  // after a TearDown() this must run again before `list` is used.
  void make_list() {
    start();
    list = lcd_ui_list_create(lcd_ui_screen(ui), 1000, 40, row_text, nullptr);
    run(20);
  }
  lcd_ui_obj_t* list = nullptr;
};

TEST_F(ListTest, DragScrollsAndTheListRunsOnAfterTheLift) {
  make_list();
  // 150 px upwards in 100 ms: fast enough that the list is still moving at the lift. The offset is
  // expected to pass 100, not to reach 150 exactly.
  drag(86, 250, 86, 100, 100);
  const int32_t at_lift = lcd_ui_list_offset(list);
  EXPECT_GT(at_lift, 100);
  run(100);
  const int32_t later = lcd_ui_list_offset(list);
  EXPECT_GT(later, at_lift + 50);
  run(3000);
  const int32_t rest = lcd_ui_list_offset(list);
  EXPECT_GT(rest, later);
  // After 3 s the run has died out and the UI has nothing left to animate. The last event must
  // then be a SCROLL carrying the very offset at which the list rests.
  EXPECT_FALSE(lcd_ui_busy(ui));
  const std::vector<Seen> told = take_events(list);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().kind, LCD_UI_EVENT_SCROLL);
  EXPECT_EQ(told.back().value, rest);
  EXPECT_TRUE(values(told, LCD_UI_EVENT_CLICKED).empty());
}

TEST_F(ListTest, TheSameScriptScrollsTheSameOnEveryRun) {
  std::vector<int32_t> offsets;
  std::vector<std::vector<uint16_t>> pictures;
  // Each round starts from a fresh board and UI on the virtual clock, so offset and canvas must
  // match exactly, with no tolerance.
  for (int i = 0; i < 2; ++i) {
    make_list();
    drag(86, 280, 86, 60, 120);
    run(250);
    offsets.push_back(lcd_ui_list_offset(list));
    pictures.push_back(canvas);
    TearDown();
  }
  EXPECT_EQ(offsets[0], offsets[1]);
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(ListTest, PulledPastAnEndItFollowsAtAThirdAndSpringsBack) {
  make_list();
  down(86, 100);
  run(20);
  move(86, 190, 300);  // 90 px down at the top
  run(20);
  const int32_t pulled = lcd_ui_list_offset(list);
  // A third of the 90 px pull is 30, so about -30 is expected; the bounds leave room for rounding
  // and for the first pixels of the drag.
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -35);
  expect_panel("list_pulled");
  up();
  run(600);
  EXPECT_EQ(lcd_ui_list_offset(list), 0);
  // And at the bottom, after a scroll there.
  lcd_ui_list_scroll_to(list, 1000 * 40);
  const int32_t bottom = lcd_ui_list_offset(list);
  // Asked for 40000, the list stops where its last row meets the bottom of the 320 px panel, at
  // 39680. It gets there at once, without a poll.
  EXPECT_EQ(bottom, 1000 * 40 - 320);
  drag(86, 200, 86, 110, 300);
  // Read right after the lift, before the list has had time to spring back.
  EXPECT_GT(lcd_ui_list_offset(list), bottom);
  run(800);
  EXPECT_EQ(lcd_ui_list_offset(list), bottom);
}

TEST_F(ListTest, ATapChoosesTheRowUnlessItStopsAMovingList) {
  make_list();
  // y 135 is 15 px into row 3, which covers 120 to 159. A list's CLICKED carries the row in its
  // value.
  tap(60, 3 * 40 + 15);
  EXPECT_EQ(values(take_events(list), LCD_UI_EVENT_CLICKED), std::vector<int32_t>{3});
  drag(86, 280, 86, 80, 80);
  run(60);
  // Drops what the drag told, so that the check below sees only the tap.
  take_events();
  const int32_t moving = lcd_ui_list_offset(list);
  tap(60, 100);
  EXPECT_TRUE(values(take_events(list), LCD_UI_EVENT_CLICKED).empty());
  // The drag went at 2.5 px per ms and the tap takes 85 ms, so a list that ran on could go far
  // beyond 60 px.
  EXPECT_LT(lcd_ui_list_offset(list) - moving, 60);  // stopped by the finger
  tap(60, 100);
  // The list now stands still, so the same tap does choose a row. Only the number of clicks is
  // checked, as the row depends on where the list stopped.
  EXPECT_EQ(values(take_events(list), LCD_UI_EVENT_CLICKED).size(), 1u);
}

TEST_F(ListTest, ALongPressTellsTheRowHeldAndNoClickFollows) {
  make_list();
  lcd_ui_list_scroll_to(list, 2 * 40);
  run(20);
  take_events();
  down(60, 40 + 15);  // row 3: two rows scrolled away, the second row on the panel
  run(700);
  up();
  run(20);
  const std::vector<Seen> told = take_events(list);
  std::vector<int32_t> long_rows;
  // LONG_PRESSED has the row in its index, so values(), which reads the value, does not help here.
  for (const Seen& s : told) {
    if (s.kind == LCD_UI_EVENT_LONG_PRESSED) long_rows.push_back(s.index);
  }
  EXPECT_EQ(long_rows, std::vector<int32_t>{3});
  EXPECT_TRUE(values(told, LCD_UI_EVENT_CLICKED).empty());
}

TEST_F(WidgetTest, TabsChangePageBySwipeAndByTitle) {
  start();
  lcd_ui_obj_t* tabs = lcd_ui_tabs_create(lcd_ui_screen(ui));
  lcd_ui_obj_t* first = lcd_ui_tabs_add(tabs, "Home");
  lcd_ui_obj_t* second = lcd_ui_tabs_add(tabs, "Setup");
  lcd_ui_label_create(first, "First page");
  lcd_ui_obj_t* b = lcd_ui_button_create(second, "On page two");
  lcd_ui_obj_set_pos(b, 10, 10);
  run(20);
  // 110 px to the left with only 5 px down, which counts as a sideways swipe. The 300 ms after it
  // let the page change finish.
  drag(150, 200, 40, 205, 150);
  run(300);
  EXPECT_EQ(lcd_ui_tabs_page(tabs), 1);
  EXPECT_EQ(values(take_events(tabs), LCD_UI_EVENT_VALUE_CHANGED), std::vector<int32_t>{1});
  expect_panel("tabs_second");
  // No page beyond the last.
  drag(150, 200, 40, 205, 150);
  run(300);
  EXPECT_EQ(lcd_ui_tabs_page(tabs), 1);
  // The button on the second page works there, and a swipe that starts on it is no click.
  int16_t bx = 0, by = 0;
  // Read while the second page is showing, and not computed from (10, 10), because that position
  // is relative to the page and not to the panel.
  lcd_ui_obj_get_area(b, &bx, &by, nullptr, nullptr);
  tap(bx + 10, by + 10);
  EXPECT_EQ(kinds(take_events(b)).back(), LCD_UI_EVENT_CLICKED);
  tap(40, 15);
  run(300);
  EXPECT_EQ(lcd_ui_tabs_page(tabs), 0);
  take_events();
  drag(bx + 10, by + 10, bx + 120, by + 12, 150);
  EXPECT_TRUE(values(take_events(b), LCD_UI_EVENT_CLICKED).empty());
}

TEST_F(WidgetTest, KeypadTypesDeletesAndConfirms) {
  start();
  lcd_ui_obj_t* pad = lcd_ui_keypad_create(lcd_ui_screen(ui), 4);
  run(20);
  // The keys' centres, from the laid-out grid: row r, column c.
  auto key = [&](int r, int c) {
    // The pad's child 0 is not a row of keys, hence the 1 + r.
    lcd_ui_obj_t* row = lcd_ui_obj_child(pad, static_cast<size_t>(1 + r));
    int16_t x = 0, y = 0, w = 0, h = 0;
    lcd_ui_obj_get_area(lcd_ui_obj_child(row, static_cast<size_t>(c)), &x, &y, &w, &h);
    tap(x + w / 2, y + h / 2);
  };
  key(0, 0);  // 1
  key(0, 1);  // 2
  key(3, 0);  // <
  key(2, 2);  // 9
  key(3, 1);  // 0
  key(0, 0);  // 1
  key(0, 0);  // beyond the 4 digits: ignored
  EXPECT_STREQ(lcd_ui_obj_text(pad), "1901");
  expect_panel("keypad");
  key(3, 2);  // OK
  const std::vector<Seen> told = take_events(pad);
  ASSERT_FALSE(told.empty());
  // Index 11 is the OK key, counted along the rows of three: 3 * 3 + 2. The value is the number
  // typed.
  EXPECT_EQ(told.back(), (Seen{LCD_UI_EVENT_CLICKED, pad, 1901, 11}));
  // One event for each accepted key: 1, 12, back to 1 after the delete, 19, 190, 1901. The digit
  // beyond the limit tells nothing.
  EXPECT_EQ(values(told, LCD_UI_EVENT_VALUE_CHANGED), (std::vector<int32_t>{1, 12, 1, 19, 190, 1901}));
}

TEST_F(WidgetTest, MessageBoxTakesEveryTouchUntilAnswered) {
  start();
  lcd_ui_obj_t* under = lcd_ui_button_create(lcd_ui_screen(ui), "Under");
  // The button fills the whole screen, so a touch that got past the message box would reach it
  // wherever it landed.
  lcd_ui_obj_set_size(under, LCD_UI_SIZE_FILL, LCD_UI_SIZE_FILL);
  const char* const buttons[] = {"Cancel", "Delete", nullptr};
  lcd_ui_obj_t* box = lcd_ui_msgbox_create(ui, "Delete?", "The recording will be gone for good.", buttons);
  run(20);
  expect_panel("msgbox");
  tap(20, 20);
  EXPECT_TRUE(take_events(under).empty());
  take_events();
  // The second button.
  lcd_ui_obj_t* row = lcd_ui_obj_child(lcd_ui_obj_child(box, 0), 2);
  int16_t x = 0, y = 0, w = 0, h = 0;
  lcd_ui_obj_get_area(lcd_ui_obj_child(row, 1), &x, &y, &w, &h);
  tap(x + w / 2, y + h / 2);
  const std::vector<Seen> told = take_events(box);
  // Just the answer, with no presses or releases, and with the button's place in the array as its
  // index.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, LCD_UI_EVENT_CLICKED);
  EXPECT_EQ(told[0].index, 1);
  // Only `under` is left: answering removes the box from the screen, so `box` and `row` must not
  // be used in calls from here on.
  EXPECT_EQ(lcd_ui_obj_child_count(lcd_ui_screen(ui)), 1u);
  tap(20, 20);
  EXPECT_EQ(kinds(take_events(under)).back(), LCD_UI_EVENT_CLICKED);
}

TEST_F(WidgetTest, ToastGoesByTheClockAndLeavesThePanelAsItWas) {
  start();
  lcd_ui_label_create(lcd_ui_screen(ui), "Behind");
  run(20);
  const std::vector<uint16_t> before = canvas;
  lcd_ui_toast_show(ui, "Saved", 500);
  run(100);
  expect_panel("toast");
  EXPECT_NE(canvas, before);
  run(500);
  // 600 ms after the show, past the toast's 500 ms, every pixel must be back, including those of
  // the label behind it.
  EXPECT_EQ(canvas, before);
}

// The image widget takes a BMP's size from its header, of each kind GUI_ReadImage reads.
TEST_F(WidgetTest, BmpPicturesShowAtTheSizeTheirHeaderGives) {
  start();
  bmp_files::Picture picture;
  picture.width = 6;
  picture.height = 4;
  // Pixels are 0xRRGGBB: all blue here, then the top row red, so that a picture shown upside down
  // is noticed.
  picture.pixels.assign(6 * 4, 0x0000FF);
  std::fill_n(picture.pixels.begin(), 6, 0xFF0000);  // the top row red
  const std::vector<uint8_t> bottom_up = bmp_files::encode(picture);
  picture.top_down = true;
  const std::vector<uint8_t> top_down = bmp_files::encode(picture);
  // The 12-byte header of OS/2 1.x: 16-bit sizes, the same rows after it.
  constexpr size_t kRows = 14 + 40;
  // Keeps the 14-byte file header and room for a 12-byte one; the fields are then rewritten: where
  // the pixels start (26), the header's own size, width, height, planes and bits per pixel.
  std::vector<uint8_t> core(bottom_up.begin(), bottom_up.begin() + 26);
  bmp_files::put32(core, 10, 26);
  bmp_files::put32(core, 14, 12);
  bmp_files::put16(core, 18, 6);
  bmp_files::put16(core, 20, 4);
  bmp_files::put16(core, 22, 1);
  bmp_files::put16(core, 24, 24);
  core.insert(core.end(), bottom_up.begin() + kRows, bottom_up.end());
  // The file size can only be filled in once the rows have been added.
  bmp_files::put32(core, 2, static_cast<uint32_t>(core.size()));
  for (const auto& [name, bytes] : {std::pair{"bottom_up.bmp", bottom_up}, {"top_down.bmp", top_down}, {"core.bmp", core}}) {
    const std::string path = encoders::write_temp(std::string("ui_") + name, bytes);
    lcd_ui_obj_t* img = lcd_ui_image_create(lcd_ui_screen(ui), path.c_str());
    ASSERT_NE(img, nullptr) << name;
    lcd_ui_obj_set_pos(img, 10, 10);
    run(20);
    int16_t w = 0, h = 0;
    lcd_ui_obj_get_area(img, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 6) << name;
    EXPECT_EQ(h, 4) << name;
    // The picture starts at y 10, so y 10 is its red top row and y 13 its blue last one, whichever
    // order the file stores them in.
    EXPECT_EQ(Paint_GetPixel(12, 10), 0xF800) << name;
    EXPECT_EQ(Paint_GetPixel(12, 13), 0x001F) << name;
    // Removed so that the next file is shown at the same place without this one under it.
    lcd_ui_obj_delete(img);
  }
}

TEST_F(WidgetTest, AnimatedGifPlaysAtItsFrameDelays) {
  start();
  encoders::GifSpec spec;
  spec.width = spec.height = 8;
  // Two colours as RGB triples, red and blue. Frame i is filled with index i, so one pixel tells
  // which frame is showing.
  spec.palette = {255, 0, 0, 0, 0, 255};
  spec.loops = 0;
  for (int i = 0; i < 2; ++i) {
    encoders::GifFrame f;
    f.width = f.height = 8;
    f.indices.assign(64, static_cast<uint8_t>(i));
    // GIF delays count hundredths of a second, so 20 is 200 ms.
    f.delay_cs = 20;
    spec.frames.push_back(f);
  }
  const std::string path = encoders::write_temp("ui_two_frames.gif", encoders::gif(spec));
  lcd_ui_obj_t* img = lcd_ui_image_create(lcd_ui_screen(ui), path.c_str());
  lcd_ui_obj_set_pos(img, 10, 10);
  run(20);
  int16_t w = 0, h = 0;
  lcd_ui_obj_get_area(img, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(Paint_GetPixel(12, 12), 0xF800);
  // From about 20 ms to about 220 ms, inside the second frame's 200 to 400 ms. The next run
  // reaches about 420 ms, where the loop has come back to red.
  run(200);
  EXPECT_EQ(Paint_GetPixel(12, 12), 0x001F);
  run(200);
  EXPECT_EQ(Paint_GetPixel(12, 12), 0xF800);
  EXPECT_TRUE(lcd_ui_busy(ui));
  EXPECT_FALSE(lcd_ui_image_set_file(img, "/nonexistent.png"));
}

}  // namespace
}  // namespace ui_test
