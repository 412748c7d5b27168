// Showcase: what the drawing library offers, on one 172 x 320 canvas shown on the panel once a second: text
// in every font, GB2312 characters, shapes in both fill modes and line styles, numbers, a running clock, an
// icon and a BMP file. A tap (or double click, or long press) on the icon turns the canvas by 90 degrees.
//
// The BMP is read from $LCD_SHOWCASE_BMP, else from showcase.bmp beside the executable (the build copies it
// there); without it a placeholder is drawn.
#include "DEV_Config.h"
#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "gesture.h"
#include "image.h"
#include "jd9853.h"
#include "palette.h"
#include "help.h"
#include "startup.h"
#include "touch_input.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using examples::kBlack;
using examples::kNavy;
using examples::kPollMs;
using examples::kWhite;

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kOrange = 0xFC60;
constexpr uint16_t kGrey = 0x8410;
constexpr uint16_t kLightGrey = 0xC618;

constexpr uint32_t kPollsPerRedraw = 1000 / kPollMs;

constexpr uint16_t kColumnWidth = 160;  // landscape puts two columns side by side
constexpr uint16_t kGap = 4;
constexpr uint16_t kIconSide = 75;  // the 150 x 150 icon at half size
constexpr uint16_t kBmpWidth = 80;
constexpr uint16_t kBmpHeight = 60;

// GB2312 codes of 你好 (Font24CN) and 树莓派 (Font12CN).
constexpr char kHello[] = "\xC4\xE3\xBA\xC3";
constexpr char kRaspberryPi[] = "\xCA\xF7\xDD\xAE\xC5\xC9";

struct Rect {
  uint16_t x, y, w, h;
  bool contains(uint16_t px, uint16_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// RGB565 colours of the BMP, row by row, or empty when there is none.
using Image = std::vector<uint16_t>;

uint16_t at(uint16_t x, uint16_t y) { return static_cast<uint16_t>(x + y); }

void draw_title(uint16_t x, uint16_t y) {
  Paint_DrawRectangle(x, y, at(x, kColumnWidth - 1), at(y, 25), kNavy, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  constexpr char kTitle[] = "Showcase";
  const uint16_t text_width = static_cast<uint16_t>((sizeof kTitle - 1) * Font24.Width);
  Paint_DrawString_EN(at(x, (kColumnWidth - text_width) / 2), at(y, 1), kTitle, &Font24, kWhite, kWhite);
}

void draw_fonts(uint16_t x, uint16_t y) {
  Paint_DrawString_EN(x, y, "Font20 Ag", &Font20, kWhite, kBlack);
  Paint_DrawString_EN(x, at(y, 22), "Font16 Ab1", &Font16, kWhite, kBlue);
  Paint_DrawString_EN(x, at(y, 40), "Font12 Hello, 123", &Font12, kWhite, kRed);
  Paint_DrawString_EN(x, at(y, 54), "Font8 The quick brown fox", &Font8, kWhite, kBlack);
}

void draw_chinese(uint16_t x, uint16_t y) {
  Paint_DrawString_CN(x, y, kHello, &Font24CN, kWhite, kBlack);
  Paint_DrawString_CN(at(x, 72), at(y, 10), kRaspberryPi, &Font12CN, kWhite, kRed);
}

void draw_shapes(uint16_t x, uint16_t y) {
  Paint_DrawRectangle(at(x, 1), at(y, 1), at(x, 34), at(y, 34), kBlue, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
  Paint_DrawRectangle(at(x, 42), at(y, 1), at(x, 75), at(y, 34), kGreen, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawCircle(at(x, 101), at(y, 18), 16, kRed, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
  Paint_DrawCircle(at(x, 141), at(y, 18), 16, kOrange, DOT_PIXEL_1X1, DRAW_FILL_FULL);
}

void draw_lines(uint16_t x, uint16_t y) {
  Paint_DrawLine(x, at(y, 3), at(x, 74), at(y, 3), kBlack, DOT_PIXEL_2X2, LINE_STYLE_SOLID);
  Paint_DrawLine(at(x, 84), at(y, 3), at(x, 158), at(y, 3), kBlack, DOT_PIXEL_2X2, LINE_STYLE_DOTTED);
}

void draw_numbers(uint16_t x, uint16_t y) {
  Paint_DrawNum(x, y, 2026, &Font16, kWhite, kBlue);
  Paint_DrawFloatNum(at(x, 60), y, 3.14159, 2, &Font16, kWhite, kRed);
}

void draw_clock(uint16_t x, uint16_t y) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const PAINT_TIME clock{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
                         static_cast<uint8_t>(local.tm_mday),         static_cast<uint8_t>(local.tm_hour),
                         static_cast<uint8_t>(local.tm_min),          static_cast<uint8_t>(local.tm_sec)};
  Paint_DrawTime(x, y, &clock, &Font20, kWhite, kBlack);
}

// Half size keeps the whole layout on one screen; each pixel is the mean of a 2 x 2 block, so the icon's
// smoothed edges stay smooth.
void draw_icon_half(const unsigned char *icon, uint16_t x, uint16_t y) {
  constexpr unsigned kSide = 150;
  auto colour = [icon](unsigned cx, unsigned cy) {
    const size_t k = 2 * (size_t{cy} * kSide + cx);
    return static_cast<unsigned>(icon[k] | (icon[k + 1] << 8));
  };
  for (unsigned j = 0; j < kIconSide; ++j) {
    for (unsigned i = 0; i < kIconSide; ++i) {
      unsigned r = 0, g = 0, b = 0;
      for (unsigned d = 0; d < 4; ++d) {
        const unsigned c = colour(2 * i + (d & 1), 2 * j + (d >> 1));
        r += c >> 11;
        g += (c >> 5) & 0x3F;
        b += c & 0x1F;
      }
      Paint_SetPixel(at(x, static_cast<uint16_t>(i)), at(y, static_cast<uint16_t>(j)),
                     static_cast<uint16_t>((r / 4) << 11 | (g / 4) << 5 | b / 4));
    }
  }
}

void draw_bmp(const Image &bmp, uint16_t x, uint16_t y) {
  if (!bmp.empty()) {
    // Paint_DrawImage clips to the buffer's unrotated size, which would cut the picture off in the right-hand
    // column of the landscape layout.
    for (uint16_t j = 0; j < kBmpHeight; ++j)
      for (uint16_t i = 0; i < kBmpWidth; ++i) Paint_SetPixel(at(x, i), at(y, j), bmp[size_t{j} * kBmpWidth + i]);
  } else {
    const uint16_t x1 = at(x, kBmpWidth - 1);
    const uint16_t y1 = at(y, kBmpHeight - 1);
    Paint_DrawRectangle(x, y, x1, y1, kLightGrey, DOT_PIXEL_1X1, DRAW_FILL_FULL);
    Paint_DrawLine(x, y, x1, y1, kGrey, DOT_PIXEL_1X1, LINE_STYLE_SOLID);
    Paint_DrawLine(x, y1, x1, y, kGrey, DOT_PIXEL_1X1, LINE_STYLE_SOLID);
    Paint_DrawString_EN(at(x, 22), at(y, 26), "no BMP", &Font8, kLightGrey, kBlack);
  }
  Paint_DrawString_EN(x, at(y, kBmpHeight + 4), "tap icon: turn", &Font8, kWhite, kGrey);
}

// One element of the layout: its height, and how to draw it with its top-left corner at (x, y).
struct Block {
  uint16_t height;
  void (*draw)(uint16_t x, uint16_t y);
};

constexpr Block kBlocks[] = {
    {26, draw_title}, {62, draw_fonts},   {41, draw_chinese}, {36, draw_shapes},
    {8, draw_lines},  {16, draw_numbers}, {20, draw_clock},
};
constexpr uint16_t kMediaHeight = kIconSide;

// Draws the whole screen for the current rotation and returns where the icon went. Blocks run down a
// 160-pixel column, starting a new one to the right when the next does not fit (landscape).
Rect draw_screen(const Image &bmp) {
  Paint_Clear(kWhite);
  const uint16_t left = static_cast<uint16_t>((Paint.Width % kColumnWidth) / 2);
  uint16_t x = left;
  uint16_t y = 0;
  auto place = [&](uint16_t height) {
    if (y + height > Paint.Height) {
      x = static_cast<uint16_t>(x + kColumnWidth);
      y = 0;
    }
    const uint16_t top = y;
    y = static_cast<uint16_t>(y + height + kGap);
    return top;
  };
  for (const Block &block : kBlocks) {
    const uint16_t top = place(block.height);
    block.draw(x, top);
  }
  const uint16_t top = place(kMediaHeight);
  const Rect icon{x, top, kIconSide, kIconSide};
  draw_icon_half(gImage_right, icon.x, icon.y);
  draw_bmp(bmp, at(x, kColumnWidth - kBmpWidth), top);
  return icon;
}

std::string executable_dir() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.find_last_of('/'));
}

std::string bmp_path() {
  if (const char *env = std::getenv("LCD_SHOWCASE_BMP"); env != nullptr && *env != '\0') return env;
  return executable_dir() + "/showcase.bmp";
}

// GUI_ReadBmp draws at the canvas origin, so the picture goes through a canvas of its own and comes out as
// colours to place anywhere. Pixels beyond 80 x 60 are cut off.
Image load_bmp(const std::string &path) {
  std::FILE *probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) {
    std::printf("Debug : showcase BMP %s not found, drawing a placeholder\r\n", path.c_str());
    return {};
  }
  std::fclose(probe);
  Image cells(size_t{kBmpWidth} * kBmpHeight);
  Paint_NewImage(cells.data(), kBmpWidth, kBmpHeight, 0, kWhite, 16);
  Paint_Clear(kWhite);
  GUI_ReadBmp(path.c_str());
  // A cell holds its colour with the two bytes exchanged.
  for (uint16_t &cell : cells) cell = swap_uint16(cell);
  return cells;
}

constexpr const char* kHelp =
    "Shows what the drawing library offers on one canvas, redrawn once a second: every font, GB2312\n"
    "text, shapes, numbers, a running clock, an icon and a BMP ($LCD_SHOWCASE_BMP, else showcase.bmp\n"
    "beside the program). A tap on the icon turns the canvas by 90 degrees.\n";

}  // namespace

int main(int argc, char** argv) {
  examples::answer_help(argc, argv, "showcase", kHelp);
  examples::start_module();

  const Image bmp = load_bmp(bmp_path());
  std::vector<uint16_t> canvas(size_t{JD9853_WIDTH} * JD9853_HEIGHT);
  Paint_NewImage(canvas.data(), JD9853_WIDTH, JD9853_HEIGHT, 0, kWhite, 16);
  uint16_t rotate = 0;

  gesture_tracker_t tracker;
  gesture_init(&tracker);
  Rect icon{};
  // Time counts loop passes, so gestures keep their timing on the simulator's virtual clock too.
  uint32_t now_ms = 0;
  for (uint32_t pass = 0;; ++pass, now_ms += kPollMs) {
    bool redraw = pass % kPollsPerRedraw == 0;
    touch_poll_gestures(&tracker, &Paint, now_ms);
    for (gesture_event_t e = gesture_next(&tracker); e.kind != GESTURE_NONE; e = gesture_next(&tracker)) {
      const bool press = e.kind == GESTURE_TAP || e.kind == GESTURE_DOUBLE_CLICK || e.kind == GESTURE_LONG_PRESS;
      if (press && icon.contains(e.x, e.y)) {
        rotate = static_cast<uint16_t>((rotate + 90) % 360);
        Paint_SetRotate(rotate);
        redraw = true;
      }
    }
    if (redraw) {
      icon = draw_screen(bmp);
      // Only what changed goes, and the wire works while the loop goes on polling.
      jd9853_present(canvas.data());
    }
    DEV_Delay_ms(kPollMs);
  }
}
