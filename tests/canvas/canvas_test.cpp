// The canvas: coordinate mapping, the two pixel layouts, the whole-buffer operations, messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_fixture.h"

namespace {

using canvas_test::Canvas;
using canvas_test::kBackgroundCell;
using canvas_test::kInk;
using canvas_test::kInkCell;
using canvas_test::lines;
using canvas_test::printed;

// Checks the canvas by drawing into a plain cell buffer and comparing raw cells, a text picture or
// printed messages with worked values. The drawing calls act on one global, Paint, which each
// Canvas sets up with size, rotation and depth, so a test makes its Canvas first and changes
// mirroring or other Paint fields afterwards. Calls that print run inside printed, which hands
// back their text to be compared or dropped. The rows below drive both the write test and the read
// test, and the last test replays the bulk drawing calls one pixel at a time.
struct MappingCase {
  const char *name;
  uint16_t rotate;
  uint8_t mirror;
  uint16_t x, y;            // logical
  unsigned cell_x, cell_y;  // where it lands in the 172 x 320 buffer
};

// Rotation picks the cell first and mirroring then flips it within the buffer. At 90 degrees a
// point lands at column 171 - y, row x, so (0, 0) gives (171, 0), and MIRROR_HORIZONTAL turns
// column 171 into 0. At 270 degrees the column is y and the row 319 - x, so (0, 7) gives (7, 319).
constexpr MappingCase kMappings[] = {
    {"r0 last cell", 0, MIRROR_NONE, 171, 319, 171, 319},
    {"r0 origin", 0, MIRROR_NONE, 0, 0, 0, 0},
    {"r90 origin", 90, MIRROR_NONE, 0, 0, 171, 0},
    {"r90 far corner", 90, MIRROR_NONE, 319, 171, 0, 319},
    {"r90 x moves down", 90, MIRROR_NONE, 5, 0, 171, 5},
    {"r90 horizontal origin", 90, MIRROR_HORIZONTAL, 0, 0, 0, 0},
    {"r180 origin", 180, MIRROR_NONE, 0, 0, 171, 319},
    {"r180 point", 180, MIRROR_NONE, 10, 20, 161, 299},
    {"r270 origin", 270, MIRROR_NONE, 0, 0, 0, 319},
    {"r270 y moves right", 270, MIRROR_NONE, 0, 7, 7, 319},
    {"r0 horizontal", 0, MIRROR_HORIZONTAL, 10, 20, 161, 20},
    {"r0 vertical", 0, MIRROR_VERTICAL, 10, 20, 10, 299},
    {"r0 origin mirror", 0, MIRROR_ORIGIN, 10, 20, 161, 299},
    {"r180 origin mirror", 180, MIRROR_ORIGIN, 10, 20, 10, 20},
    {"r270 vertical", 270, MIRROR_VERTICAL, 0, 0, 0, 0},
    {"r90 origin mirror", 90, MIRROR_ORIGIN, 0, 0, 0, 319},
};

TEST(CanvasMapping, EachRotationAndMirroringPutsALogicalPointInItsCell) {
  for (const MappingCase &c : kMappings) {
    SCOPED_TRACE(c.name);
    Canvas canvas(172, 320, c.rotate);
    // Paint_SetMirroring prints a message even when it succeeds; running it inside printed keeps
    // that text out of the test output.
    printed([&] { Paint_SetMirroring(c.mirror); });
    EXPECT_EQ(printed([&] { Paint_SetPixel(c.x, c.y, kInk); }), "");
    EXPECT_EQ(canvas.cell(c.cell_x, c.cell_y), kInkCell);
    // Putting the background back lets untouched() judge the rest of the buffer: a stray second
    // write would still show.
    canvas.cell(c.cell_x, c.cell_y) = kBackgroundCell;
    EXPECT_TRUE(canvas.untouched()) << "exactly one cell is written";
  }
}

TEST(CanvasGetPixel, ReadsTheColourOfTheCellEachMappingWrites) {
  for (const MappingCase &c : kMappings) {
    SCOPED_TRACE(c.name);
    Canvas canvas(172, 320, c.rotate);
    printed([&] { Paint_SetMirroring(c.mirror); });
    // The cell is set by hand, not through Paint_SetPixel, so an error shared by writing and
    // reading cannot cancel itself out.
    canvas.cell(c.cell_x, c.cell_y) = kInkCell;
    EXPECT_EQ(Paint_GetPixel(c.x, c.y), kInk);
    // Flipping the lowest bit of x gives a neighbour that stays in range for each row: 319 becomes
    // 318, 0 becomes 1, 10 becomes 11.
    EXPECT_NE(Paint_GetPixel(static_cast<uint16_t>(c.x ^ 1), c.y), kInk) << "a neighbour reads its own cell";
  }
  Canvas canvas(172, 320, 0);
  EXPECT_EQ(printed([&] { EXPECT_EQ(Paint_GetPixel(172, 0), 0); }), "") << "beyond the canvas: 0, silently";
}

TEST(CanvasMapping, LogicalSizeFollowsTheRotation) {
  struct Case {
    uint16_t rotate, width, height;
  };
  // 90 and 270 swap width and height. 45 is not a valid rotation, yet the canvas takes it and
  // swaps the sizes as well; that its points are then dropped is checked separately below.
  for (Case c : {Case{0, 172, 320}, Case{90, 320, 172}, Case{180, 172, 320}, Case{270, 320, 172},
                 Case{45, 320, 172}}) {
    SCOPED_TRACE(c.rotate);
    Canvas canvas(172, 320, c.rotate);
    EXPECT_EQ(Paint.Width, c.width);
    EXPECT_EQ(Paint.Height, c.height);
  }
}

TEST(CanvasMapping, PointsOutsideTheLogicalAreaAreDroppedSilently) {
  struct Case {
    uint16_t rotate, x, y;
  };
  // Mostly the first coordinate past an edge. The limit is the rotated size: x = 172 is outside at
  // 0 and 180 degrees but would be inside at 90, where the logical width is 320.
  for (Case c : {Case{0, 172, 0}, Case{0, 0, 320}, Case{0, 65535, 65535}, Case{90, 320, 0}, Case{90, 0, 172},
                 Case{270, 0, 172}, Case{180, 172, 5}}) {
    SCOPED_TRACE(testing::Message() << c.rotate << " (" << c.x << ", " << c.y << ")");
    Canvas canvas(172, 320, c.rotate);
    EXPECT_EQ(printed([&] { Paint_SetPixel(c.x, c.y, kInk); }), "");
    EXPECT_TRUE(canvas.untouched());
  }
}

TEST(CanvasMapping, InvalidRotationOrMirroringDropsEveryPointSilently) {
  {
    // The inner scope ends this canvas before the next one takes over the global Paint.
    Canvas canvas(8, 8, 45);
    EXPECT_EQ(printed([] { Paint_SetPixel(0, 0, kInk); }), "");
    EXPECT_TRUE(canvas.untouched());
  }
  Canvas canvas(8, 8);
  // Written straight into the field because Paint_SetMirroring refuses 4 and would leave the old
  // value.
  Paint.Mirror = 4;
  EXPECT_EQ(printed([] { Paint_SetPixel(0, 0, kInk); }), "");
  EXPECT_TRUE(canvas.untouched());
}

TEST(CanvasMapping, MappingChangesLaterPixelsOnlyAndSelectImageKeepsIt) {
  Canvas canvas(4, 3);
  Paint_SetPixel(0, 0, kInk);
  printed([] {
    Paint_SetRotate(180);
    Paint_SetMirroring(MIRROR_VERTICAL);
  });
  // On a 4 x 3 buffer, 180 degrees sends (0, 0) to (3, 2), and the vertical mirror then turns row
  // 2 into row 0. The new pixel lands at (3, 0), while the one drawn before the change stays at
  // (0, 0).
  Paint_SetPixel(0, 0, kInk);
  EXPECT_EQ(canvas.picture(), "#..#\n....\n....\n");

  std::vector<uint16_t> other(12, kBackgroundCell);
  Paint_SelectImage(other.data());
  EXPECT_EQ(Paint.Rotate, 180);
  EXPECT_EQ(Paint.Mirror, MIRROR_VERTICAL);
  // The same mapping in the new buffer: (1, 0) goes to (2, 2), then to (2, 0), which is index 2.
  Paint_SetPixel(1, 0, kInk);
  EXPECT_EQ(other[2], kInkCell);
}

TEST(CanvasLayout, SixteenBitCellsHoldTheColourWithItsBytesExchanged) {
  // A depth of 1 selects the packed layout; the other values tried here behave like 16.
  for (uint16_t depth : {16, 0, 8, 24, 2}) {
    SCOPED_TRACE(depth);
    Canvas canvas(3, 2, 0, depth);
    Paint_SetPixel(1, 1, 0xF800);
    EXPECT_EQ(canvas.cell(1, 1), 0x00F8);
    Paint_SetPixel(2, 1, kInk);
    EXPECT_EQ(canvas.cell(2, 1), kInkCell);
    unsigned char bytes[2];
    std::memcpy(bytes, &canvas.cell(2, 1), 2);
    // Ink is stored as the bytes 0x12, 0x34, and 0x12 | 0x34 << 8 is 0x3412. Reading through
    // memcpy checks the order in memory, which the cell's numeric value alone does not show.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x3412) << "read as bytes the buffer is high byte first";
  }
}

TEST(CanvasLayout, OneBitCellsHoldEightPixelsInTheirLowByte) {
  Canvas canvas(16, 4, 0, 1);
  canvas.cell(1, 2) = 0xAB01;
  // Pixel 10 lies in cell 10 / 8 = 1 of its row, at bit 0x80 >> (10 % 8) = 0x20. Rows are still 16
  // cells apart, so the index is 2 * 16 + 1 = 33. The other pixels in the low byte survive: 0x01 |
  // 0x20 = 0x21.
  Paint_SetPixel(10, 2, 0xFFFF);
  EXPECT_EQ(canvas.cells()[33], 0x0021) << "bit 0x20 set, high byte cleared";
  canvas.cell(1, 2) = 0xABFF;
  Paint_SetPixel(10, 2, 0);
  EXPECT_EQ(canvas.cells()[33], 0x00DF) << "bit 0x20 cleared, high byte cleared";
  Paint_SetPixel(0, 0, kInk);
  EXPECT_EQ(canvas.cell(0, 0), 0x0080 | (kBackgroundCell & 0xFF)) << "any non-zero colour sets the bit";
  // The last of the eight pixels in cell 1 is the lowest bit: 15 % 8 = 7 and 0x80 >> 7 = 0x01.
  Paint_SetPixel(15, 3, 1);
  EXPECT_EQ(canvas.cell(1, 3), 0x0001 | (kBackgroundCell & 0xFF));
}

TEST(CanvasClear, WritesTheColourUnchangedIntoEveryCell) {
  struct Case {
    const char *name;
    uint16_t rotate, depth, color;
  };
  for (Case c : {Case{"16-bit", 0, 16, 0xF800}, Case{"rotated", 90, 16, kInk}, Case{"1-bit", 0, 1, kInk},
                 Case{"1-bit white", 270, 1, 0xFFFF}}) {
    SCOPED_TRACE(c.name);
    Canvas canvas(9, 5, c.rotate, c.depth);
    printed([] { Paint_SetMirroring(MIRROR_ORIGIN); });
    Paint_Clear(c.color);
    // Clearing ignores rotation, mirroring and depth: all 9 * 5 = 45 cells take the full 16-bit
    // value, even in the one-bit layout.
    for (unsigned i = 0; i < 45; ++i) ASSERT_EQ(canvas.cells()[i], c.color) << "cell " << i;
  }
}

// Paint_Clear stores the colour as given, while Paint_SetPixel exchanges its bytes. To clear to
// what Paint_SetPixel stores for 0xF800, a caller has to pass 0x00F8.
TEST(CanvasClear, UsesTheOppositeByteOrderFromSetPixel) {
  Canvas canvas(2, 1);
  Paint_Clear(0xF800);
  Paint_SetPixel(1, 0, 0xF800);
  EXPECT_EQ(canvas.cell(0, 0), 0xF800);
  EXPECT_EQ(canvas.cell(1, 0), 0x00F8);
}

TEST(CanvasClearWindows, PaintsUpToButNotIncludingTheEnd) {
  struct Case {
    const char *name;
    uint16_t x0, y0, x1, y1;
    const char *picture;
  };
  // The start is included and the end is not, so 2..4 by 3..5 paints columns 2 and 3 of rows 3 and
  // 4. An end at or before its start paints nothing, and an end past the canvas is cut without a
  // message.
  const Case cases[] = {
      {"2x2", 2, 3, 4, 5, "......\n......\n......\n..##..\n..##..\n......\n"},
      {"empty columns", 2, 3, 2, 5, "......\n......\n......\n......\n......\n......\n"},
      {"empty rows", 2, 3, 4, 3, "......\n......\n......\n......\n......\n......\n"},
      {"reversed", 4, 5, 2, 3, "......\n......\n......\n......\n......\n......\n"},
      {"cut at the edge", 4, 4, 65535, 65535, "......\n......\n......\n......\n....##\n....##\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(6, 6);
    EXPECT_EQ(printed([&] { Paint_ClearWindows(c.x0, c.y0, c.x1, c.y1, kInk); }), "");
    EXPECT_EQ(canvas.picture(), c.picture);
  }
}

TEST(CanvasClearWindows, IsLogicalLikeSetPixel) {
  Canvas canvas(4, 6, 90);  // logical 6 x 4
  // Logical (0, 0) and (1, 0) map to column 3 - 0 = 3, rows 0 and 1, so a window two wide becomes
  // a strip two high.
  Paint_ClearWindows(0, 0, 2, 1, kInk);
  EXPECT_EQ(canvas.picture(), "...#\n...#\n....\n....\n....\n....\n");
}

// 2 x 2 image, low byte first: 0xF800, 0x1234 / 0x0001, 0xABCD.
constexpr unsigned char kImage2x2[] = {0x00, 0xF8, 0x34, 0x12, 0x01, 0x00, 0xCD, 0xAB};

TEST(CanvasDrawImage, CopiesLowByteFirstPixelsThroughTheGateway) {
  Canvas canvas(4, 3);
  EXPECT_EQ(printed([] { Paint_DrawImage(kImage2x2, 1, 1, 2, 2); }), "");
  // The bytes 0x00, 0xF8 are joined to 0xF800 and then exchanged by the pixel write, which leaves
  // 0x00F8 in the cell.
  EXPECT_EQ(canvas.cell(1, 1), 0x00F8);
  EXPECT_EQ(canvas.cell(2, 1), 0x3412);
  EXPECT_EQ(canvas.cell(1, 2), 0x0100);
  EXPECT_EQ(canvas.cell(2, 2), 0xCDAB);
  EXPECT_EQ(canvas.cell(0, 0), kBackgroundCell);
  EXPECT_EQ(canvas.cell(3, 1), kBackgroundCell);
}

TEST(CanvasDrawImage, ClipsToTheBufferOnTheRight) {
  Canvas canvas(172, 320);
  std::vector<unsigned char> image(2 * 150 * 150);
  for (size_t i = 0; i < 150 * 150; ++i) {
    image[2 * i] = static_cast<unsigned char>(i % 150);  // the image column in the low byte
    image[2 * i + 1] = 0xF8;
  }
  // Only 172 - 100 = 72 of the 150 columns fit, yet each row must still step over all 150 source
  // pixels. Stepping by 72 would start row 149 at pixel 10728, image column 78, and the column
  // numbers kept in the low bytes would give that away.
  Paint_DrawImage(image.data(), 100, 0, 150, 150);
  for (unsigned x = 0; x < 172; ++x) {
    // Colour 0xF8cc for image column cc, stored as 0xccF8.
    const uint16_t expected = x < 100 ? kBackgroundCell : static_cast<uint16_t>((x - 100) << 8 | 0xF8);
    ASSERT_EQ(canvas.cell(x, 149), expected) << "column " << x;
  }
  EXPECT_EQ(canvas.cell(100, 150), kBackgroundCell);
}

TEST(CanvasDrawImage, TestsTheBufferSizeAndTheLogicalSizeWhenRotated) {
  // Buffer 3 x 5, rotation 90: logical 5 x 3; targets need x < 3 and y < 5 (buffer) as well as
  // x < 5 and y < 3 (logical), so only the 3 x 3 corner of the 5 x 5 image is drawn.
  Canvas canvas(3, 5, 90);
  std::vector<unsigned char> image(2 * 25);
  for (size_t i = 0; i < 25; ++i) image[2 * i + 1] = 0x12, image[2 * i] = 0x34;
  Paint_DrawImage(image.data(), 0, 0, 5, 5);
  EXPECT_EQ(canvas.picture(), "###\n###\n###\n...\n...\n");
}

TEST(CanvasDrawImage, StartsBeyondTheBufferDrawNothing) {
  Canvas canvas(4, 3);
  Paint_DrawImage(kImage2x2, 4, 0, 2, 2);
  Paint_DrawImage(kImage2x2, 0, 3, 2, 2);
  // In 16 bits 65535 + 2 wraps to 1, so an end worked out that narrowly would seem to lie inside
  // the buffer.
  Paint_DrawImage(kImage2x2, 65535, 65535, 2, 2);
  EXPECT_TRUE(canvas.untouched());
}

// Bytes go to cells in buffer order, zero-extended (0x81 becomes 0x0081). The rotation, mirroring
// and one-bit depth set here must have no effect.
TEST(CanvasDrawBitMap, CopiesOneByteIntoEachCellAsStored) {
  Canvas canvas(3, 2, 90, 1);
  printed([] { Paint_SetMirroring(MIRROR_ORIGIN); });
  // Exactly WidthByte x HeightByte bytes, so a read beyond them is caught by the sanitizers.
  const std::vector<unsigned char> bytes = {0x00, 0x81, 0xFF, 0x12, 0x34, 0x56};
  Paint_DrawBitMap(bytes.data());
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(canvas.cells()[i], bytes[i]) << "cell " << i;
}

TEST(CanvasBeforeNewImage, NothingIsWritten) {
  // Empties the global state left by earlier tests. The null bitmap below would crash the test if
  // even one byte of it were read.
  Paint = PAINT{};
  EXPECT_EQ(printed([] {
              Paint_SetPixel(0, 0, kInk);
              Paint_Clear(kInk);
              Paint_DrawBitMap(nullptr);
              Paint_ClearWindows(0, 0, 10, 10, kInk);
            }),
            "");
}

TEST(CanvasMessages, RotationIsSetOrRefused) {
  Canvas canvas(172, 320);
  for (uint16_t r : {0, 90, 180, 270}) {
    EXPECT_EQ(printed([&] { Paint_SetRotate(r); }), "Debug : Set image Rotate " + std::to_string(r) + "\r\n");
    EXPECT_EQ(Paint.Rotate, r);
  }
  EXPECT_EQ(Paint.Width, 320);
  Paint.Mirror = MIRROR_HORIZONTAL;
  // The loop above ended at 270, so that rotation and its 320 x 172 size must survive each
  // refusal. 360 is refused too, not folded to 0.
  for (uint16_t r : {45, 1, 360, 65535}) {
    EXPECT_EQ(printed([&] { Paint_SetRotate(r); }), "Debug : rotate = 0, 90, 180, 270\r\n");
    EXPECT_EQ(Paint.Rotate, 270);
    EXPECT_EQ(Paint.Width, 320);
    EXPECT_EQ(Paint.Height, 172);
  }
  EXPECT_EQ(Paint.Mirror, MIRROR_HORIZONTAL) << "rotation leaves mirroring alone";
}

TEST(CanvasMessages, MirroringIsSetOrRefused) {
  Canvas canvas(4, 4);
  struct Case {
    uint8_t mirror;
    const char *message;
  };
  for (Case c : {Case{MIRROR_NONE, "Debug : mirror image x:none, y:none\r\n"},
                 Case{MIRROR_HORIZONTAL, "Debug : mirror image x:mirror, y:none\r\n"},
                 Case{MIRROR_VERTICAL, "Debug : mirror image x:none, y:mirror\r\n"},
                 Case{MIRROR_ORIGIN, "Debug : mirror image x:mirror, y:mirror\r\n"}}) {
    EXPECT_EQ(printed([&] { Paint_SetMirroring(c.mirror); }), c.message);
    EXPECT_EQ(Paint.Mirror, c.mirror);
  }
  // The last accepted value was MIRROR_ORIGIN, and a refused one must leave it in place.
  for (uint8_t m : {4, 255}) {
    EXPECT_EQ(printed([&] { Paint_SetMirroring(m); }),
              lines("Debug : mirror should be MIRROR_NONE, MIRROR_HORIZONTAL,         MIRROR_VERTICAL or "
                    "MIRROR_ORIGIN\r"));
    EXPECT_EQ(Paint.Mirror, MIRROR_ORIGIN);
  }
}

TEST(CanvasMessages, NewImageAndSelectImagePrintNothingAndLeaveTheBuffer) {
  std::vector<uint16_t> cells(6, kBackgroundCell);
  EXPECT_EQ(printed([&] {
              Paint_NewImage(cells.data(), 3, 2, 90, kInk, 16);
              Paint_SelectImage(cells.data());
            }),
            "");
  EXPECT_EQ(cells, std::vector<uint16_t>(6, kBackgroundCell));
  EXPECT_EQ(Paint.Color, kInk);
  EXPECT_EQ(Paint.Mirror, MIRROR_NONE);
  // The buffer width stays 3 although the rotation is 90: WidthByte and HeightByte describe the
  // buffer, while Width and Height follow the rotation. At this depth WidthByte counts cells, not
  // bytes.
  EXPECT_EQ(Paint.WidthByte, 3);
  EXPECT_EQ(Paint.HeightByte, 2);
}

// Should the logical size be set larger than the buffer, the gateway refuses each such pixel.
TEST(CanvasMessages, PixelsBeyondTheBufferAreRefusedOneByOne) {
  Canvas canvas(4, 3);
  Paint.Width = 6;
  EXPECT_EQ(printed([] { Paint_SetPixel(4, 0, kInk); }), lines("Debug : Exceeding display boundaries\r"));
  // The window covers columns 3, 4 and 5 of row 1. Column 3 exists and is painted; the other two
  // are refused with one message each.
  EXPECT_EQ(printed([] { Paint_ClearWindows(3, 1, 6, 2, kInk); }), lines("Debug : Exceeding display boundaries\r", 2));
  EXPECT_EQ(canvas.picture(), "....\n...#\n....\n");
}

// The bulk writes behind Paint_ClearWindows and Paint_DrawImage against one Paint_SetPixel per pixel.
TEST(CanvasBulkWrites, EqualOnePixelAtATimeAtEveryRotationMirroringAndLayout) {
  std::vector<unsigned char> image(2 * 7 * 5);
  // 37 is odd, so the 70 bytes all differ and a shifted or swapped pixel shows up.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 37 + 11);
  for (uint16_t depth : {16, 1}) {
    for (uint16_t rotate : {0, 90, 180, 270}) {
      for (uint8_t mirror = 0; mirror < 4; ++mirror) {
        SCOPED_TRACE(testing::Message() << "depth " << depth << " rotate " << rotate << " mirror " << int(mirror));
        const auto draw = [&](bool bulk) {
          std::vector<uint16_t> cells(16 * 11, kBackgroundCell);
          Paint_NewImage(cells.data(), 16, 11, rotate, 0, depth);
          // Set after Paint_NewImage, which resets mirroring to MIRROR_NONE, and written directly
          // so that nothing is printed.
          Paint.Mirror = mirror;
          if (bulk) {
            Paint_ClearWindows(3, 2, 14, 9, kInk);
            // The image ends at column 16 and row 12 of a 16 x 11 buffer, so its last row is cut
            // off. At 90 and 270 degrees the logical width is 11 and more columns fall away.
            Paint_DrawImage(image.data(), 9, 7, 7, 5);
            Paint_ClearWindows(1, 1, 3, 2, 0);
            return cells;
          }
          for (uint16_t y = 2; y < 9; ++y) {
            for (uint16_t x = 3; x < 14; ++x) Paint_SetPixel(x, y, kInk);
          }
          for (uint16_t j = 0; j < 5; ++j) {
            for (uint16_t i = 0; i < 7; ++i) {
              // Repeats the buffer-size test that Paint_DrawImage makes; the logical limit is left
              // to Paint_SetPixel, which drops such points silently.
              if (9 + i < 16 && 7 + j < 11) {
                const size_t k = 2 * (j * 7u + i);
                Paint_SetPixel(9 + i, 7 + j, static_cast<uint16_t>(image[k] | image[k + 1] << 8));
              }
            }
          }
          Paint_SetPixel(1, 1, 0);
          Paint_SetPixel(2, 1, 0);
          return cells;
        };
        EXPECT_EQ(draw(true), draw(false));
      }
    }
  }
}

}  // namespace
