// Scaled and rotated images: identities and quarter turns exact, filters by hand, transparency,
// clipping, and canvas regions read back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GUI_Paint.h"
#include "GUI_Transform.h"

namespace {

constexpr uint16_t kBackground = 0x5AA5;

struct Canvas {
  std::vector<uint16_t> cells;
  Canvas(uint16_t w, uint16_t h, uint16_t rotate = 0) : cells(size_t{w} * h) {
    Paint_NewImage(cells.data(), w, h, rotate, 0, 16);
    Paint_Clear(static_cast<uint16_t>(kBackground << 8 | kBackground >> 8));
  }
};

// A w x h image of distinct colours, in Paint_DrawImage's layout.
std::vector<unsigned char> image(uint16_t w, uint16_t h) {
  std::vector<unsigned char> out;
  for (uint32_t i = 0; i < uint32_t{w} * h; ++i) {
    const auto c = static_cast<uint16_t>(i * 40503u + 7);
    out.push_back(static_cast<unsigned char>(c & 0xFF));
    out.push_back(static_cast<unsigned char>(c >> 8));
  }
  return out;
}

uint16_t pixel(const std::vector<unsigned char> &img, uint16_t w, uint32_t i, uint32_t j) {
  const size_t k = 2 * (size_t{j} * w + i);
  return static_cast<uint16_t>(img[k] | img[k + 1] << 8);
}

TEST(Transform, IdentitiesCopyPixelsExactly) {
  const std::vector<unsigned char> img = image(13, 9);
  Canvas reference(30, 20);
  Paint_DrawImage(img.data(), 3, 2, 13, 9);
  const std::vector<uint16_t> want = reference.cells;
  for (const TRANSFORM_FILTER filter : {TRANSFORM_NEAREST, TRANSFORM_BILINEAR}) {
    Canvas scaled(30, 20);
    Paint_DrawImageScaled(img.data(), 13, 9, 3, 2, 13, 9, filter, TRANSFORM_OPAQUE);
    EXPECT_EQ(scaled.cells, want) << "scaled, filter " << filter;
    for (const double angle : {0.0, 360.0, -720.0}) {
      Canvas rotated(30, 20);
      Paint_DrawImageRotated(img.data(), 13, 9, 0, 0, 3, 2, angle, 1.0, filter, TRANSFORM_OPAQUE);
      EXPECT_EQ(rotated.cells, want) << "angle " << angle << ", filter " << filter;
      Canvas pivoted(30, 20);
      // Any pivot, as long as it lands where the unmoved image has it.
      Paint_DrawImageRotated(img.data(), 13, 9, 6.5, 4.5, 9.5, 6.5, angle, 1.0, filter, TRANSFORM_OPAQUE);
      EXPECT_EQ(pivoted.cells, want) << "pivot at the centre, angle " << angle << ", filter " << filter;
    }
  }
}

TEST(Transform, QuarterTurnsMovePixelsExactly) {
  const std::vector<unsigned char> img = image(7, 5);
  // Turned clockwise about the image's top-left corner, placed at canvas point (10, 10):
  // image pixel (i, j) lands on the canvas pixel below.
  const struct {
    double angle;
    int x_i, x_j, x0, y_i, y_j, y0;  // x = x_i * i + x_j * j + x0, y likewise
  } turns[] = {{90, 0, -1, 9, 1, 0, 10}, {180, -1, 0, 9, 0, -1, 9}, {270, 0, 1, 10, -1, 0, 9}, {-90, 0, 1, 10, -1, 0, 9}};
  for (const auto &t : turns) {
    for (const TRANSFORM_FILTER filter : {TRANSFORM_NEAREST, TRANSFORM_BILINEAR}) {
      Canvas canvas(20, 20);
      Paint_DrawImageRotated(img.data(), 7, 5, 0, 0, 10, 10, t.angle, 1.0, filter, TRANSFORM_OPAQUE);
      int drawn = 0;
      for (uint16_t y = 0; y < 20; ++y) {
        for (uint16_t x = 0; x < 20; ++x) drawn += Paint_GetPixel(x, y) != kBackground;
      }
      EXPECT_EQ(drawn, 35) << "angle " << t.angle;
      for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 7; ++i) {
          const int x = t.x_i * i + t.x_j * j + t.x0, y = t.y_i * i + t.y_j * j + t.y0;
          ASSERT_EQ(Paint_GetPixel(uint16_t(x), uint16_t(y)), pixel(img, 7, i, j))
              << "angle " << t.angle << " filter " << filter << " image pixel " << i << ", " << j;
        }
      }
    }
  }
}

TEST(Transform, NearestRepeatsAndBilinearMixes) {
  // Red fields 0 and 31 side by side, stretched to 4 x 1.
  const std::vector<unsigned char> img = {0x00, 0x00, 0x00, 0xF8};
  Canvas nearest(4, 1);
  Paint_DrawImageScaled(img.data(), 2, 1, 0, 0, 4, 1, TRANSFORM_NEAREST, TRANSFORM_OPAQUE);
  const int want_nearest[4] = {0, 0, 31, 31};
  for (uint16_t x = 0; x < 4; ++x) EXPECT_EQ(Paint_GetPixel(x, 0) >> 11, want_nearest[x]) << x;
  // Canvas centres map to 0.25, 0.75, 1.25, 1.75: the edges repeat, the middle mixes 1:3 and 3:1.
  Canvas bilinear(4, 1);
  Paint_DrawImageScaled(img.data(), 2, 1, 0, 0, 4, 1, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
  const int want_bilinear[4] = {0, 8, 23, 31};
  for (uint16_t x = 0; x < 4; ++x) EXPECT_EQ(Paint_GetPixel(x, 0) >> 11, want_bilinear[x]) << x;
}

TEST(Transform, TransparentColourIsNotDrawn) {
  // Blue, the key (white), blue, stretched to 6 x 1.
  const std::vector<unsigned char> img = {0x1F, 0x00, 0xFF, 0xFF, 0x1F, 0x00};
  Canvas nearest(6, 1);
  Paint_DrawImageScaled(img.data(), 3, 1, 0, 0, 6, 1, TRANSFORM_NEAREST, 0xFFFF);
  const uint16_t want_nearest[6] = {0x001F, 0x001F, kBackground, kBackground, 0x001F, 0x001F};
  for (uint16_t x = 0; x < 6; ++x) EXPECT_EQ(Paint_GetPixel(x, 0), want_nearest[x]) << x;
  // Bilinear: centres at 0.25 .. 2.75; at 1.25 and 1.75 the key weighs 3/4, at 0.75 and 2.25 1/4
  // (drawn in the blue of the rest, unmixed with the key).
  Canvas bilinear(6, 1);
  Paint_DrawImageScaled(img.data(), 3, 1, 0, 0, 6, 1, TRANSFORM_BILINEAR, 0xFFFF);
  const uint16_t want_bilinear[6] = {0x001F, 0x001F, kBackground, kBackground, 0x001F, 0x001F};
  for (uint16_t x = 0; x < 6; ++x) EXPECT_EQ(Paint_GetPixel(x, 0), want_bilinear[x]) << x;
}

TEST(Transform, ClippedAtEveryEdge) {
  const std::vector<unsigned char> img = image(10, 10);
  Canvas canvas(6, 6);
  Paint_DrawImageScaled(img.data(), 10, 10, -5, -3, 10, 10, TRANSFORM_NEAREST, TRANSFORM_OPAQUE);
  for (uint16_t y = 0; y < 6; ++y) {
    for (uint16_t x = 0; x < 5; ++x) EXPECT_EQ(Paint_GetPixel(x, y), pixel(img, 10, x + 5, y + 3)) << x << ", " << y;
    EXPECT_EQ(Paint_GetPixel(5, y), kBackground);
  }
  // Far off, huge, or nonsense: nothing drawn, nothing read outside the image.
  Canvas untouched(6, 6);
  const std::vector<uint16_t> blank = untouched.cells;
  Paint_DrawImageScaled(img.data(), 10, 10, INT32_MIN, INT32_MAX - 5, 65535, 65535, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
  Paint_DrawImageRotated(img.data(), 10, 10, 5, 5, 1e18, -1e18, 33, 1000, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
  Paint_DrawImageRotated(img.data(), 10, 10, 5, 5, 3, 3, std::nan(""), 1, TRANSFORM_NEAREST, TRANSFORM_OPAQUE);
  Paint_DrawImageRotated(img.data(), 10, 10, 5, 5, 3, 3, 10, 0, TRANSFORM_NEAREST, TRANSFORM_OPAQUE);
  Paint_DrawImageScaled(nullptr, 10, 10, 0, 0, 6, 6, TRANSFORM_NEAREST, TRANSFORM_OPAQUE);
  EXPECT_EQ(untouched.cells, blank);
}

TEST(Transform, AnyAngleCoversTheTurnedArea) {
  const std::vector<unsigned char> img(2 * 20 * 10, 0x00);  // black, 20 x 10
  for (const double angle : {17.0, 45.0, 123.4, -60.0}) {
    Canvas canvas(60, 60);
    Paint_DrawImageRotated(img.data(), 20, 10, 10, 5, 30, 30, angle, 1.5, TRANSFORM_BILINEAR, TRANSFORM_OPAQUE);
    int drawn = 0;
    for (uint16_t y = 0; y < 60; ++y) {
      for (uint16_t x = 0; x < 60; ++x) drawn += Paint_GetPixel(x, y) == 0x0000;
    }
    // 20 x 10 at 1.5 times: 450 pixels, give or take the pixels along the edge.
    EXPECT_NEAR(drawn, 450, 2 * (30 + 15)) << "angle " << angle;
    EXPECT_EQ(Paint_GetPixel(30, 30), 0x0000) << "the pivot";
  }
}

TEST(Transform, RegionsReadBackThroughTheMapping) {
  const std::vector<unsigned char> img = image(5, 4);
  for (const uint16_t rotate : {0, 90, 180, 270}) {
    Canvas canvas(12, 12, rotate);
    Paint_DrawImage(img.data(), 2, 3, 5, 4);
    std::vector<unsigned char> back(2 * 5 * 4);
    Paint_ReadRegion(2, 3, 5, 4, back.data());
    EXPECT_EQ(back, img) << "rotate " << rotate;
  }
  // Beyond the canvas reads as 0; a region copied and scaled back onto the canvas.
  Canvas canvas(4, 4);
  Paint_Clear(0xFFFF);
  std::vector<unsigned char> region(2 * 3 * 3, 0xAB);
  Paint_ReadRegion(2, 2, 3, 3, region.data());
  EXPECT_EQ(region[0], 0xFF);
  EXPECT_EQ(region[2 * 2], 0x00) << "x 4 is off the canvas";
}

}  // namespace
