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
#include "touch_track.h"

#include <array>
#include <cstdint>
#include <cstddef>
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

void draw_title() {
  Paint_DrawRectangle(0, 0, JD9853_WIDTH - 1, kTitleHeight - 1, kNavy, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawString_EN(4, 4, "Finger paint", &Font16, kNavy, kWhite);
}

// Draws the report's points as stroke steps: a finger that was down goes on with its stroke, from
// where it was, in the colour of its slot; one that touches anew starts one. Fingers keep their
// slot however the controller orders its points (touch_track.h), so a finger lifted first does
// not join the other's stroke.
void draw_report(const touch_data_t &report, touch_tracker_t *tracker) {
  const touch_tracker_t before = *tracker;
  touch_track_report(tracker, report.coords, report.touch_num);
  for (size_t s = 0; s < TOUCH_TRACK_SLOTS; ++s) {
    const touch_finger_t &now = tracker->fingers[s], &was = before.fingers[s];
    if (!now.active) continue;
    if (was.active && was.id == now.id) {
      Paint_DrawLine(was.point.x, was.point.y, now.point.x, now.point.y, kInk[s], kLineWidth, LINE_STYLE_SOLID);
    } else {
      Paint_DrawPoint(now.point.x, now.point.y, kInk[s], kLineWidth, DOT_FILL_AROUND);
    }
  }
}

constexpr const char* kHelp =
    "Finger painting: each finger draws a stroke (red for the first, blue for the second); only the\n"
    "changed pixels go to the panel.\n";

}  // namespace

int main(int argc, char** argv) {
  examples::answer_help(argc, argv, "paint", kHelp);
  examples::start_module();

  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kWhite, 16);
  Paint_Clear(kWhite);
  draw_title();
  jd9853_present(canvas.data());

  touch_tracker_t fingers;
  touch_track_init(&fingers, INT32_MAX);
  uint32_t quiet_ms = 0;
  for (;;) {
    touch_data_t report;
    if (touch_read_mapped(&Paint, &report)) {
      draw_report(report, &fingers);
      jd9853_present(canvas.data());
      quiet_ms = 0;
    } else if ((quiet_ms += kPollMs) >= kLiftedAfterMs) {
      // No report with points: the release report says nothing through get_touch_data.
      touch_track_report(&fingers, nullptr, 0);
    }
    DEV_Delay_ms(kPollMs);
  }
}
