// The host CPU around the wire: working out what changed between two frames (the driver's planner)
// beside the bounding-box diff a program would write with memcmp, and sending a whole frame beside a
// memcpy of its bytes. The module is the simulated one; the wire figures are bus_bench's.
#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "jd9853.h"
#include "jd9853_bus.h"
#include "lcd_message.h"
#include "lcd_sim.h"

#include <benchmark/benchmark.h>


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr size_t kWidth = JD9853_WIDTH, kHeight = JD9853_HEIGHT;
constexpr size_t kCells = kWidth * kHeight;
using Canvas = std::vector<uint16_t>;

void bring_up() {
  // The start-up lines would land in the middle of the benchmark table.
  lcd_set_message_sink([](int, const char *, void *) {}, nullptr);
  lcd_sim::reset();
  DEV_ModuleInit();
  jd9853_init();
  lcd_set_message_sink(nullptr, nullptr);
  lcd_sim::clear_events();
}

Canvas drawn(const std::function<void()>& draw) {
  Canvas canvas(kCells);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, 0xFFFF, 16);
  Paint_Clear(0xFFFF);
  draw();
  return canvas;
}

Canvas clock_at(uint8_t seconds) {
  return drawn([seconds] {
    const PAINT_TIME time{2026, 12, 21, 12, 34, seconds};
    Paint_DrawTime(10, 140, &time, &Font24, 0xFFFF, 0x0000);
  });
}

// A frame of a slideshow: every cell random, as a photograph's are to a diff.
Canvas noise(unsigned seed) {
  Canvas canvas(kCells);
  std::mt19937 random(seed);
  for (uint16_t& cell : canvas) cell = static_cast<uint16_t>(random());
  return canvas;
}

struct Frames {
  Canvas before, after;
};

const Frames& clock_frames() {
  static const Frames frames{clock_at(56), clock_at(57)};
  return frames;
}

const Frames& slideshow_frames() {
  static const Frames frames{noise(1), noise(2)};
  return frames;
}

// The planner alone: the panel shows `before`, the plan is for `after`.
void plan(benchmark::State& state, const Frames& frames) {
  bring_up();
  jd9853_flush_changed(frames.before.data());
  lcd_sim::clear_events();
  const size_t chunk = jd9853_internal::pixel_chunk_bytes();
  size_t windows = 0;
  for (auto _ : state) {
    const auto plan = jd9853_internal::plan_changed(frames.after.data(), jd9853_internal::panel(), chunk);
    windows = plan.size();
    benchmark::DoNotOptimize(plan.data());
  }
  state.counters["windows"] = static_cast<double>(windows);
}

// The diff a program would write: the first and last rows memcmp finds different, and the columns
// of the first and last cells that differ in those rows.
struct Box {
  size_t x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
};

Box bounding_box(const uint16_t* a, const uint16_t* b) {
  Box box;
  for (size_t y = 0; y < kHeight; ++y) {
    const uint16_t* ra = a + y * kWidth;
    const uint16_t* rb = b + y * kWidth;
    if (std::memcmp(ra, rb, kWidth * sizeof *ra) == 0) continue;
    box.y0 = std::min(box.y0, y);
    box.y1 = y;
    size_t first = 0, last = kWidth - 1;
    while (ra[first] == rb[first]) ++first;
    while (ra[last] == rb[last]) --last;
    box.x0 = std::min(box.x0, first);
    box.x1 = std::max(box.x1, last);
  }
  return box;
}

void diff(benchmark::State& state, const Frames& frames) {
  for (auto _ : state) {
    Box box = bounding_box(frames.before.data(), frames.after.data());
    benchmark::DoNotOptimize(box);
  }
}

void BM_PlanClockSeconds(benchmark::State& state) { plan(state, clock_frames()); }
BENCHMARK(BM_PlanClockSeconds)->Unit(benchmark::kMicrosecond);

void BM_MemcmpBoxClockSeconds(benchmark::State& state) { diff(state, clock_frames()); }
BENCHMARK(BM_MemcmpBoxClockSeconds)->Unit(benchmark::kMicrosecond);

void BM_PlanSlideshowFrame(benchmark::State& state) { plan(state, slideshow_frames()); }
BENCHMARK(BM_PlanSlideshowFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcmpBoxSlideshowFrame(benchmark::State& state) { diff(state, slideshow_frames()); }
BENCHMARK(BM_MemcmpBoxSlideshowFrame)->Unit(benchmark::kMicrosecond);

// The whole call on the simulated module, frames alternating so that each call has a change to send;
// the simulator's own work (recording, decoding the pixels) is in it.
void BM_FlushChangedClockSeconds(benchmark::State& state) {
  const Frames& frames = clock_frames();
  bring_up();
  jd9853_flush_changed(frames.before.data());
  bool odd = false;
  for (auto _ : state) {
    jd9853_flush_changed(odd ? frames.before.data() : frames.after.data());
    odd = !odd;
    state.PauseTiming();
    lcd_sim::clear_events();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FlushChangedClockSeconds)->Unit(benchmark::kMicrosecond);

// A whole frame sent with jd9853_flush, beside the board layer sending the same bytes in the same
// pieces (DEV_SPI_Write_Block: its copy for the transfer, and the simulator), and a memcpy of them.
void BM_FlushFullFrame(benchmark::State& state) {
  static const Canvas frame = noise(3);
  bring_up();
  for (auto _ : state) {
    jd9853_flush(0, 0, JD9853_WIDTH - 1, JD9853_HEIGHT - 1, frame.data());
    state.PauseTiming();
    lcd_sim::clear_events();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FlushFullFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardWriteFullFrame(benchmark::State& state) {
  static const Canvas frame = noise(3);
  bring_up();
  const size_t chunk = jd9853_internal::pixel_chunk_bytes();
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  const size_t total = 2 * kCells;
  for (auto _ : state) {
    for (size_t done = 0; done < total; done += chunk) {
      DEV_SPI_Write_Block(bytes + done, static_cast<uint32_t>(std::min(chunk, total - done)));
    }
    state.PauseTiming();
    lcd_sim::clear_events();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BoardWriteFullFrame)->Unit(benchmark::kMicrosecond);

void BM_Memcpy110080(benchmark::State& state) {
  static const Canvas frame = noise(3);
  std::vector<uint8_t> target(2 * kCells);
  for (auto _ : state) {
    std::memcpy(target.data(), frame.data(), target.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy110080)->Unit(benchmark::kMicrosecond);

}  // namespace
