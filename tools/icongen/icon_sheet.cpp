// lcd_iconsheet: the six buttons of examples/image.cpp drawn with Paint_DrawImage onto one canvas
// and written as a PNG, to look at the artwork as the library shows it.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_png.h"
#include "image.h"

namespace {

constexpr uint16_t kIcon = 150;
constexpr uint16_t kGap = 10;
constexpr uint16_t kColumns = 3;
constexpr uint16_t kRows = 2;
constexpr uint16_t kWidth = kColumns * (kIcon + kGap) + kGap;
constexpr uint16_t kHeight = kRows * (kIcon + kGap) + kGap;
constexpr uint16_t kBackground = 0xFFFF;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: lcd_iconsheet OUT.png [SCALE]\n";
    return 2;
  }
  int scale = 1;
  if (argc == 3) {
    const std::string_view text = argv[2];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || end != text.data() + text.size()) {
      std::cerr << "lcd_iconsheet: SCALE must be a whole number, not '" << text << "'\n";
      return 2;
    }
  }
  const unsigned char* const icons[] = {gImage_up,   gImage_down,       gImage_right,
                                        gImage_left, gImage_long_press, gImage_double_click};
  std::vector<uint16_t> buffer(size_t{kWidth} * kHeight);
  Paint_NewImage(buffer.data(), kWidth, kHeight, 0, kBackground, 16);
  Paint_Clear(kBackground);
  for (size_t i = 0; i < std::size(icons); ++i) {
    const auto x = static_cast<uint16_t>(kGap + (i % kColumns) * (kIcon + kGap));
    const auto y = static_cast<uint16_t>(kGap + (i / kColumns) * (kIcon + kGap));
    Paint_DrawImage(icons[i], x, y, kIcon, kIcon);
  }
  std::string error;
  if (!canvas_png::write_canvas_png(argv[1], scale, &error)) {
    std::cerr << "lcd_iconsheet: " << error << '\n';
    return 1;
  }
  return 0;
}
