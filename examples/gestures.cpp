// Gesture viewer: shows the matching 150 x 150 icon, centred, for every gesture recognised on the touch
// panel, with its name beneath, and prints one line per gesture.
#include "DEV_Config.h"
#include "GUI_Paint.h"
#include "gesture.h"
#include "image.h"
#include "jd9853.h"
#include "palette.h"
#include "help.h"
#include "startup.h"
#include "touch_input.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using examples::kBlack;
using examples::kNavy;
using examples::kPollMs;
using examples::kWhite;

// The icons' button colours, for the tap symbol drawn here.
constexpr uint16_t kButtonFill = 0x5C9C;
constexpr uint16_t kButtonRim = 0x6C14;

constexpr uint16_t kIconSide = 150;
constexpr uint16_t kIconX = (JD9853_WIDTH - kIconSide) / 2;
constexpr uint16_t kIconY = (JD9853_HEIGHT - kIconSide) / 2;
constexpr uint16_t kCentreX = kIconX + kIconSide / 2;
constexpr uint16_t kCentreY = kIconY + kIconSide / 2;

struct Shown {
  gesture_kind_t kind;
  const char *name;
  const unsigned char *icon;  // null: drawn by draw_tap
};

constexpr Shown kShown[] = {
    {GESTURE_TAP, "tap", nullptr},
    {GESTURE_DOUBLE_CLICK, "double click", gImage_double_click},
    {GESTURE_LONG_PRESS, "long press", gImage_long_press},
    {GESTURE_SWIPE_UP, "swipe up", gImage_up},
    {GESTURE_SWIPE_DOWN, "swipe down", gImage_down},
    {GESTURE_SWIPE_LEFT, "swipe left", gImage_left},
    {GESTURE_SWIPE_RIGHT, "swipe right", gImage_right},
};

const Shown *find(gesture_kind_t kind) {
  for (const Shown &s : kShown)
    if (s.kind == kind) return &s;
  return nullptr;
}

// There is no tap icon among the six, so a tap gets the same button with one ring and a fingertip.
void draw_tap() {
  Paint_DrawCircle(kCentreX, kCentreY, 71, kButtonRim, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawCircle(kCentreX, kCentreY, 69, kButtonFill, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawCircle(kCentreX, kCentreY, 34, kWhite, DOT_PIXEL_4X4, DRAW_FILL_EMPTY);
  Paint_DrawCircle(kCentreX, kCentreY, 14, kWhite, DOT_PIXEL_1X1, DRAW_FILL_FULL);
}

void draw_centred(uint16_t y, const char *text, const sFONT *font, uint16_t colour) {
  const auto width = static_cast<uint16_t>(std::strlen(text) * font->Width);
  Paint_DrawString_EN(static_cast<uint16_t>((Paint.Width - width) / 2), y, text, font, kWhite, colour);
}

// The whole screen: a title, then the icon of `shown` with its name, or a hint before the first one.
void draw_screen(const Shown *shown) {
  Paint_Clear(kWhite);
  Paint_DrawRectangle(0, 0, JD9853_WIDTH - 1, 29, kNavy, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  draw_centred(3, "Gestures", &Font24, kWhite);
  if (shown == nullptr) {
    draw_centred(130, "Tap, double", &Font16, kBlack);
    draw_centred(150, "click, hold", &Font16, kBlack);
    draw_centred(170, "or swipe", &Font16, kBlack);
    return;
  }
  if (shown->icon != nullptr) {
    Paint_DrawImage(shown->icon, kIconX, kIconY, kIconSide, kIconSide);
  } else {
    draw_tap();
  }
  draw_centred(kIconY + kIconSide + 12, shown->name, &Font16, kNavy);
}

constexpr const char* kHelp =
    "Shows the icon of every gesture recognised on the touch panel (tap, double click, long press,\n"
    "swipes), with its name beneath, and prints \"gesture: NAME at (X, Y)\" for each.\n";

}  // namespace

int main(int argc, char** argv) {
  examples::answer_help(argc, argv, "gestures", kHelp);
  examples::start_module();

  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kWhite, 16);
  draw_screen(nullptr);
  jd9853_present(canvas.data());

  gesture_tracker_t tracker;
  gesture_init(&tracker);
  // Time counts loop passes, so gestures keep their timing on the simulator's virtual clock too.
  for (uint32_t now_ms = 0;; now_ms += kPollMs) {
    touch_poll_gestures(&tracker, &Paint, now_ms);
    for (gesture_event_t e = gesture_next(&tracker); e.kind != GESTURE_NONE; e = gesture_next(&tracker)) {
      const Shown *shown = find(e.kind);
      if (shown == nullptr) continue;
      std::printf("gesture: %s at (%d, %d) \r\n", shown->name, e.x, e.y);
      draw_screen(shown);
      jd9853_present(canvas.data());
    }
    DEV_Delay_ms(kPollMs);
  }
}
