// Pictures of the canvas: both layouts decoded as the panel would show them, and the PNG on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GUI_Paint.h"
#include "canvas_png.h"
#include "pngio.h"

namespace {

std::vector<uint8_t> rgb(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

TEST(CanvasPng, SixteenBitCellsAreShownAsTheColourTheyHold) {
  std::vector<uint16_t> cells(3 * 2, 0);
  Paint_NewImage(cells.data(), 3, 2, 90, 0, 16);  // the buffer as stored, whatever the rotation
  cells[0] = 0x00F8;                                // 0xF800, red, as Paint_SetPixel stores it
  cells[4] = 0x1F00;                                // 0x001F, blue
  cells[5] = 0xFFFF;
  const pngio::RgbImage picture = canvas_png::canvas_picture();
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  EXPECT_EQ(picture.rgb, rgb({255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(CanvasPng, OneBitCellsAreWhiteWhereSet) {
  std::vector<uint16_t> cells(10 * 1, 0);
  Paint_NewImage(cells.data(), 10, 1, 0, 0, 1);
  cells[0] = 0x0081;  // pixels 0 and 7
  cells[1] = 0xFF40;  // pixel 9; the high byte carries no pixels
  const pngio::RgbImage picture = canvas_png::canvas_picture();
  ASSERT_EQ(picture.width, 10);
  std::string shown;
  for (int x = 0; x < 10; ++x) shown += picture.rgb[size_t(x) * 3] == 255 ? '#' : '.';
  EXPECT_EQ(shown, "#......#.#");
}

TEST(CanvasPng, WritesAnEnlargedPngAndRefusesAnEmptyCanvas) {
  std::vector<uint16_t> cells(2 * 1, 0);
  Paint_NewImage(cells.data(), 2, 1, 0, 0, 16);
  Paint_SetPixel(1, 0, 0xFFFF);
  const std::string path = (std::filesystem::path(LCD_BINARY_DIR) / "canvas_png_test.png").string();
  std::string error;
  ASSERT_TRUE(canvas_png::write_canvas_png(path, 3, &error)) << error;
  pngio::RgbImage read;
  ASSERT_TRUE(pngio::read_png(path, &read, &error)) << error;
  EXPECT_EQ(read.width, 6);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.rgb[2 * 3], 0);
  EXPECT_EQ(read.rgb[3 * 3], 255);
  std::filesystem::remove(path);

  Paint_NewImage(nullptr, 0, 0, 0, 0, 16);
  EXPECT_FALSE(canvas_png::write_canvas_png(path, 1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
