// lcd_iconsheet: the six buttons of examples/image.cpp drawn with Paint_DrawImage onto one canvas
// and written as a PNG, to look at the artwork as the library shows it.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <iostream>
#include <string>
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
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;  // a bad scale is refused by the writer
  const unsigned char* const icons[] = {gImage_up,   gImage_down,       gImage_right,
                                        gImage_left, gImage_long_press, gImage_double_click};
  std::vector<uint16_t> buffer(size_t{kWidth} * kHeight);
  Paint_NewImage(buffer.data(), kWidth, kHeight, 0, kBackground, 16);
  Paint_Clear(kBackground);
  for (uint16_t i = 0; i < std::size(icons); ++i) {
    const uint16_t x = kGap + (i % kColumns) * (kIcon + kGap);
    const uint16_t y = kGap + (i / kColumns) * (kIcon + kGap);
    Paint_DrawImage(icons[i], x, y, kIcon, kIcon);
  }
  std::string error;
  if (!canvas_png::write_canvas_png(argv[1], scale, &error)) {
    std::cerr << "lcd_iconsheet: " << error << '\n';
    return 1;
  }
  return 0;
}
