// The touch UI's costs.
//
// Host CPU (the wall time Google Benchmark reports): one refresh after a slider step, after the
// 1000-row list scrolled 3 px, and of the whole settings screen.
//
// Memory (counters of BM_Memory_FiftyWidgets): heap bytes a screen of 50 widgets takes besides the
// canvas, as the C library's allocator counts the bytes in use (mallinfo2), before and after.
//
// On the simulated module with the Pi 4 bus model on the virtual clock (counters of BM_Bus_*), the
// loop a program runs: a poll every 5 ms that reads the touch controller, refreshes and sends what
// changed (jd9853_flush_changed), with a finger reporting every 10 ms out of step with the polls:
//   frame_bytes_median, frame_bytes_max — pixel bytes per frame sent, and max_frame_share, the
//     largest as a share of a whole frame (172 x 320 x 2 bytes);
//   wire_ms_median — the bus time of a frame;
//   fps — frames sent per second while the finger or the list moves;
//   latency_ms_median, latency_ms_p99 — from a touch report (the controller's interrupt edge) to
//     the end of the first frame sent after the UI read it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "jd9853.h"
#include "lcd_message.h"
#include "lcd_sim.h"
#include "lcd_ui.h"
#include "touch_map.h"

namespace {

constexpr size_t kCells = size_t{JD9853_WIDTH} * JD9853_HEIGHT;
constexpr uint32_t kPollMs = 5, kReportMs = 10;

std::vector<uint16_t> g_cells(kCells);

void row_text(int32_t index, char* buffer, size_t size, void*) { std::snprintf(buffer, size, "Row %d · 0x%03X", index + 1, index); }

lcd_ui_t* new_ui() {
  Paint_NewImage(g_cells.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0, 16);
  return lcd_ui_create(lcd_ui_theme_light());
}

// The settings screen of the examples; returns its slider.
lcd_ui_obj_t* settings(lcd_ui_t* ui) {
  lcd_ui_obj_t* screen = lcd_ui_screen(ui);
  lcd_ui_obj_set_layout(screen, LCD_UI_LAYOUT_COLUMN);
  lcd_ui_obj_set_flex_align(screen, LCD_UI_ALIGN_START, LCD_UI_ALIGN_STRETCH);
  lcd_ui_obj_set_padding(screen, 8);
  lcd_ui_obj_set_gap(screen, 6);
  lcd_ui_label_create(screen, "Settings");
  for (const char* name : {"Wi-Fi", "Bluetooth"}) {
    lcd_ui_obj_t* row = lcd_ui_container_create(screen);
    lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
    lcd_ui_obj_set_flex_align(row, LCD_UI_ALIGN_SPACE_BETWEEN, LCD_UI_ALIGN_CENTER);
    lcd_ui_label_create(row, name);
    lcd_ui_switch_create(row);
  }
  lcd_ui_label_create(screen, "Brightness");
  lcd_ui_obj_t* slider = lcd_ui_slider_create(screen, 0, 1000);
  lcd_ui_obj_t* list = lcd_ui_list_create(screen, 10, 36, row_text, nullptr);
  lcd_ui_obj_set_size(list, LCD_UI_SIZE_FILL, 0);
  lcd_ui_obj_set_grow(list, 1);
  return slider;
}

lcd_ui_obj_t* long_list(lcd_ui_t* ui) { return lcd_ui_list_create(lcd_ui_screen(ui), 1000, 40, row_text, nullptr); }

// Times one refresh after `change(target, i)` on the UI `build` made (target is what it returned).
template <class Build, class Change>
void time_refresh(benchmark::State& state, Build build, Change change) {
  lcd_ui_t* ui = new_ui();
  lcd_ui_obj_t* target = build(ui);
  lcd_ui_refresh(ui, 0);
  int32_t i = 0;
  for (auto _ : state) {
    change(target, ++i);
    benchmark::DoNotOptimize(lcd_ui_refresh(ui, 0));
  }
  lcd_ui_destroy(ui);
}

void BM_Refresh_SliderStep(benchmark::State& state) {
  time_refresh(state, settings, [](lcd_ui_obj_t* slider, int32_t i) { lcd_ui_obj_set_value(slider, i * 7 % 1000, 0); });
}
BENCHMARK(BM_Refresh_SliderStep)->Unit(benchmark::kMicrosecond);

void BM_Refresh_ListScroll3px(benchmark::State& state) {
  time_refresh(state, long_list, [](lcd_ui_obj_t* list, int32_t i) { lcd_ui_list_scroll_to(list, i * 3 % 30000); });
}
BENCHMARK(BM_Refresh_ListScroll3px)->Unit(benchmark::kMicrosecond);

void BM_Refresh_WholeSettingsScreen(benchmark::State& state) {
  time_refresh(state, settings, [](lcd_ui_obj_t* slider, int32_t) { lcd_ui_obj_invalidate(lcd_ui_screen(lcd_ui_obj_ui(slider))); });
}
BENCHMARK(BM_Refresh_WholeSettingsScreen)->Unit(benchmark::kMicrosecond);

void BM_Memory_FiftyWidgets(benchmark::State& state) {
  for (auto _ : state) {
    Paint_NewImage(g_cells.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0, 16);
    const size_t before = mallinfo2().uordblks;
    lcd_ui_t* ui = lcd_ui_create(lcd_ui_theme_light());
    lcd_ui_obj_t* screen = lcd_ui_screen(ui);
    lcd_ui_obj_set_layout(screen, LCD_UI_LAYOUT_COLUMN);
    for (int i = 0; i < 10; ++i) {
      lcd_ui_obj_t* row = lcd_ui_container_create(screen);
      lcd_ui_obj_set_layout(row, LCD_UI_LAYOUT_ROW);
      lcd_ui_label_create(row, "Setting name");
      lcd_ui_switch_create(row);
      lcd_ui_slider_create(row, 0, 100);
      lcd_ui_button_create(row, "Apply");
    }
    lcd_ui_refresh(ui, 0);
    const size_t used = mallinfo2().uordblks - before;
    state.counters["bytes"] = static_cast<double>(used);
    state.counters["bytes_per_widget"] = static_cast<double>(used) / 50;
    lcd_ui_destroy(ui);
  }
}
BENCHMARK(BM_Memory_FiftyWidgets)->Iterations(1);

// The module on the Pi 4 bus model, and the program's loop over it.
class Rig {
 public:
  Rig() {
    // The board's start-up lines would only get in the way of the table.
    lcd_set_message_sink([](int, const char*, void*) {}, nullptr);
    lcd_sim::reset();
    DEV_ModuleInit();
    jd9853_init();
    axs5106l_init();
    lcd_sim::set_bus_timing(lcd_sim::BusTiming::Pi4);
    ui_ = new_ui();
  }
  ~Rig() {
    lcd_ui_destroy(ui_);
    DEV_ModuleExit();
    lcd_set_message_sink(nullptr, nullptr);
  }
  lcd_ui_t* ui() { return ui_; }

  void settle() {
    run(100);
    frames_.clear();
    latencies_.clear();
  }

  // The finger in canvas coordinates, or lifted.
  void finger(int x, int y) {
    if (!down_) next_report_ = lcd_sim::program_time_us() + 3000;  // out of step with the polls
    down_ = true;
    x_ = x;
    y_ = y;
  }
  void lift() {
    down_ = false;
    lcd_sim::touch({});
  }

  // The loop for `ms`, the finger moving from where it is by (dx, dy) over that time. The
  // controller reports on its own 10 ms grid, whatever the loop does: a report waits for the next
  // poll, as on the board.
  void run(uint32_t ms, int dx = 0, int dy = 0) {
    const uint64_t start = lcd_sim::program_time_us(), end = start + uint64_t{ms} * 1000;
    const int x0 = x_, y0 = y_;
    uint64_t next_poll = start;
    while (lcd_sim::program_time_us() < end) {
      const uint64_t now = lcd_sim::program_time_us();
      if (down_ && now >= next_report_) {
        const double f = double(now - start) / double(end - start);
        x_ = x0 + static_cast<int>(dx * f);
        y_ = y0 + static_cast<int>(dy * f);
        // Canvas to controller: rotation 0 shows cell (x, y) at panel (x, y); x runs mirrored.
        lcd_sim::touch({{static_cast<uint16_t>(JD9853_WIDTH - 1 - x_), static_cast<uint16_t>(y_)}});
        waiting_.push_back(now);
        next_report_ = std::max(next_report_ + kReportMs * 1000, now);
      }
      if (now >= next_poll) {
        pass();
        next_poll += kPollMs * 1000;
        if (next_poll < lcd_sim::program_time_us()) next_poll = lcd_sim::program_time_us();
      }
      DEV_Delay_ms(1);
    }
    x_ = x0 + dx;
    y_ = y0 + dy;
  }

  void report(benchmark::State& state, uint64_t moving_us) const {
    std::vector<double> bytes, wire;
    for (const Frame& f : frames_) {
      bytes.push_back(f.bytes);
      wire.push_back(f.wire_us / 1000.0);
    }
    state.counters["frames"] = static_cast<double>(frames_.size());
    state.counters["frame_bytes_median"] = median(bytes);
    state.counters["frame_bytes_max"] = bytes.empty() ? 0 : *std::max_element(bytes.begin(), bytes.end());
    state.counters["max_frame_share"] = state.counters["frame_bytes_max"] / (kCells * 2.0);
    state.counters["wire_ms_median"] = median(wire);
    state.counters["fps"] = frames_.size() / (moving_us / 1e6);
    state.counters["latency_ms_median"] = median(latencies_);
    state.counters["latency_ms_p99"] = percentile(latencies_, 0.99);
  }

 private:
  struct Frame {
    uint32_t bytes;
    uint64_t wire_us;
  };

  static double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
  }
  static double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

  void pass() {
    touch_data_t raw{};
    const std::vector<uint64_t> read_now = waiting_;
    const axs5106l_status_t got = axs5106l_read_touch(&raw);
    if (got == AXS5106L_READ_OK) {
      touch_data_t mapped{};
      for (uint16_t i = 0; i < raw.touch_num; ++i) {
        touch_coords_t& to = mapped.coords[mapped.touch_num];
        if (touch_map_to_canvas(&Paint, raw.coords[i].x, raw.coords[i].y, &to.x, &to.y)) ++mapped.touch_num;
      }
      lcd_ui_report(ui_, &mapped, DEV_Millis());
      read_ = read_now;
      waiting_.clear();
    } else if (got == AXS5106L_NO_REPORT) {
      lcd_ui_report(ui_, nullptr, DEV_Millis());
    }
    if (lcd_ui_refresh(ui_, DEV_Millis()) == 0) return;
    const uint64_t t0 = lcd_sim::program_time_us();
    const uint32_t sent = jd9853_flush_changed(g_cells.data());
    const uint64_t t1 = lcd_sim::program_time_us();
    if (sent == 0) return;
    frames_.push_back({sent, t1 - t0});
    for (uint64_t at : read_) latencies_.push_back((t1 - at) / 1000.0);
    read_.clear();
  }

  lcd_ui_t* ui_ = nullptr;
  bool down_ = false;
  int x_ = 0, y_ = 0;
  uint64_t next_report_ = 0;
  std::vector<uint64_t> waiting_, read_;
  std::vector<Frame> frames_;
  std::vector<double> latencies_;
};

void BM_Bus_SliderDrag(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    lcd_ui_obj_t* slider = settings(rig.ui());
    rig.settle();
    int16_t x = 0, y = 0, w = 0, h = 0;
    lcd_ui_obj_get_area(slider, &x, &y, &w, &h);
    rig.finger(x + 12, y + h / 2);
    rig.run(100);
    rig.settle();
    // 120 px in 1.2 s: a pixel a report, the knob moving on every frame.
    const uint64_t t0 = lcd_sim::program_time_us();
    rig.run(1200, 120, 0);
    rig.report(state, lcd_sim::program_time_us() - t0);
    rig.lift();
  }
}
BENCHMARK(BM_Bus_SliderDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Bus_ListDragAndFling(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    lcd_ui_obj_t* list = long_list(rig.ui());
    rig.settle();
    rig.finger(86, 290);
    rig.run(50);
    // A flick up: 200 px in 150 ms, then the list runs on by itself until it stops.
    const uint64_t t0 = lcd_sim::program_time_us();
    rig.run(150, 0, -200);
    rig.lift();
    uint64_t moving_until = lcd_sim::program_time_us();
    for (int32_t last = -1; last != lcd_ui_list_offset(list);) {
      last = lcd_ui_list_offset(list);
      rig.run(50);
      if (last != lcd_ui_list_offset(list)) moving_until = lcd_sim::program_time_us();
    }
    rig.report(state, moving_until - t0);
    state.counters["scrolled_px"] = lcd_ui_list_offset(list);
  }
}
BENCHMARK(BM_Bus_ListDragAndFling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
