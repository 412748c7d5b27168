// Touch-paint demo: four test colours, then a 5 x 5 square under every touch point, for ever.
#include "DEV_Config.h"
#include "axs5106l.h"
#include "jd9853.h"

#include "help.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint16_t color_arr[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
constexpr uint32_t kColourTestMs = 1000;
constexpr uint32_t kPollMs = 10;
// The touch x axis runs opposite to the panel's columns; 171 is the panel's last column.
constexpr uint16_t kLastColumn = JD9853_WIDTH - 1;
constexpr uint16_t kSquareEdge = 4;
constexpr const char* kHelp =
    "Shows four test colours, then paints a 5 x 5 square under every touch point and prints its\n"
    "coordinates, until stopped. On the simulator, without LCD_SIM_SCRIPT, it plays a built-in touch\n"
    "script (a smiley) and ends after it (sim/README.md).\n"
    "Exit status: 0 (also when the board cannot be set up, after the board's message); 2 for an\n"
    "argument.\n";

}  // namespace

int main(int argc, char** argv) {
  examples::answer_help(argc, argv, "touch-paint", kHelp, "");
  // Line buffering, so that the points printed reach a pipe or a log before the process is killed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (DEV_ModuleInit() != 0) {
    DEV_ModuleExit();
    std::exit(0);
  }
  jd9853_init();
  axs5106l_init();

  jd9853_clear(color_arr[0]);
  DEV_Delay_ms(kColourTestMs);
  jd9853_clear(color_arr[1]);
  DEV_Delay_ms(kColourTestMs);
  jd9853_clear(color_arr[2]);
  DEV_Delay_ms(kColourTestMs);
  jd9853_clear(color_arr[3]);

  touch_data_t touch_data;
  for (;;) {
    if (get_touch_data(&touch_data)) {
      for (uint16_t i = 0; i < touch_data.touch_num; ++i) {
        const uint16_t x = static_cast<uint16_t>(kLastColumn - touch_data.coords[i].x);
        const uint16_t y = touch_data.coords[i].y;
        touch_data.coords[i].x = x;
        std::printf("x: %d, y: %d \r\n", x, y);
        jd9853_draw_rectangle(x, y, static_cast<uint16_t>(x + kSquareEdge), static_cast<uint16_t>(y + kSquareEdge),
                              color_arr[i]);
      }
    }
    DEV_Delay_ms(kPollMs);
  }
}
