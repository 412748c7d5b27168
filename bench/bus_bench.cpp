// What each display and touch operation puts on the wires, and how long that takes on a Pi.
//
// Counters (per operation, taken from the simulator's bus recorder in one extra run):
//   spi_bytes, spi_transfers, dc_toggles, i2c_bytes, i2c_transfers — the traffic itself;
//   pi4_ms, pi3_ms — the bus model's time for that traffic on a Pi 4 (35.7 MHz delivered for the
//   40 MHz asked, 15 us between transfers, I2C at 100 kHz) and a Pi 3 (40 MHz), waits excluded;
//   pi4_fps — how many such operations a second fit on a Pi 4's wire.
// The wall time Google Benchmark reports is the host's cost of running the operation on the
// simulator, which says little about a Pi; the counters are the figures that matter.
#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "jd9853.h"
#include "lcd_message.h"
#include "lcd_sim.h"
#include "timing.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kCanvasCells = JD9853_WIDTH * JD9853_HEIGHT;
constexpr uint16_t kPaintColour = 0xF800;

struct Traffic {
  uint64_t spi_bytes = 0, spi_transfers = 0, dc_toggles = 0, i2c_bytes = 0, i2c_transfers = 0;
  lcd_sim::BusTime time;
};

Traffic measure(const std::vector<lcd_sim::Event>& events) {
  Traffic traffic;
  int dc_level = -1;
  for (const lcd_sim::Event& event : events) {
    switch (event.kind) {
      case lcd_sim::EventKind::SpiSetup: traffic.time.spi_setup(event.value); break;
      case lcd_sim::EventKind::Spi:
        ++traffic.spi_transfers;
        traffic.spi_bytes += event.bytes.size();
        traffic.time.spi_transfer(event.bytes.size());
        break;
      case lcd_sim::EventKind::I2cWrite:
      case lcd_sim::EventKind::I2cRead:
        ++traffic.i2c_transfers;
        traffic.i2c_bytes += event.bytes.size();
        traffic.time.i2c_transfer(event.bytes.size());
        break;
      case lcd_sim::EventKind::DigitalWrite:
        traffic.time.gpio_write();
        if (event.pin == PIN_DISPLAY_DC) {
          if (dc_level != -1 && dc_level != event.value) ++traffic.dc_toggles;
          dc_level = event.value;
        }
        break;
      default: break;
    }
  }
  return traffic;
}

// A module brought up as the demo does, with the recorder emptied afterwards. Returns the SPI clock
// the program asked for, which the bus model needs.
double bring_up() {
  // The start-up lines would land in the middle of the benchmark table.
  lcd_set_message_sink([](int, const char *, void *) {}, nullptr);
  lcd_sim::reset();
  DEV_ModuleInit();
  jd9853_init();
  axs5106l_init();
  lcd_set_message_sink(nullptr, nullptr);
  touch_data_t drain;
  get_touch_data(&drain);  // the first read after set-up happens without an edge
  double asked_hz = 0;
  for (const lcd_sim::Event& event : lcd_sim::events()) {
    if (event.kind == lcd_sim::EventKind::SpiSetup) asked_hz = event.value;
  }
  lcd_sim::clear_events();
  return asked_hz;
}

// One pass of the touch-paint loop: the same calls as the demo, with the point text formatted but
// not printed (printing is no bus traffic).
void paint_loop_pass() {
  static constexpr uint16_t kColours[2] = {0xF800, 0x07E0};
  touch_data_t touch_data;
  if (get_touch_data(&touch_data)) {
    for (uint16_t i = 0; i < touch_data.touch_num; ++i) {
      const uint16_t x = static_cast<uint16_t>(JD9853_WIDTH - 1 - touch_data.coords[i].x);
      const uint16_t y = touch_data.coords[i].y;
      char line[32];
      std::snprintf(line, sizeof line, "x: %d, y: %d \r\n", x, y);
      benchmark::DoNotOptimize(line);
      jd9853_draw_rectangle(x, y, static_cast<uint16_t>(x + 4), static_cast<uint16_t>(y + 4), kColours[i]);
    }
  }
  DEV_Delay_ms(10);
}

// Runs `setup` (not counted: it stands for the outside world, e.g. a finger) and `operation`, once
// for the counters and then repeatedly for the host time.
void run(benchmark::State& state, const std::function<void()>& setup, const std::function<void()>& operation) {
  const double asked_hz = bring_up();
  setup();
  lcd_sim::clear_events();
  operation();
  Traffic traffic = measure(lcd_sim::events());
  traffic.time.spi_setup(asked_hz);
  for (auto _ : state) {
    state.PauseTiming();
    lcd_sim::clear_events();
    setup();
    state.ResumeTiming();
    operation();
  }
  lcd_sim::clear_events();
  const double pi4_us = traffic.time.total_us(lcd_sim::PiModel::Pi4);
  state.counters["spi_bytes"] = static_cast<double>(traffic.spi_bytes);
  state.counters["spi_transfers"] = static_cast<double>(traffic.spi_transfers);
  state.counters["dc_toggles"] = static_cast<double>(traffic.dc_toggles);
  state.counters["i2c_bytes"] = static_cast<double>(traffic.i2c_bytes);
  state.counters["i2c_transfers"] = static_cast<double>(traffic.i2c_transfers);
  state.counters["pi4_ms"] = pi4_us / 1000.0;
  state.counters["pi3_ms"] = traffic.time.total_us(lcd_sim::PiModel::Pi3) / 1000.0;
  state.counters["pi4_fps"] = pi4_us > 0 ? 1e6 / pi4_us : 0;
}

void nothing() {}

void BM_Clear(benchmark::State& state) {
  run(state, nothing, [] { jd9853_clear(kPaintColour); });
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

void BM_Rectangle5x5(benchmark::State& state) {
  run(state, nothing, [] { jd9853_draw_rectangle(10, 20, 14, 24, kPaintColour); });
}
BENCHMARK(BM_Rectangle5x5)->Unit(benchmark::kMicrosecond);

void BM_RectangleFullPanel(benchmark::State& state) {
  run(state, nothing, [] { jd9853_draw_rectangle(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, kPaintColour); });
}
BENCHMARK(BM_RectangleFullPanel)->Unit(benchmark::kMillisecond);

void BM_FlushFullCanvas(benchmark::State& state) {
  static const std::vector<uint16_t> canvas(kCanvasCells, 0x1234);
  run(state, nothing, [] { jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, canvas.data()); });
}
BENCHMARK(BM_FlushFullCanvas)->Unit(benchmark::kMillisecond);

// Sending only what changed: the panel shows `before` (sent uncounted), and the operation shows `after`.
using Canvas = std::vector<uint16_t>;

void run_changed(benchmark::State& state, const Canvas& before, const Canvas& after) {
  run(state, [&] { jd9853_flush_changed(before.data()); }, [&] { jd9853_flush_changed(after.data()); });
}

// A canvas of the panel's size, white, drawn on by `draw`.
Canvas drawn(const std::function<void()>& draw) {
  Canvas canvas(kCanvasCells);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0xFFFF, 16);
  Paint_Clear(0xFFFF);
  draw();
  return canvas;
}

void BM_FlushChangedNothing(benchmark::State& state) {
  static const Canvas canvas = drawn([] {});
  run_changed(state, canvas, canvas);
}
BENCHMARK(BM_FlushChangedNothing)->Unit(benchmark::kMicrosecond);

void BM_FlushChangedDot5x5(benchmark::State& state) {
  static const Canvas before = drawn([] {});
  static const Canvas after = drawn([] { Paint_DrawRectangle(80, 150, 84, 154, kPaintColour, DOT_PIXEL_1X1, DRAW_FILL_FULL); });
  run_changed(state, before, after);
}
BENCHMARK(BM_FlushChangedDot5x5)->Unit(benchmark::kMicrosecond);

Canvas clock_at(uint8_t seconds) {
  return drawn([seconds] {
    const PAINT_TIME time{2026, 12, 21, 12, 34, seconds};
    Paint_DrawTime(10, 140, &time, &Font24, 0xFFFF, 0x0000);
  });
}

void BM_FlushChangedClockSeconds(benchmark::State& state) {
  static const Canvas before = clock_at(56), after = clock_at(57);
  run_changed(state, before, after);
}
BENCHMARK(BM_FlushChangedClockSeconds)->Unit(benchmark::kMicrosecond);

// A screen of Font16 text, starting at its line `first`.
Canvas text_from(int first) {
  return drawn([first] {
    for (int row = 0; row * Font16.Height < JD9853_HEIGHT; ++row) {
      const std::string line = "Line " + std::to_string(first + row) + ": the quick fox";
      Paint_DrawString_EN(0, static_cast<uint16_t>(row * Font16.Height), line.c_str(), &Font16, 0xFFFF, 0x0000);
    }
  });
}

void BM_FlushChangedScrollText(benchmark::State& state) {
  static const Canvas before = text_from(0), after = text_from(1);
  run_changed(state, before, after);
}
BENCHMARK(BM_FlushChangedScrollText)->Unit(benchmark::kMillisecond);

void BM_FlushChangedAll(benchmark::State& state) {
  static const Canvas before(kCanvasCells, 0x1234);
  static const Canvas after(kCanvasCells, 0x4321);
  run_changed(state, before, after);
}
BENCHMARK(BM_FlushChangedAll)->Unit(benchmark::kMillisecond);

void BM_FlushChangedScattered100(benchmark::State& state) {
  static const Canvas before = drawn([] {});
  static const Canvas after = drawn([] {
    std::mt19937 random(12);
    for (int i = 0; i < 100; ++i) {
      Paint_SetPixel(static_cast<uint16_t>(random() % JD9853_WIDTH), static_cast<uint16_t>(random() % JD9853_HEIGHT), 0x0000);
    }
  });
  run_changed(state, before, after);
}
BENCHMARK(BM_FlushChangedScattered100)->Unit(benchmark::kMicrosecond);

void BM_FlushFullCanvasBufsiz131072(benchmark::State& state) {
  static const std::vector<uint16_t> canvas(kCanvasCells, 0x1234);
  run(state, [] { lcd_sim::set_spidev_bufsiz(131072); },
      [] { jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, canvas.data()); });
}
BENCHMARK(BM_FlushFullCanvasBufsiz131072)->Unit(benchmark::kMillisecond);

// A program that renders for 20 ms (a wait on the virtual clock) and shows every frame, each one a
// new colour over the whole panel, on the Pi 4's bus time: with jd9853_flush after each render, or
// with jd9853_present while the next one renders. Counters: fps, the frames the panel showed per
// second of the program's time, and pi4_ms per frame shown.
constexpr int kRenderFrames = 60;
constexpr uint32_t kRenderMs = 20;

void render_loop(benchmark::State& state, bool present) {
  static std::vector<Canvas> frames;
  for (int i = 0; frames.size() < kRenderFrames; ++i) frames.emplace_back(kCanvasCells, static_cast<uint16_t>(0x0841 * (i + 1)));
  double fps = 0, ms = 0;
  for (auto _ : state) {
    bring_up();
    lcd_sim::set_bus_timing(lcd_sim::BusTiming::Pi4);
    const uint64_t start = lcd_sim::program_time_us();
    for (const Canvas& frame : frames) {
      DEV_Delay_ms(kRenderMs);
      if (present) {
        jd9853_present(frame.data());
      } else {
        jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, frame.data());
      }
    }
    jd9853_present_wait();
    const double elapsed_ms = static_cast<double>(lcd_sim::program_time_us() - start) / 1000.0;
    size_t shown = 0;  // each frame shown is one memory write over the whole panel
    for (const lcd_sim::Event& e : lcd_sim::events()) shown += e.kind == lcd_sim::EventKind::Spi && !e.dc && e.bytes[0] == 0x2C;
    DEV_ModuleExit();
    lcd_sim::set_bus_timing(lcd_sim::BusTiming::None);
    fps = 1000.0 * static_cast<double>(shown) / elapsed_ms;
    ms = elapsed_ms / static_cast<double>(shown);
  }
  lcd_sim::clear_events();
  state.counters["fps"] = fps;
  state.counters["pi4_ms"] = ms;
}

void BM_RenderLoopFlush(benchmark::State& state) { render_loop(state, false); }
BENCHMARK(BM_RenderLoopFlush)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderLoopPresent(benchmark::State& state) { render_loop(state, true); }
BENCHMARK(BM_RenderLoopPresent)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaintLoopPassIdle(benchmark::State& state) {
  run(state, nothing, paint_loop_pass);
}
BENCHMARK(BM_PaintLoopPassIdle)->Unit(benchmark::kMicrosecond);

void BM_PaintLoopPassTouch(benchmark::State& state) {
  run(state, [] { lcd_sim::touch({{100, 50}}); }, paint_loop_pass);
}
BENCHMARK(BM_PaintLoopPassTouch)->Unit(benchmark::kMicrosecond);

}  // namespace
