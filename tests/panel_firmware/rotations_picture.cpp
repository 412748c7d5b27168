// Draws docs/panel-firmware.png: the panel, held upright, showing one frame at each rotation as the
// kernel's driver would send it through the generated firmware. Each frame has "TOP" at its top, an
// arrow pointing up, a red corner top left and a blue one top right.
#include "GUI_Paint.h"
#include "driver_replay.h"
#include "fonts.h"
#include "jd9853.h"
#include "lcd_sim.h"
#include "pngio.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kGap = 16;
constexpr uint8_t kGapGrey = 0x60;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kCorner = 24;

// The frame a desktop would draw, width x height, top row first: what the driver sends.
std::vector<uint16_t> draw_frame(const panel_firmware::Geometry &g) {
  std::vector<uint16_t> cells(size_t{g.width} * g.height);
  Paint_NewImage(cells.data(), g.width, g.height, 0, kWhite, 16);
  Paint_Clear(kWhite);
  const uint16_t right = static_cast<uint16_t>(g.width - 1);
  const uint16_t bottom = static_cast<uint16_t>(g.height - 1);
  Paint_DrawRectangle(0, 0, right, bottom, kBlack, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
  Paint_DrawRectangle(0, 0, kCorner, kCorner, kRed, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawRectangle(static_cast<uint16_t>(right - kCorner), 0, right, kCorner, kBlue, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  const uint16_t cx = static_cast<uint16_t>(g.width / 2);
  Paint_DrawString_EN(static_cast<uint16_t>(cx - 3 * Font24.Width / 2), 8, "TOP", &Font24, kWhite, kBlack);
  const uint16_t tip = 50;
  const uint16_t tail = static_cast<uint16_t>(g.height - 50);
  Paint_DrawLine(cx, tip, cx, tail, kBlack, DOT_PIXEL_3X3, LINE_STYLE_SOLID);
  Paint_DrawLine(cx, tip, static_cast<uint16_t>(cx - 30), static_cast<uint16_t>(tip + 30), kBlack, DOT_PIXEL_3X3,
                 LINE_STYLE_SOLID);
  Paint_DrawLine(cx, tip, static_cast<uint16_t>(cx + 30), static_cast<uint16_t>(tip + 30), kBlack, DOT_PIXEL_3X3,
                 LINE_STYLE_SOLID);
  const std::string label = "--rotate " + std::to_string(g.rotation);
  Paint_DrawString_EN(static_cast<uint16_t>(cx - label.size() * Font16.Width / 2), static_cast<uint16_t>(g.height - 30),
                      label.c_str(), &Font16, kWhite, kBlack);
  for (uint16_t &c : cells) c = swap_uint16(c);  // canvas cells hold their bytes exchanged
  return cells;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  constexpr long kRotations[] = {0, 90, 180, 270};
  pngio::RgbImage out;
  out.width = 4 * JD9853_WIDTH + 3 * kGap;
  out.height = JD9853_HEIGHT;
  out.rgb.assign(size_t(out.width) * out.height * 3, kGapGrey);
  for (int i = 0; i < 4; ++i) {
    const panel_firmware::Geometry &g = *panel_firmware::geometry_for(kRotations[i]);
    const std::vector<uint16_t> frame = draw_frame(g);
    const auto commands = replay::read_commands(panel_firmware::build(g));
    if (!replay::replay(commands, g, [&](unsigned x, unsigned y) { return frame[y * g.width + x]; })) return 1;
    for (int y = 0; y < JD9853_HEIGHT; ++y) {
      for (int x = 0; x < JD9853_WIDTH; ++x) {
        pngio::rgb888(lcd_sim::panel_pixel(x, y),
                      &out.rgb[(size_t(y) * out.width + i * (JD9853_WIDTH + kGap) + x) * 3]);
      }
    }
  }
  std::string error;
  if (!pngio::write_png(argv[1], out, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
