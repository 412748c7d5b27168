// Text drawing on a 172 x 320 16-bit canvas, each case beside its floor: a plain loop that writes as
// many cells as the text touches (every cell of every character cell drawn, ink and background).
#include "GUI_DrawText.h"
#include "GUI_Paint.h"
#include "ufonts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

// A screen of Font24CN-sized characters (32 x 41 cells, 5 to a line, 7 lines) through the
// two-byte path, and a screen of 16-pixel GB2312 text through the Unicode path at 1 and 4 bits.
void BM_ScreenCN24(benchmark::State& state) {
  new_canvas();
  std::string line;
  for (uint16_t i = 0; line.size() < 10; ++i)
    if (Font24CN.table[i].index[0] >= 0x80) line += std::string(reinterpret_cast<const char*>(Font24CN.table[i].index), 2);
  const int lines = kHeight / Font24CN.Height;
  for (auto _ : state) {
    for (int l = 0; l < lines; ++l)
      Paint_DrawString_CN(0, static_cast<uint16_t>(l * Font24CN.Height), line.c_str(), &Font24CN, kBackground, kInk);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines * 5);
}
BENCHMARK(BM_ScreenCN24)->Unit(benchmark::kMicrosecond);

constexpr const char* kHanzi =
    "欢迎使用树莓派的触摸液晶显示屏设置返回确定取消网络连接日期时间亮度音量电池充电完成错误警告温度湿度"
    "你好世界欢迎使用树莓派的触摸液晶显示屏设置返回确定取消网络连接日期时间亮度音量电池充电完成错误警告"
    "温度湿度你好世界欢迎使用树莓派的触摸液晶显示屏设置返回确定取消网络连接日期时间亮度音量电池充电完成"
    "错误警告温度湿度你好世界欢迎使用树莓派的触摸液晶显示屏设置返回确定取消网络连接日期时间亮度音量电池";

void unicode_screen(benchmark::State& state, const uFONT& font, uint16_t background) {
  new_canvas();
  const int per_line = kWidth / 16, lines = kHeight / font.line_height;
  for (auto _ : state) {
    Paint_DrawTextBox(0, 0, kWidth, kHeight, kHanzi, &font, background, kInk, TEXT_ALIGN_LEFT);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * per_line * lines);
}
void BM_ScreenGB16_1bpp(benchmark::State& state) { unicode_screen(state, FontGB2312_16, kBackground); }
void BM_ScreenGB16_4bpp(benchmark::State& state) { unicode_screen(state, FontGB2312_16_4bpp, kBackground); }
void BM_ScreenGB16_4bpp_Transparent(benchmark::State& state) { unicode_screen(state, FontGB2312_16_4bpp, 0xFFFF); }
BENCHMARK(BM_ScreenGB16_1bpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenGB16_4bpp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenGB16_4bpp_Transparent)->Unit(benchmark::kMicrosecond);

// One line of FontSans16 text drawn as it is and as a box of that one line: the box breaks and
// places it first, and clips to itself.
constexpr const char* kLine = "Battery 87%, 12:34 Wi-Fi on";

void BM_LineSans16_Text(benchmark::State& state) {
  new_canvas();
  for (auto _ : state) {
    Paint_DrawText(0, 0, kLine, &FontSans16, 0xFFFF, kInk);
    benchmark::ClobberMemory();
  }
}
void BM_LineSans16_TextBox(benchmark::State& state) {
  new_canvas();
  const int32_t width = Paint_TextWidth(kLine, &FontSans16);
  for (auto _ : state) {
    Paint_DrawTextBox(0, 0, width, FontSans16.line_height, kLine, &FontSans16, 0xFFFF, kInk, TEXT_ALIGN_LEFT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineSans16_Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineSans16_TextBox)->Unit(benchmark::kMicrosecond);

// The fonts' sizes in bytes, printed with the run's context beside the reference sizes.
const bool kSizes = [] {
  const auto bytes = [](const uFONT& f) { return std::to_string(ufont_bytes(&f)); };
  benchmark::AddCustomContext("FontGB2312_16 bytes (1 bpp, limit 240000; raw 16x16 GB2312 238240)", bytes(FontGB2312_16));
  benchmark::AddCustomContext("FontGB2312_16_4bpp bytes (limit 700000)", bytes(FontGB2312_16_4bpp));
  benchmark::AddCustomContext("FontSans12/16/24 bytes",
                              bytes(FontSans12) + " / " + bytes(FontSans16) + " / " + bytes(FontSans24));
  return true;
}();

}  // namespace
