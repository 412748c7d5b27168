// Antialiased shapes against the distance formulas they are defined by, the blending formula,
// and drawing through the canvas's rotation and mirroring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GUI_Blend.h"
#include "GUI_Paint.h"
#include "GUI_Smooth.h"

namespace {

constexpr uint16_t kBlack = 0x0000, kWhite = 0xFFFF;

struct Canvas {
  std::vector<uint16_t> cells;
  Canvas(uint16_t w, uint16_t h, uint16_t rotate = 0, uint16_t background = kBlack) : cells(size_t{w} * h) {
    Paint_NewImage(cells.data(), w, h, rotate, 0, 16);
    Paint_Clear(static_cast<uint16_t>(background << 8 | background >> 8));
  }
};

// The alpha a pixel at signed distance d from the edge must get.
uint8_t alpha(double d) { return static_cast<uint8_t>(std::lround(255 * std::clamp(0.5 - d, 0.0, 1.0))); }

// Every pixel of the current canvas against white blended over black at alpha(distance(x, y)),
// or a step of alpha either side where the distance lies within rounding of a half step.
void expect_distance(const std::function<double(double, double)> &distance) {
  int wrong = 0;
  for (uint16_t y = 0; y < Paint.Height; ++y) {
    for (uint16_t x = 0; x < Paint.Width; ++x) {
      const double d = distance(x, y);
      const uint16_t want = Paint_BlendColor(kBlack, kWhite, alpha(d));
      const uint16_t got = Paint_GetPixel(x, y);
      const bool near = got == Paint_BlendColor(kBlack, kWhite, alpha(d - 1e-9)) ||
                        got == Paint_BlendColor(kBlack, kWhite, alpha(d + 1e-9));
      if (got != want && !near && ++wrong <= 5) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << Paint_GetPixel(x, y) << ", want " << want;
      }
    }
  }
}

double to_segment(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

TEST(Blend, FormulaPerField) {
  const struct {
    uint16_t dst, src;
    uint8_t alpha;
    uint16_t want;
  } cases[] = {
      {0x1234, 0xFEDC, 0, 0x1234},  {0x1234, 0xFEDC, 255, 0xFEDC},
      {0x0000, 0xFFFF, 128, 0x8410},  // (31 * 128 + 127) / 255 = 16, (63 * 128 + 127) / 255 = 32
      {0xF800, 0x001F, 64, 0xB808},   // red (31 * 191 + 127) / 255 = 23, blue (31 * 64 + 127) / 255 = 8
      {0xFFFF, 0x0000, 1, 0xFFFF},    // one step of alpha moves no field of 31 or 63 by a level
  };
  for (const auto &c : cases) EXPECT_EQ(Paint_BlendColor(c.dst, c.src, c.alpha), c.want) << c.dst << " " << c.src;
}

TEST(Blend, PixelsAndAlphaRectanglesThroughTheCanvas) {
  Canvas canvas(12, 8, 0, 0x1234);
  Paint_FillRectAlpha(-3, 2, 5, 100, 0xF81F, 100);
  for (uint16_t y = 0; y < 8; ++y) {
    for (uint16_t x = 0; x < 12; ++x) {
      const bool inside = x < 5 && y >= 2;
      EXPECT_EQ(Paint_GetPixel(x, y), inside ? Paint_BlendColor(0x1234, 0xF81F, 100) : 0x1234) << x << ", " << y;
    }
  }
  Paint_BlendPixel(-1, 0, 0xFFFF, 255);  // off the canvas: dropped
  Paint_BlendPixel(12, 0, 0xFFFF, 255);
  Paint_BlendPixel(11, 7, 0xFFFF, 0);
  EXPECT_EQ(Paint_GetPixel(11, 7), 0x1234);
}

TEST(SmoothShapes, DiscsAndRingsFollowTheirDistance) {
  Canvas canvas(41, 37);
  Paint_FillSmoothCircle(20.3, 17.6, 11.4, kWhite);
  expect_distance([](double x, double y) { return std::hypot(x - 20.3, y - 17.6) - 11.4; });
  Canvas ring(41, 37);
  Paint_DrawSmoothCircle(19, 18, 12.5, 3.2, kWhite);
  expect_distance([](double x, double y) { return std::abs(std::hypot(x - 19, y - 18) - 12.5) - 1.6; });
}

// The canvas as characters by alpha of white over black: '#' full, '+' half or more, '-' less, '.' none.
std::string picture() {
  std::string out;
  for (uint16_t y = 0; y < Paint.Height; ++y) {
    for (uint16_t x = 0; x < Paint.Width; ++x) {
      const unsigned green = (Paint_GetPixel(x, y) >> 5) & 63;
      out += green == 63 ? '#' : green >= 32 ? '+' : green > 0 ? '-' : '.';
    }
    out += '\n';
  }
  return out;
}

// Worked by hand: radius 2.5 about (3, 3) gives alpha clamp(3 - d, 0, 1) at distance d, so full
// up to d = 2, 0.76 at sqrt(5), 0.17 at sqrt(8), none from 3.
TEST(SmoothShapes, ASmallDiscAsAPicture) {
  Canvas canvas(7, 7);
  Paint_FillSmoothCircle(3, 3, 2.5, kWhite);
  EXPECT_EQ(picture(),
            ".......\n"
            ".-+#+-.\n"
            ".+###+.\n"
            ".#####.\n"
            ".+###+.\n"
            ".-+#+-.\n"
            ".......\n");
}

TEST(SmoothShapes, LinesFollowTheirDistanceAtEverySlope) {
  const double ends[][4] = {{3, 4, 36, 4}, {3, 4, 36, 30}, {5.5, 2, 9, 33}, {36, 3, 4, 31}, {20, 3, 20, 30}, {15, 15, 15, 15}};
  for (const auto &e : ends) {
    for (const double width : {1.5, 2.5, 7.0}) {
      SCOPED_TRACE(testing::Message() << "(" << e[0] << ", " << e[1] << ") to (" << e[2] << ", " << e[3] << "), width " << width);
      Canvas canvas(40, 34);
      Paint_DrawSmoothLine(e[0], e[1], e[2], e[3], width, kWhite, SMOOTH_CAP_ROUND);
      expect_distance([&](double x, double y) { return to_segment(x, y, e[0], e[1], e[2], e[3]) - width / 2; });
    }
  }
}

// The share of the square of pixel (x, y) within the line: 64 x 64 points a pixel, each inside when
// within half the width of the segment (round) or over the segment and within half the width of it
// (flat).
double sampled_share(double x, double y, const double *e, double width, SMOOTH_CAP cap) {
  constexpr int kSide = 64;
  const double dx = e[2] - e[0], dy = e[3] - e[1], length = std::hypot(dx, dy);
  int inside = 0;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      const double px = x - 0.5 + (i + 0.5) / kSide, py = y - 0.5 + (j + 0.5) / kSide;
      if (cap == SMOOTH_CAP_ROUND) {
        inside += to_segment(px, py, e[0], e[1], e[2], e[3]) <= width / 2;
      } else if (length > 0) {
        const double along = ((px - e[0]) * dx + (py - e[1]) * dy) / length, across = ((py - e[1]) * dx - (px - e[0]) * dy) / length;
        inside += along >= 0 && along <= length && std::abs(across) <= width / 2;
      }
    }
  }
  return double(inside) / (kSide * kSide);
}

// Lines no wider than a pixel's diagonal, whose edges and ends a pixel's distance to the edge
// does not see well, cover each pixel by the share of its square within them.
TEST(SmoothShapes, ThinLinesCoverTheShareOfEachPixelWithinThem) {
  const double ends[][4] = {{3, 4, 16, 4},      {3.25, 4.5, 15.7, 12.1}, {5.5, 2, 7.3, 14.8}, {16.4, 2.6, 3.9, 13.2},
                            {9, 3, 9, 15.5},    {2.6, 9.3, 3.4, 10.1},   {9.2, 8.7, 9.2, 8.7}, {4, 4, 14, 14}};
  for (const auto &e : ends) {
    for (const double width : {1.0, 0.3, 1.4}) {
      for (const SMOOTH_CAP cap : {SMOOTH_CAP_ROUND, SMOOTH_CAP_FLAT}) {
        SCOPED_TRACE(testing::Message() << "(" << e[0] << ", " << e[1] << ") to (" << e[2] << ", " << e[3] << "), width " << width << ", cap " << cap);
        Canvas canvas(20, 18);
        Paint_DrawSmoothLine(e[0], e[1], e[2], e[3], width, kWhite, cap);
        int wrong = 0;
        for (uint16_t y = 0; y < Paint.Height; ++y) {
          for (uint16_t x = 0; x < Paint.Width; ++x) {
            // The green field, the finest, within a step of the sampled share's (whose own error
            // is well under one).
            const auto share = static_cast<uint8_t>(std::lround(255 * sampled_share(x, y, e, width, cap)));
            const int want = Paint_BlendColor(kBlack, kWhite, share) >> 5 & 63, got = Paint_GetPixel(x, y) >> 5 & 63;
            if (std::abs(got - want) > 1 && ++wrong <= 5) ADD_FAILURE() << "(" << x << ", " << y << "): green " << got << ", want " << want;
          }
        }
      }
    }
  }
}

TEST(SmoothShapes, FlatCapsStopAtTheEnds) {
  Canvas canvas(30, 20);
  Paint_DrawSmoothLine(5, 10, 25, 10, 4, kWhite, SMOOTH_CAP_FLAT);
  // Across: edges at y 8 and 12 (alpha 128 on them); along: cut at x 5 and 25.
  EXPECT_EQ(Paint_GetPixel(15, 10), kWhite);
  EXPECT_EQ(Paint_GetPixel(15, 12), Paint_BlendColor(kBlack, kWhite, 128));
  EXPECT_EQ(Paint_GetPixel(5, 10), Paint_BlendColor(kBlack, kWhite, 128));
  EXPECT_EQ(Paint_GetPixel(4, 10), kBlack);
  EXPECT_EQ(Paint_GetPixel(26, 10), kBlack);
  Canvas round(30, 20);
  Paint_DrawSmoothLine(5, 10, 25, 10, 4, kWhite, SMOOTH_CAP_ROUND);
  EXPECT_EQ(Paint_GetPixel(4, 10), kWhite);
  EXPECT_EQ(Paint_GetPixel(3, 10), Paint_BlendColor(kBlack, kWhite, 128));
}

TEST(SmoothShapes, ArcsSweepClockwiseFromThreeOClock) {
  // Centre (30, 30), radius 20, width 4: from 0 (three o'clock) to 90 degrees (six o'clock).
  const struct {
    uint16_t x, y;
    SMOOTH_CAP cap;
    uint16_t want;
  } points[] = {
      {50, 30, SMOOTH_CAP_ROUND, kWhite},  // start
      {30, 50, SMOOTH_CAP_ROUND, kWhite},  // end
      {44, 44, SMOOTH_CAP_ROUND, kWhite},  // 45 degrees, 19.8 from the centre
      {10, 30, SMOOTH_CAP_ROUND, kBlack},  // 180 degrees
      {30, 10, SMOOTH_CAP_ROUND, kBlack},  // 270 degrees
      {50, 29, SMOOTH_CAP_ROUND, kWhite},  // within the start's round cap
      {50, 29, SMOOTH_CAP_FLAT, kBlack},   // beyond the flat cut
      {50, 30, SMOOTH_CAP_FLAT, 0x8410},   // on the cut: alpha 128
  };
  for (const auto &p : points) {
    Canvas canvas(60, 60);
    Paint_DrawSmoothArc(30, 30, 20, 4, 0, 90, kWhite, p.cap);
    EXPECT_EQ(Paint_GetPixel(p.x, p.y), p.want) << p.x << ", " << p.y << " cap " << p.cap;
  }
  // An end before the start wraps round through 0: 270 to 45 passes twelve and three o'clock.
  Canvas canvas(60, 60);
  Paint_DrawSmoothArc(30, 30, 20, 4, 270, 45, kWhite, SMOOTH_CAP_FLAT);
  EXPECT_EQ(Paint_GetPixel(30, 10), Paint_BlendColor(kBlack, kWhite, 128));
  EXPECT_EQ(Paint_GetPixel(50, 30), kWhite);
  EXPECT_EQ(Paint_GetPixel(30, 50), kBlack);
  // A sweep of 360 or more is the ring.
  Canvas full(60, 60);
  Paint_DrawSmoothArc(30, 30, 20, 4, 10, 370, kWhite, SMOOTH_CAP_FLAT);
  expect_distance([](double x, double y) { return std::abs(std::hypot(x - 30, y - 30) - 20) - 2; });
}

TEST(SmoothShapes, RoundedRectangles) {
  // Radius 0: exactly the pixels from (3, 2) to (12, 7), as a plain fill paints them.
  Canvas canvas(16, 10);
  Paint_FillSmoothRoundRect(3, 2, 12, 7, 0, kWhite);
  std::vector<uint16_t> smooth = canvas.cells;
  Canvas plain(16, 10);
  Paint_ClearWindows(3, 2, 13, 8, kWhite);
  EXPECT_EQ(smooth, plain.cells);
  // Rounded: the box distance with its corners' circles.
  Canvas round(30, 20);
  Paint_FillSmoothRoundRect(2, 3, 26, 16, 5, kWhite);
  expect_distance([](double x, double y) {
    const double qx = std::abs(x - 14) - (12.5 - 5), qy = std::abs(y - 9.5) - (7 - 5);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - 5;
  });
  // The outline lies inside the edge: its outer pixels are those of the fill, its middle is empty.
  Canvas outline(30, 20);
  Paint_DrawSmoothRoundRect(2, 3, 26, 16, 5, 2, kWhite);
  EXPECT_EQ(Paint_GetPixel(14, 3), kWhite);
  EXPECT_EQ(Paint_GetPixel(14, 4), kWhite);
  EXPECT_EQ(Paint_GetPixel(14, 5), kBlack);
  EXPECT_EQ(Paint_GetPixel(14, 9), kBlack);
  EXPECT_EQ(Paint_GetPixel(2, 3), kBlack) << "a rounded corner";
}

// What each shape draws on a turned or mirrored canvas is what it draws upright, moved with the
// canvas's mapping.
TEST(SmoothShapes, DrawnThroughRotationAndMirroring) {
  const auto draw = [] {
    Paint_DrawSmoothLine(2, 3, 25, 14, 3, 0xF800, SMOOTH_CAP_ROUND);
    Paint_DrawSmoothArc(14, 9, 6, 2, 200, 30, 0x07E0, SMOOTH_CAP_FLAT);
    Paint_FillSmoothCircle(22, 5, 3.5, 0x001F);
    Paint_DrawSmoothRoundRect(1, 1, 28, 17, 4, 1.5, 0xFFE0);
    Paint_FillRectAlpha(5, 5, 15, 12, 0xFFFF, 90);
  };
  Canvas upright(30, 19);
  draw();
  std::vector<uint16_t> want(30 * 19);
  for (uint16_t y = 0; y < 19; ++y) {
    for (uint16_t x = 0; x < 30; ++x) want[y * 30 + x] = Paint_GetPixel(x, y);
  }
  for (const uint16_t rotate : {90, 180, 270}) {
    for (const uint8_t mirror : {MIRROR_NONE, MIRROR_HORIZONTAL, MIRROR_ORIGIN}) {
      const bool upright_buffer = rotate == 180;
      Canvas turned(upright_buffer ? 30 : 19, upright_buffer ? 19 : 30, rotate);
      Paint.Mirror = mirror;
      draw();
      for (uint16_t y = 0; y < 19; ++y) {
        for (uint16_t x = 0; x < 30; ++x) {
          ASSERT_EQ(Paint_GetPixel(x, y), want[y * 30 + x]) << "rotate " << rotate << " mirror " << int(mirror) << " at " << x << ", " << y;
        }
      }
    }
  }
}

TEST(SmoothShapes, BadArgumentsDrawNothing) {
  Canvas canvas(20, 20);
  const std::vector<uint16_t> blank = canvas.cells;
  const double nan = std::nan(""), inf = INFINITY;
  Paint_DrawSmoothLine(nan, 1, 5, 5, 2, kWhite, SMOOTH_CAP_ROUND);
  Paint_DrawSmoothLine(1, 1, 5, 5, -2, kWhite, SMOOTH_CAP_ROUND);
  Paint_DrawSmoothLine(1, 1, 5, inf, 2, kWhite, SMOOTH_CAP_FLAT);
  Paint_DrawSmoothCircle(10, 10, -1, 2, kWhite);
  Paint_FillSmoothCircle(10, 10, nan, kWhite);
  Paint_DrawSmoothArc(10, 10, 5, 2, 0, inf, kWhite, SMOOTH_CAP_ROUND);
  Paint_FillSmoothRoundRect(1, 1, 5, 5, -1, kWhite);
  Paint_DrawSmoothRoundRect(1, 1, 5, 5, 1, 0, kWhite);
  // Far off the canvas, and huge: nothing on it, and no time spent off it.
  Paint_DrawSmoothLine(-1e300, -1e300, -1e299, -1e299, 3, kWhite, SMOOTH_CAP_ROUND);
  Paint_FillSmoothCircle(1e12, 1e12, 5, kWhite);
  Paint_FillSmoothRoundRect(-1e9, -1e9, -1e8, -1e8, 3, kWhite);
  EXPECT_EQ(canvas.cells, blank);
  // A disc far larger than the canvas covers it.
  Paint_FillSmoothCircle(10, 10, 1e9, kWhite);
  EXPECT_EQ(Paint_GetPixel(0, 0), kWhite);
  EXPECT_EQ(Paint_GetPixel(19, 19), kWhite);
}

}  // namespace
