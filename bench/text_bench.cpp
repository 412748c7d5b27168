// Text drawing on a 172 x 320 16-bit canvas, each case beside its floor: a plain loop that writes as
// many cells as the text touches (every cell of every character cell drawn, ink and background).
#include "GUI_Paint.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t kWidth = 172;
constexpr uint16_t kHeight = 320;
constexpr uint16_t kInk = 0x001F;
constexpr uint16_t kBackground = 0x1234;  // opaque: every cell of every glyph is written

std::vector<uint16_t>& canvas() {
  static std::vector<uint16_t> cells(size_t{kWidth} * kHeight);
  return cells;
}

void new_canvas() { Paint_NewImage(canvas().data(), kWidth, kHeight, 0, 0xFFFF, 16); }

// As many printable characters as fill the canvas with `font`, without wrapping past the bottom.
std::string screenful(const sFONT& font) {
  const size_t count = static_cast<size_t>(kWidth / font.Width) * static_cast<size_t>(kHeight / font.Height);
  std::string text;
  for (size_t i = 0; i < count; ++i) text.push_back(static_cast<char>('!' + i % 94));
  return text;
}

void text_case(benchmark::State& state, const sFONT& font) {
  new_canvas();
  const std::string text = screenful(font);
  for (auto _ : state) {
    Paint_DrawString_EN(0, 0, text.c_str(), &font, kBackground, kInk);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The floor of a text case: the same number of cells written by a plain loop (a screenful of
// characters has no more cells than the canvas).
void floor_case(benchmark::State& state, const sFONT& font) {
  const size_t cells = screenful(font).size() * font.Width * font.Height;
  std::vector<uint16_t>& buffer = canvas();
  for (auto _ : state) {
    for (size_t i = 0; i < cells; ++i) buffer[i] = static_cast<uint16_t>(i);
    benchmark::ClobberMemory();
  }
}

void BM_ScreenFont12(benchmark::State& state) { text_case(state, Font12); }
void BM_ScreenFont12_Floor(benchmark::State& state) { floor_case(state, Font12); }
void BM_ScreenFont24(benchmark::State& state) { text_case(state, Font24); }
void BM_ScreenFont24_Floor(benchmark::State& state) { floor_case(state, Font24); }
BENCHMARK(BM_ScreenFont12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenFont12_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenFont24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenFont24_Floor)->Unit(benchmark::kMicrosecond);

// A line of two-byte characters from the font's own table, mixed with its ASCII letters.
std::string cn_line(const cFONT& font) {
  std::string text;
  for (uint16_t i = 0; i < font.size; ++i) {
    const CH_CN& entry = font.table[i];
    text.push_back(static_cast<char>(entry.index[0]));
    if (entry.index[1] != 0) text.push_back(static_cast<char>(entry.index[1]));
  }
  return text;
}

void BM_StringCN24(benchmark::State& state) {
  new_canvas();
  const std::string text = cn_line(Font24CN);
  for (auto _ : state) {
    Paint_DrawString_CN(0, 0, text.c_str(), &Font24CN, kBackground, kInk);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StringCN24)->Unit(benchmark::kMicrosecond);

}  // namespace
