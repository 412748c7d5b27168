// Points, lines, rectangles and circles: blocks, paths, passes, range tests and their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_fixture.h"

namespace {

using canvas_test::Canvas;
using canvas_test::kInk;
using canvas_test::lines;
using canvas_test::printed;

using Points = std::vector<std::pair<int, int>>;

// The text ends in a bare \r; lines() adds the newline and repeats the text n times, so n is the
// number of refused calls.
constexpr const char *kPointMessage = "Debug : Paint_DrawPoint Input exceeds the normal display range\r";
constexpr const char *kLineMessage = "Debug : Paint_DrawLine Input exceeds the normal display range\r";
constexpr const char *kRectangleMessage = "Debug : Input exceeds the normal display range\r";
constexpr const char *kCircleMessage = "Debug : Paint_DrawCircle Input exceeds the normal display range\r";

// The pixels of the given points each drawn as a DOT_PIXEL_1X1, DOT_FILL_AROUND block: the two
// pixels (x - 1, y - 1) and (x - 1, y).
Points one_pixel_blocks(const Points &points) {
  // A point in column 0 or row 0 gives -1 here, so picture_of has to ignore pixels off the canvas.
  // It must also accept repeats: points at y = 2 and y = 3 of one column both list (x - 1, 2).
  Points pixels;
  for (auto [x, y] : points) {
    pixels.emplace_back(x - 1, y - 1);
    pixels.emplace_back(x - 1, y);
  }
  return pixels;
}

// Both ends are included, and an end before its start gives no pixels. The size 1 row of kBlocks
// relies on this: its right-up block is rectangle(19, 18, 19, 18).
Points rectangle(int left, int right, int top, int bottom) {
  Points pixels;
  for (int x = left; x <= right; ++x) {
    for (int y = top; y <= bottom; ++y) pixels.emplace_back(x, y);
  }
  return pixels;
}

Points shifted(Points points, int dx, int dy) {
  for (auto &[x, y] : points) x += dx, y += dy;
  return points;
}

// ---- Points ----------------------------------------------------------------------------------

struct BlockRow {
  // For size n the AROUND block runs from -n to n - 2 across and from -n to n - 1 down, so it is
  // not centred on the point. Size 3 at (20, 20) covers columns 17 to 21 and rows 17 to 22.
  uint32_t size;
  int around_left, around_right, around_top, around_bottom;  // offsets from the point
  // The side is n - 1 pixels: for a point at (20, 20), size 2 gives the single pixel (19, 19) and
  // size 1 gives nothing.
  int rightup_side;                                           // from (-1, -1)
};

constexpr BlockRow kBlocks[] = {
    {1, -1, -1, -1, 0, 0}, {2, -2, 0, -2, 1, 1}, {3, -3, 1, -3, 2, 2}, {4, -4, 2, -4, 3, 3},
    {5, -5, 3, -5, 4, 4},  {6, -6, 4, -6, 5, 5}, {7, -7, 5, -7, 6, 6}, {8, -8, 6, -8, 7, 7},
};

TEST(ShapesPoint, BlockOfEachSizeAndStyle) {
  for (const BlockRow &row : kBlocks) {
    SCOPED_TRACE(testing::Message() << "size " << row.size);
    {
      Canvas canvas(40, 40);
      Paint_DrawPoint(20, 20, kInk, static_cast<DOT_PIXEL>(row.size), DOT_FILL_AROUND);
      EXPECT_EQ(canvas.picture(), canvas.picture_of(rectangle(20 + row.around_left, 20 + row.around_right,
                                                              20 + row.around_top, 20 + row.around_bottom)));
    }
    // The raw values 0 and 7 must give the same block as DOT_FILL_RIGHTUP; they are neither
    // refused nor treated as DOT_FILL_AROUND.
    for (uint32_t style : {uint32_t{DOT_FILL_RIGHTUP}, 0u, 7u}) {
      SCOPED_TRACE(testing::Message() << "style " << style);
      Canvas canvas(40, 40);
      Paint_DrawPoint(20, 20, kInk, static_cast<DOT_PIXEL>(row.size), static_cast<DOT_STYLE>(style));
      EXPECT_EQ(canvas.picture(), canvas.picture_of(rectangle(19, 18 + row.rightup_side, 19, 18 + row.rightup_side)));
    }
  }
}

TEST(ShapesPoint, EdgesOfTheCanvas) {
  struct Case {
    const char *name;
    uint16_t x, y;
    uint32_t size;
    Points pixels;
    size_t messages;
  };
  // A coordinate is refused only when greater than the width or height. Size 2 at (5, 12) passes
  // and would fill rows 10 to 13, of which 12 and 13 are cut off without a message. Size 3 at (0,
  // 0) spans columns -3 to 1 and rows -3 to 2, so columns 0 to 1 and rows 0 to 2 remain.
  const Case cases[] = {
      {"the point's own pixel is not drawn", 10, 10, 1, {{9, 9}, {9, 10}}, 0},
      {"left of column 0 wraps and is dropped", 0, 10, 1, {}, 0},
      {"x equal to the width passes", 20, 5, 1, {{19, 4}, {19, 5}}, 0},
      {"y equal to the height passes", 5, 12, 2, rectangle(3, 5, 10, 11), 0},
      {"x beyond the width", 21, 5, 1, {}, 1},
      {"y beyond the height", 5, 13, 1, {}, 1},
      {"largest coordinate", 65535, 0, 8, {}, 1},
      {"a block cut at the corner", 0, 0, 3, rectangle(0, 1, 0, 2), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(20, 12);
    EXPECT_EQ(printed([&] { Paint_DrawPoint(c.x, c.y, kInk, static_cast<DOT_PIXEL>(c.size), DOT_FILL_AROUND); }),
              lines(kPointMessage, c.messages));
    EXPECT_EQ(canvas.picture(), canvas.picture_of(c.pixels));
  }
}

// ---- Lines -----------------------------------------------------------------------------------

struct LineCase {
  const char *name;
  uint16_t x0, y0, x1, y1;
  Points points;  // handed to Paint_DrawPoint, in order
};

// The path depends on slope and direction. (0, 0) to (2, 1) stops at (1, 1), while (0, 0) to (3,
// 1) reaches its end, and (2, 1) to (0, 0) visits (2, 1) and (1, 0), which are not the forward
// points reversed.
const LineCase kLines[] = {
    {"end point skipped", 0, 0, 2, 1, {{0, 0}, {1, 1}}},
    {"shallow", 0, 0, 3, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
    {"long shallow",
     0,
     0,
     10,
     3,
     {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}}},
    {"steep",
     0,
     0,
     3,
     10,
     {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}, {3, 10}}},
    {"backwards", 2, 1, 0, 0, {{2, 1}, {1, 0}}},
    {"one point", 5, 5, 5, 5, {{5, 5}}},
    {"horizontal backwards", 6, 4, 1, 4, {{6, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4}}},
    {"vertical", 3, 0, 3, 4, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
    {"diagonal up", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
};

TEST(ShapesLine, PointsOfTheWorkedPaths) {
  for (const LineCase &c : kLines) {
    SCOPED_TRACE(c.name);
    Canvas canvas(16, 16);
    // Shifted by (2, 2) so that every block lies inside the canvas.
    EXPECT_EQ(printed([&] { Paint_DrawLine(c.x0 + 2, c.y0 + 2, c.x1 + 2, c.y1 + 2, kInk, DOT_PIXEL_1X1,
                                           LINE_STYLE_SOLID); }),
              "");
    EXPECT_EQ(canvas.picture(), canvas.picture_of(one_pixel_blocks(shifted(c.points, 2, 2))));
  }
}

// Points 3, 6, 9, ... of a dotted line are painted in 0xFFFF, each block over the ones before.
TEST(ShapesLine, DottedLinesPaintEveryThirdPointWhite) {
  {
    // Eleven points, x = 10 to 20, paint columns 9 to 19 in rows 9 and 10. The third, sixth and
    // ninth are white, hence the w in columns 11, 14 and 17.
    Canvas canvas(24, 12);
    Paint_DrawLine(10, 10, 20, 10, kInk, DOT_PIXEL_1X1, LINE_STYLE_DOTTED);
    const std::string blank = std::string(24, '.') + "\n";
    const std::string row = ".........##w##w##w##....\n";  // points 12, 15 and 18 in column x - 1
    std::string expected;
    for (int y = 0; y < 12; ++y) expected += y == 9 || y == 10 ? row : blank;
    EXPECT_EQ(canvas.picture(), expected);
  }
  // Wider blocks overlap: the white block of point 3 covers part of point 2's, and point 4's
  // covers part of point 3's.
  Canvas canvas(12, 8);
  // The point at x = 5 paints columns 3 to 5 white, then x = 6 puts ink over 4 to 6, so only
  // column 3 stays white. In the same way x = 8 keeps only column 6.
  Paint_DrawLine(3, 4, 9, 4, kInk, DOT_PIXEL_2X2, LINE_STYLE_DOTTED);
  EXPECT_EQ(canvas.picture(),
            "............\n"
            "............\n"
            ".##w##w###..\n"
            ".##w##w###..\n"
            ".##w##w###..\n"
            ".##w##w###..\n"
            "............\n"
            "............\n");
}

TEST(ShapesLine, EveryEndIsRangeTested) {
  struct Case {
    uint16_t x0, y0, x1, y1;
    bool refused;
  };
  // One end out of range refuses the whole line, but equality with the width or height passes. The
  // one-point line at (20, 12) still marks pixel (19, 11), so the canvas must not be untouched
  // there.
  for (Case c : {Case{21, 0, 0, 0, true}, Case{0, 13, 0, 0, true}, Case{0, 0, 21, 0, true}, Case{0, 0, 0, 13, true},
                 Case{65535, 0, 0, 0, true}, Case{20, 12, 20, 12, false}, Case{0, 12, 20, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    Canvas canvas(20, 12);
    EXPECT_EQ(printed([&] { Paint_DrawLine(c.x0, c.y0, c.x1, c.y1, kInk, DOT_PIXEL_1X1, LINE_STYLE_SOLID); }),
              c.refused ? lines(kLineMessage) : "");
    EXPECT_EQ(canvas.untouched(), c.refused);
  }
}

// ---- Rectangles ------------------------------------------------------------------------------

TEST(ShapesRectangle, FilledStopsAboveTheLastRowAndTheOutlineIncludesIt) {
  // For corners (10, 10) and (20, 15) the fill takes rows 10 to 14 and the outline also row 15.
  // With one-pixel blocks the filled shape ends at pixel row 14, the outline at 15.
  Points filled, outline;
  for (int y = 10; y <= 14; ++y) {
    for (int x = 10; x <= 20; ++x) filled.emplace_back(x, y);
  }
  for (int x = 10; x <= 20; ++x) outline.insert(outline.end(), {{x, 10}, {x, 15}});
  for (int y = 10; y <= 15; ++y) outline.insert(outline.end(), {{10, y}, {20, y}});
  struct Case {
    uint32_t fill;
    const Points *points;
  };
  // A fill value of 2 fills a rectangle, whereas Paint_DrawCircle draws an outline for it, so the
  // two functions cannot share one test of the fill value.
  for (Case c : {Case{DRAW_FILL_FULL, &filled}, Case{2, &filled}, Case{DRAW_FILL_EMPTY, &outline}}) {
    SCOPED_TRACE(c.fill);
    Canvas canvas(24, 20);
    Paint_DrawRectangle(10, 10, 20, 15, kInk, DOT_PIXEL_1X1, static_cast<DRAW_FILL>(c.fill));
    EXPECT_EQ(canvas.picture(), canvas.picture_of(one_pixel_blocks(*c.points)));
  }
}

TEST(ShapesRectangle, CornersInEitherOrder) {
  std::string first;
  for (auto [x0, y0, x1, y1] : {std::tuple{3, 2, 9, 7}, {9, 7, 3, 2}, {9, 2, 3, 7}, {3, 7, 9, 2}}) {
    Canvas canvas(12, 10);
    Paint_DrawRectangle(x0, y0, x1, y1, kInk, DOT_PIXEL_2X2, DRAW_FILL_EMPTY);
    if (first.empty()) first = canvas.picture();
    EXPECT_EQ(canvas.picture(), first) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
  // Filled, the rows run from Ystart down, so only Ystart above Yend fills anything.
  Canvas canvas(12, 10);
  Paint_DrawRectangle(9, 7, 3, 2, kInk, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  Paint_DrawRectangle(3, 5, 9, 5, kInk, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  EXPECT_TRUE(canvas.untouched());
  // Xstart may be the larger. Rows 2 and 3 are drawn over columns 3 to 9, and the block offsets
  // turn that into pixel columns 2 to 8 and rows 1 to 3.
  Paint_DrawRectangle(9, 2, 3, 4, kInk, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  EXPECT_EQ(canvas.picture(), canvas.picture_of(rectangle(2, 8, 1, 3)));
}

TEST(ShapesRectangle, OneCornerBeyondTheCanvasDrawsNothing) {
  struct Corners {
    uint16_t x0, y0, x1, y1;
  };
  for (Corners c : {Corners{0, 0, 13, 5}, Corners{0, 0, 5, 11}, Corners{13, 0, 5, 5}, Corners{0, 11, 5, 5}}) {
    for (uint32_t fill : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " fill " << fill);
      Canvas canvas(12, 10);
      // Exactly one message is expected: the corners are tested before any edge or row is drawn,
      // or line messages would be mixed in.
      EXPECT_EQ(printed([&] {
                  Paint_DrawRectangle(c.x0, c.y0, c.x1, c.y1, kInk, DOT_PIXEL_1X1, static_cast<DRAW_FILL>(fill));
                }),
                lines(kRectangleMessage));
      EXPECT_TRUE(canvas.untouched());
    }
  }
}

// ---- Circles ---------------------------------------------------------------------------------

struct Pass {
  // Offsets from the centre for one step along an eighth of the circle: x grows by one each pass,
  // y stays or drops, and the passes end before x exceeds y.
  int x, y;
};

// The eight points of each pass around (cx, cy), for s from `from(pass)` to y in place of y.
Points circle_points(int cx, int cy, const std::vector<Pass> &passes, bool filled) {
  Points points;
  for (Pass p : passes) {
    // An outline uses s = y alone. A fill sweeps s from x to y, so pass {3, 4} adds sixteen
    // points, for s = 3 and s = 4. Repeats are kept: with x = 0 the eight outline points are four
    // distinct ones.
    for (int s = filled ? p.x : p.y; s <= p.y; ++s) {
      points.insert(points.end(), {{cx + p.x, cy + s},
                                   {cx - p.x, cy + s},
                                   {cx - s, cy + p.x},
                                   {cx - s, cy - p.x},
                                   {cx - p.x, cy - s},
                                   {cx + p.x, cy - s},
                                   {cx + s, cy - p.x},
                                   {cx + s, cy + p.x}});
    }
  }
  return points;
}

const std::vector<Pass> kRadius5 = {{0, 5}, {1, 5}, {2, 5}, {3, 4}};
const std::vector<Pass> kRadius10 = {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}};

TEST(ShapesCircle, PassesOfTheWorkedRadii) {
  struct Case {
    const char *name;
    uint16_t radius;
    const std::vector<Pass> *passes;
    uint32_t fill;
  };
  const std::vector<Pass> radius0 = {{0, 0}};
  for (Case c : {Case{"r5", 5, &kRadius5, DRAW_FILL_EMPTY}, Case{"r5 filled", 5, &kRadius5, DRAW_FILL_FULL},
                 Case{"r10", 10, &kRadius10, DRAW_FILL_EMPTY}, Case{"r10 filled", 10, &kRadius10, DRAW_FILL_FULL},
                 Case{"r10 fill 2 is an outline", 10, &kRadius10, 2}, Case{"r0", 0, &radius0, DRAW_FILL_EMPTY},
                 Case{"r0 filled", 0, &radius0, DRAW_FILL_FULL}}) {
    SCOPED_TRACE(c.name);
    Canvas canvas(30, 30);
    EXPECT_EQ(printed([&] { Paint_DrawCircle(15, 15, c.radius, kInk, DOT_PIXEL_1X1, static_cast<DRAW_FILL>(c.fill)); }),
              "");
    // Only DRAW_FILL_FULL selects the filled points, so fill 2 is compared with the outline.
    // Radius 10 around (15, 15) stays within 5 to 25, so no point is refused.
    EXPECT_EQ(canvas.picture(),
              canvas.picture_of(one_pixel_blocks(circle_points(15, 15, *c.passes, c.fill == DRAW_FILL_FULL))));
  }
  Canvas canvas(60, 60);
  Paint_DrawCircle(50, 50, 0, kInk, DOT_PIXEL_1X1, DRAW_FILL_FULL);
  EXPECT_EQ(canvas.picture(), canvas.picture_of({{49, 49}, {49, 50}}));
}

TEST(ShapesCircle, OutlineWidthAndFilledIgnoringIt) {
  Canvas canvas(30, 30);
  Paint_DrawCircle(15, 15, 5, kInk, DOT_PIXEL_3X3, DRAW_FILL_EMPTY);
  Points pixels;
  for (auto [x, y] : circle_points(15, 15, kRadius5, false)) {
    for (const auto &pixel : rectangle(x - 3, x + 1, y - 3, y + 2)) pixels.push_back(pixel);
  }
  EXPECT_EQ(canvas.picture(), canvas.picture_of(pixels));

  Canvas filled(30, 30);
  // DOT_PIXEL_8X8 is passed, yet one-pixel blocks are expected: the dot size thickens an outline
  // but must not widen a filled circle.
  Paint_DrawCircle(15, 15, 5, kInk, DOT_PIXEL_8X8, DRAW_FILL_FULL);
  EXPECT_EQ(filled.picture(), filled.picture_of(one_pixel_blocks(circle_points(15, 15, kRadius5, true))));
}

TEST(ShapesCircle, CentreTestsAndRefusedPoints) {
  struct Case {
    const char *name;
    uint16_t cx, cy;
    uint32_t fill;
    std::string printed;
  };
  // The centre tests differ by axis: y equal to the height is refused, x equal to the width is
  // accepted. Once the centre passes, each of the 32 outline points is tested on its own, so part
  // of a circle can be drawn.
  const Case cases[] = {
      {"y equal to the height", 10, 60, DRAW_FILL_EMPTY, lines(kCircleMessage)},
      {"x beyond the width", 41, 10, DRAW_FILL_FULL, lines(kCircleMessage)},
      // The 14 points right of the canvas: cx + y in every pass, cx + x in all but the first.
      {"x equal to the width", 40, 30, DRAW_FILL_EMPTY, lines(kPointMessage, 14)},
      // Of the 32 points, the 10 left of column 0 wrap to large values and are refused.
      {"near the left edge", 2, 50, DRAW_FILL_EMPTY, lines(kPointMessage, 10)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 60);
    EXPECT_EQ(printed([&] { Paint_DrawCircle(c.cx, c.cy, 5, kInk, DOT_PIXEL_1X1, static_cast<DRAW_FILL>(c.fill)); }),
              c.printed);
    if (c.printed == lines(kCircleMessage)) {
      EXPECT_TRUE(canvas.untouched());
      continue;
    }
    Points kept;
    for (auto [x, y] : circle_points(c.cx, c.cy, kRadius5, false)) {
      // The points are plain ints here, so those left of column 0 are negative, not wrapped. Only
      // x needs filtering, as y stays within 25 to 55 on a canvas 60 high. 40 is included because
      // Paint_DrawPoint accepts x equal to the width.
      if (x >= 0 && x <= 40) kept.emplace_back(x, y);
    }
    EXPECT_EQ(canvas.picture(), canvas.picture_of(one_pixel_blocks(kept)));
  }
}

// ---- Sizes and radii the shapes have no table for ---------------------------------------------

TEST(ShapesOutOfRange, SizeZeroDrawsNothing) {
  Canvas canvas(20, 20);
  const auto zero = static_cast<DOT_PIXEL>(0);
  // One canvas and one capture serve all six calls, so a pixel or message from any of them fails
  // the test.
  EXPECT_EQ(printed([&] {
              Paint_DrawPoint(10, 10, kInk, zero, DOT_FILL_AROUND);
              Paint_DrawPoint(10, 10, kInk, zero, DOT_FILL_RIGHTUP);
              Paint_DrawLine(0, 0, 19, 7, kInk, zero, LINE_STYLE_DOTTED);
              Paint_DrawRectangle(2, 2, 9, 9, kInk, zero, DRAW_FILL_EMPTY);
              Paint_DrawRectangle(2, 2, 9, 9, kInk, zero, DRAW_FILL_FULL);
              Paint_DrawCircle(10, 10, 4, kInk, zero, DRAW_FILL_EMPTY);
            }),
            "");
  EXPECT_TRUE(canvas.untouched());
}

TEST(ShapesOutOfRange, LargerSizesFollowTheBlockRule) {
  Canvas canvas(40, 40);
  // The AROUND rule carried on: 20 - 9 = 11, 20 + 9 - 2 = 27 and 20 + 9 - 1 = 28.
  Paint_DrawPoint(20, 20, kInk, static_cast<DOT_PIXEL>(9), DOT_FILL_AROUND);
  EXPECT_EQ(canvas.picture(), canvas.picture_of(rectangle(11, 27, 11, 28)));
  Canvas rightup(40, 40);
  Paint_DrawPoint(20, 20, kInk, static_cast<DOT_PIXEL>(12), DOT_FILL_RIGHTUP);
  EXPECT_EQ(rightup.picture(), rightup.picture_of(rectangle(19, 29, 19, 29)));
}

TEST(ShapesOutOfRange, HugeSizesCoverTheCanvas) {
  // Block bounds worked out in 32 bits would wrap at this size: 3 + 0xFFFFFFFF - 2 is exactly
  // 2^32, which becomes 0.
  const auto huge = static_cast<DOT_PIXEL>(0xFFFFFFFFu);
  const auto whole = [](Canvas &canvas) { return canvas.picture_of(rectangle(0, 19, 0, 9)); };
  {
    Canvas canvas(20, 10);
    // By the rule for small sizes this block would start at (2, 2); here the rows and columns
    // before that must be covered as well.
    Paint_DrawPoint(3, 3, kInk, huge, DOT_FILL_RIGHTUP);
    EXPECT_EQ(canvas.picture(), whole(canvas));
  }
  {
    // The last of the three points is white and paints over the first two.
    Canvas canvas(20, 10);
    Paint_DrawLine(0, 5, 2, 5, kInk, huge, LINE_STYLE_DOTTED);
    std::string white = whole(canvas);
    std::replace(white.begin(), white.end(), '#', 'w');
    EXPECT_EQ(canvas.picture(), white);
  }
  Canvas canvas(20, 10);
  Paint_DrawCircle(5, 5, 3, kInk, huge, DRAW_FILL_EMPTY);
  EXPECT_EQ(canvas.picture(), whole(canvas));
}

// With the logical size set beyond the buffer every pixel goes through the gateway one at a time:
// a huge block must still end, and only the gateway's own message is printed.
TEST(ShapesOutOfRange, HugeSizesOnAMismatchedCanvas) {
  Canvas canvas(4, 3);
  // The buffer stays four pixels wide, so columns 4 and 5 are within the logical width but outside
  // the buffer.
  Paint.Width = 6;
  const std::string out =
      printed([] { Paint_DrawPoint(2, 1, kInk, static_cast<DOT_PIXEL>(0xFFFFFFFFu), DOT_FILL_AROUND); });
  EXPECT_EQ(canvas.picture(), "####\n####\n####\n");
  const std::string line = lines("Debug : Exceeding display boundaries\r");
  // Empty output would match zero copies below, so it is ruled out first. The number of messages
  // is taken from the output's length, and the text must then be that many whole copies.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out, lines("Debug : Exceeding display boundaries\r", out.size() / line.size()));
}

TEST(ShapesOutOfRange, RadiiFrom8346AreRefused) {
  for (uint16_t radius : {8346, 20000, 32768, 65535}) {
    for (uint32_t fill : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << radius << (fill ? " filled" : ""));
      Canvas canvas(20, 20);
      EXPECT_EQ(printed([&] { Paint_DrawCircle(10, 10, radius, kInk, DOT_PIXEL_1X1, static_cast<DRAW_FILL>(fill)); }),
                lines(kCircleMessage));
      EXPECT_TRUE(canvas.untouched());
    }
  }
  // The largest radius in range is drawn: its 8 points per pass all lie far off this canvas.
  Canvas canvas(20, 20);
  const std::string out = printed([] { Paint_DrawCircle(10, 10, 8345, kInk, DOT_PIXEL_1X1, DRAW_FILL_EMPTY); });
  // The first line is enough: a point message shows that the radius passed and drawing began,
  // where a refused radius prints the circle message.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), lines(kPointMessage));
}

}  // namespace
