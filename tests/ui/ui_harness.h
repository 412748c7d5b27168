// A UI on the simulated module, run as a program runs it: the loop polls every few milliseconds on
// the virtual clock, scripted fingers go through the touch controller (a report every 10 ms while
// down, as the controller repeats them), and the panel is compared with stored pictures.
//
// Golden pictures live in tests/ui/golden/NAME.png; a missing or different one fails, and the
// panel is written to the build folder as NAME.actual.png. LCD_UI_UPDATE_GOLDEN=1 writes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DEV_Config.h"
#include "GUI_Geometry.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "bus_support.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "lcd_ui.h"
#include "pngio.h"

namespace ui_test {

constexpr uint32_t kPollMs = 5, kReportMs = 10;

struct Seen {
  lcd_ui_event_kind_t kind;
  lcd_ui_obj_t* target;
  int32_t value;
  int32_t index;
  bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& s, std::ostream* os) {
  *os << lcd_ui_event_name(s.kind) << "(value " << s.value << ", index " << s.index << ")";
}

class UiHarness : public testing::Test {
 public:
  void TearDown() override {
    if (ui) lcd_ui_destroy(ui);
    ui = nullptr;
    if (started_) DEV_ModuleExit();
    started_ = false;
  }

  // Brings the module up (display and touch initialised) and makes a UI on a canvas of the panel
  // in `rotate`. Touch-free tests may use the UI without the board (board false).
  void start(uint16_t rotate = 0, const lcd_ui_theme_t* theme = nullptr, bool board = true) {
    if (board) {
      ASSERT_EQ(bus_test::fresh_board(), 0);
      jd9853_init();
      testing::internal::CaptureStdout();
      axs5106l_init();
      testing::internal::GetCapturedStdout();
      started_ = true;
    }
    canvas.assign(size_t{JD9853_WIDTH} * JD9853_HEIGHT, 0);
    Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, rotate, 0, 16);
    ui = lcd_ui_create(theme);
    ASSERT_NE(ui, nullptr);
    lcd_ui_set_event_hook(ui, &UiHarness::record, this);
  }

  // The loop for `ms` milliseconds: a report every 10 ms while a finger is down, a poll every 5.
  void run(uint32_t ms) {
    const uint32_t end = now() + ms;
    while (static_cast<int32_t>(end - now()) > 0) step();
    jd9853_present_wait();
  }

  void down(int x, int y) {
    fingers_.assign(1, {x, y});
    report();
  }
  void second_finger(int x, int y) {
    fingers_.push_back({x, y});
    report();
  }
  // The first finger from where it is to (x, y) in a straight line over `ms`.
  void move(int x, int y, uint32_t ms) {
    const Point from = fingers_.at(0);
    const uint32_t start = now();
    while (now() - start < ms) {
      step();
      const double f = double(now() - start) / ms;
      fingers_[0] = {static_cast<int>(from.x + (x - from.x) * f), static_cast<int>(from.y + (y - from.y) * f)};
    }
    fingers_[0] = {x, y};
    report();
    run(kPollMs);  // read before anything replaces it
  }
  // The lift, read by the next poll.
  void up() {
    fingers_.clear();
    report();
    run(kPollMs);
  }
  // The finger lifts without the controller telling it (a lost release): reports just stop.
  void lose_finger() { fingers_.clear(); }
  void tap(int x, int y) {
    down(x, y);
    run(60);
    up();
    run(20);
  }
  void drag(int x0, int y0, int x1, int y1, uint32_t ms) {
    down(x0, y0);
    run(20);
    move(x1, y1, ms);
    up();
  }

  uint32_t now() const { return DEV_Millis(); }

  // The events of one object (or of every object) not taken yet, in order.
  std::vector<Seen> take_events(lcd_ui_obj_t* of = nullptr) {
    std::vector<Seen> out, rest;
    for (const Seen& s : seen_) (!of || s.target == of ? out : rest).push_back(s);
    seen_ = rest;
    return out;
  }

  // Pixel bytes (data-phase SPI bytes) sent since the last call.
  static size_t take_wire_bytes() {
    size_t n = 0;
    for (const lcd_sim::Event& e : lcd_sim::events()) {
      if (e.kind == lcd_sim::EventKind::Spi && e.dc && e.bytes.size() > 4) n += e.bytes.size();
    }
    lcd_sim::clear_events();
    return n;
  }

  void expect_panel(const std::string& name) {
    jd9853_present_wait();
    pngio::RgbImage actual;
    actual.width = JD9853_WIDTH;
    actual.height = JD9853_HEIGHT;
    actual.rgb.resize(size_t{JD9853_WIDTH} * JD9853_HEIGHT * 3);
    for (int y = 0; y < JD9853_HEIGHT; ++y) {
      for (int x = 0; x < JD9853_WIDTH; ++x) pngio::rgb888(lcd_sim::panel_pixel(x, y), &actual.rgb[(size_t(y) * JD9853_WIDTH + x) * 3]);
    }
    const std::string golden = std::string(LCD_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png";
    if (const char* update = std::getenv("LCD_UI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      ASSERT_TRUE(pngio::write_png(golden, actual));
      return;
    }
    pngio::RgbImage want;
    std::string error;
    const bool found = pngio::read_png(golden, &want, &error);
    size_t differ = 0;
    for (size_t i = 0; found && i < want.rgb.size() && i < actual.rgb.size(); ++i) {
      if (want.rgb[i] != actual.rgb[i]) {
        differ = i + 1;
        break;
      }
    }
    if (found && differ == 0 && want.rgb.size() == actual.rgb.size()) return;
    const std::string out = std::string(LCD_BINARY_DIR) + "/tests/ui/" + name + ".actual.png";
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    pngio::write_png(out, actual);
    if (!found) {
      ADD_FAILURE() << name << ": no golden picture (" << error << "); the panel is in " << out;
    } else {
      const size_t at = differ - 1;
      ADD_FAILURE() << name << ": the panel differs first at pixel (" << (at / 3) % JD9853_WIDTH << ", "
                    << (at / 3) / JD9853_WIDTH << "); it is in " << out;
    }
  }

  std::vector<uint16_t> canvas;
  lcd_ui_t* ui = nullptr;

 private:
  struct Point {
    int x, y;
  };

  static void record(const lcd_ui_event_t* e, void* self) {
    static_cast<UiHarness*>(self)->seen_.push_back({e->kind, e->target, e->value, e->index});
  }

  // The canvas point under the finger in the controller's coordinates: the canvas's mapping to
  // its buffer (shown at panel (0, 0)), then the module's mirrored x.
  lcd_sim::TouchPoint controller_point(const Point& p) const {
    const gui_geometry::Mapping m = gui_geometry::mapping_of(Paint);
    const int32_t column = m.buffer_x(p.x, p.y), row = m.buffer_y(p.x, p.y);
    return {static_cast<uint16_t>(JD9853_WIDTH - 1 - column), static_cast<uint16_t>(row)};
  }

  void report() {
    std::vector<lcd_sim::TouchPoint> points;
    for (const Point& p : fingers_) points.push_back(controller_point(p));
    lcd_sim::touch(points);
    last_report_ = now();
  }

  void step() {
    if (!fingers_.empty() && now() - last_report_ >= kReportMs) report();
    lcd_ui_poll(ui);
    DEV_Delay_ms(kPollMs);
  }

  std::vector<Point> fingers_;
  std::vector<Seen> seen_;
  uint32_t last_report_ = 0;
  bool started_ = false;
};

}  // namespace ui_test
