// Finger painting on a canvas: each finger draws a stroke, a line from each point it reports to the
// next (red for the first finger, blue for the second), and the canvas is presented after every
// report, so only the changed pixels go on the wire while the next report is awaited.
#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "jd9853.h"
#include "palette.h"
#include "help.h"
#include "startup.h"
#include "touch_input.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using examples::kNavy;
using examples::kWhite;

constexpr std::array<uint16_t, 2> kInk = {0xF800, 0x001F};
constexpr DOT_PIXEL kLineWidth = DOT_PIXEL_3X3;
constexpr uint16_t kTitleHeight = 24;

// The touch controller reports every 10 ms while a finger is down; polling twice as often keeps the
// wait for a report short.
constexpr uint32_t kPollMs = 5;
// A finger not reported for this long has lifted, even if its release report was lost.
constexpr uint32_t kLiftedAfterMs = 60;

struct Finger {
  bool down = false;
  uint16_t x = 0, y = 0;
};

void draw_title() {
  Paint_DrawRectangle(0, 0, JD9853_WIDTH - 1, kTitleHeight - 1, kNavy, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawString_EN(4, 4, "Finger paint", &Font16, kNavy, kWhite);
}

// Draws the report's points as stroke steps; fingers it does not hold have lifted.
void draw_report(const touch_data_t &report, std::array<Finger, 2> *fingers) {
  for (size_t i = 0; i < fingers->size(); ++i) {
    Finger &f = (*fingers)[i];
    if (i >= report.touch_num) {
      f.down = false;
      continue;
    }
    const uint16_t x = report.coords[i].x, y = report.coords[i].y;
    if (f.down) {
      Paint_DrawLine(f.x, f.y, x, y, kInk[i], kLineWidth, LINE_STYLE_SOLID);
    } else {
      Paint_DrawPoint(x, y, kInk[i], kLineWidth, DOT_FILL_AROUND);
    }
    f = {true, x, y};
  }
}

constexpr const char* kHelp =
    "Finger painting: each finger draws a stroke (red for the first, blue for the second); only the\n"
    "changed pixels go to the panel.\n"
    "Runs until stopped. On the simulator LCD_SIM_SCRIPT=FILE plays touches and\n"
    "LCD_SIM_EXIT_WHEN_DONE=1 ends the run after them (sim/README.md).\n"
    "Exit status: 0; 2 for an argument.\n";

}  // namespace

int main(int argc, char** argv) {
  examples::answer_help(argc, argv, "paint", kHelp);
  examples::start_module();

  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kWhite, 16);
  Paint_Clear(kWhite);
  draw_title();
  jd9853_present(canvas.data());

  std::array<Finger, 2> fingers{};
  uint32_t quiet_ms = 0;
  for (;;) {
    touch_data_t report;
    if (touch_read_mapped(&Paint, &report)) {
      draw_report(report, &fingers);
      jd9853_present(canvas.data());
      quiet_ms = 0;
    } else if ((quiet_ms += kPollMs) >= kLiftedAfterMs) {
      // No report with points: the release report says nothing through get_touch_data.
      fingers = {};
    }
    DEV_Delay_ms(kPollMs);
  }
}
