// A mapped point painted through Paint_SetPixel must land in the buffer cell under the finger: panel
// column 171 - touch x, panel row touch y, for the whole 172 x 320 canvas shown at the panel's origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "touch_map.h"

namespace {

constexpr uint16_t kWidth = 172;
constexpr uint16_t kHeight = 320;
// Must differ from the background 0, because inked() recognises a painted cell only by its being
// non-zero.
constexpr uint16_t kInk = 0x1234;

struct Touch {
  uint16_t x, y;
};

// Corners, edges and an asymmetric interior point, so a swapped or mirrored axis shows.
constexpr Touch kTouches[] = {{0, 0}, {171, 0}, {0, 319}, {171, 319}, {100, 50}, {3, 200}, {160, 7}};

// Paint is global and draws into this fixture's cells, so SetUp points it at the new buffer before
// each test.
class TouchMap : public ::testing::Test {
 protected:
  void SetUp() override { Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16); }

  // Cells holding something other than the background.
  std::vector<size_t> inked() const {
    std::vector<size_t> found;
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i] != 0) found.push_back(i);
    return found;
  }

  // One 16-bit cell per pixel, row after row. GoogleTest builds a new fixture for each test, so
  // every test starts with all cells at 0.
  std::vector<uint16_t> cells = std::vector<uint16_t>(size_t{kWidth} * kHeight, 0);
};

TEST_F(TouchMap, PaintedPointLiesUnderTheFingerForEveryRotationAndMirroring) {
  for (uint16_t rotate : {0, 90, 180, 270}) {
    for (uint8_t mirror : {MIRROR_NONE, MIRROR_HORIZONTAL, MIRROR_VERTICAL, MIRROR_ORIGIN}) {
      for (const Touch t : kTouches) {
        const std::string where = "rotate " + std::to_string(rotate) + ", mirror " + std::to_string(mirror) +
                                  ", touch (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
        // Wipes the ink of the previous touch, which inked() would otherwise report as a second
        // cell.
        std::fill(cells.begin(), cells.end(), 0);
        Paint_NewImage(cells.data(), kWidth, kHeight, 0, 0, 16);
        Paint_SetRotate(rotate);
        Paint_SetMirroring(mirror);
        uint16_t x = 0;
        uint16_t y = 0;
        // Stops the test on a refusal, since x and y would then hold no mapped point to paint.
        ASSERT_TRUE(touch_map_to_canvas(&Paint, t.x, t.y, &x, &y)) << where;
        // Paint's own size is the bound, not kWidth and kHeight: at 90 and 270 degrees the canvas
        // is 320 wide and 172 high.
        EXPECT_LT(x, Paint.Width) << where;
        EXPECT_LT(y, Paint.Height) << where;
        Paint_SetPixel(x, y, kInk);
        // Touch (100, 50) is panel column 71, row 50, so cell 71 + 50 * 172 = 8671. Comparing the
        // whole list also catches a missing pixel or a stray one.
        const size_t under_finger = size_t{171u - t.x} + size_t{t.y} * kWidth;
        EXPECT_EQ(inked(), std::vector<size_t>{under_finger}) << where;
      }
    }
  }
}

// Expected coordinates are literals here, so an error shared by the mapping and Paint_SetPixel,
// which would cancel out in a painted round trip, still shows. At rotation 180, touch (100, 50) is
// column 71, row 50, giving x = 171 - 71 = 100 and y = 319 - 50 = 269. Mirroring flips the panel's
// column, not the canvas x: at rotation 90 the column runs along canvas y, so the last case moves
// y from 0 to 171.
TEST_F(TouchMap, KnownPointsWrittenOut) {
  struct Case {
    const char *name;
    uint16_t rotate;
    uint8_t mirror;
    Touch touch;
    uint16_t x, y;
  };
  const Case cases[] = {
      {"demo mapping at rotation 0", 0, MIRROR_NONE, {100, 50}, 71, 50},
      {"rotation 90: top-right of the panel is the origin", 90, MIRROR_NONE, {0, 0}, 0, 0},
      {"rotation 90: bottom-left is the far corner", 90, MIRROR_NONE, {171, 319}, 319, 171},
      {"rotation 180", 180, MIRROR_NONE, {100, 50}, 100, 269},
      {"rotation 270", 270, MIRROR_NONE, {100, 50}, 269, 71},
      {"horizontal mirror undoes the controller's mirroring", 0, MIRROR_HORIZONTAL, {100, 50}, 100, 50},
      {"rotation 90 with horizontal mirror", 90, MIRROR_HORIZONTAL, {0, 0}, 0, 171},
  };
  for (const Case &c : cases) {
    Paint_SetRotate(c.rotate);
    Paint_SetMirroring(c.mirror);
    uint16_t x = 0;
    uint16_t y = 0;
    ASSERT_TRUE(touch_map_to_canvas(&Paint, c.touch.x, c.touch.y, &x, &y)) << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

TEST_F(TouchMap, RefusesPointsOffTheCanvasAndUnusableGeometry) {
  struct Case {
    const char *name;
    uint16_t buffer_width, buffer_height, rotate, mirror;
    Touch touch;
  };
  const Case cases[] = {
      {"x past the panel's last column", kWidth, kHeight, 0, MIRROR_NONE, {172, 10}},
      {"x that the controller would wrap", kWidth, kHeight, 90, MIRROR_NONE, {4095, 10}},
      {"y past the panel's last row", kWidth, kHeight, 0, MIRROR_NONE, {10, 320}},
      {"finger beside a canvas narrower than the panel", 100, kHeight, 0, MIRROR_NONE, {10, 10}},
      {"finger below a canvas shorter than the panel", kWidth, 100, 270, MIRROR_NONE, {10, 100}},
      {"rotation that Paint_SetPixel does not draw with", kWidth, kHeight, 45, MIRROR_NONE, {10, 10}},
      {"mirroring outside the four values", kWidth, kHeight, 0, 4, {10, 10}},
  };
  for (const Case &c : cases) {
    Paint_NewImage(cells.data(), c.buffer_width, c.buffer_height, c.rotate, 0, 16);
    // Written straight into the struct so that the out-of-range value 4 reaches the mapping
    // whatever the setter does with it.
    Paint.Mirror = c.mirror;
    // Arbitrary non-zero marks: a refused point must leave both outputs as they were.
    uint16_t x = 7;
    uint16_t y = 9;
    EXPECT_FALSE(touch_map_to_canvas(&Paint, c.touch.x, c.touch.y, &x, &y)) << c.name;
    EXPECT_EQ(x, 7) << c.name;
    EXPECT_EQ(y, 9) << c.name;
  }
}

TEST_F(TouchMap, SmallerCanvasMapsWhereItIsShown) {
  // A 100-column canvas shown at the panel's origin covers panel columns 0 to 99, that is touch x
  // 72 to 171.
  Paint_NewImage(cells.data(), 100, 50, 180, 0, 16);
  uint16_t x = 0;
  uint16_t y = 0;
  ASSERT_TRUE(touch_map_to_canvas(&Paint, 72, 0, &x, &y));
  Paint_SetPixel(x, y, kInk);
  // Touch x 72 is panel column 171 - 72 = 99 in row 0, the last cell of the buffer's first row.
  EXPECT_EQ(inked(), std::vector<size_t>{99});
}

}  // namespace
