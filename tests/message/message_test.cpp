// Lines of the board layer, the drivers, the canvas and both loaders go to the sink that is set,
// and to nowhere else; the default sink prints each line where the library always printed it.
#include "DEV_Config.h"
#include "GUI_BMP.h"
#include "GUI_Image.h"
#include "GUI_Paint.h"
#include "axs5106l.h"
#include "lcd_message.h"
#include "lcd_sim.h"
#include "stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Line {
  int kind;
  std::string text;
};

void record(int kind, const char *text, void *user) { static_cast<std::vector<Line> *>(user)->push_back({kind, text}); }

// A short file, a BMP cut off in its pixels, and calls of each part that say something: the
// board's set-up lines, the touch controller's identification, a rotation, refused drawing (a large
// circle refuses thousands of points at once), a missing and a truncated BMP, a file that is no picture.
void say_everything(const std::string &dir) {
  const std::string not_a_picture = dir + "/not_a_picture.txt";
  const std::string cut_bmp = dir + "/cut.bmp";
  std::FILE *f = std::fopen(not_a_picture.c_str(), "wb");
  std::fputs("hello", f);
  std::fclose(f);
  // A 24-bit 4 x 4 BMP whose header promises pixels the file does not hold.
  unsigned char header[54] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0};
  f = std::fopen(cut_bmp.c_str(), "wb");
  std::fwrite(header, 1, sizeof header, f);
  std::fclose(f);

  lcd_sim::reset();
  ASSERT_EQ(DEV_ModuleInit(), 0);
  axs5106l_init();
  std::vector<uint16_t> cells(16 * 16);
  Paint_NewImage(cells.data(), 16, 16, 0, 0, 16);
  Paint_SelectImage(cells.data());
  Paint_SetRotate(90);
  Paint_DrawPoint(40, 40, 0, DOT_PIXEL_1X1, DOT_FILL_AROUND);
  Paint_DrawCircle(8, 8, 2000, 0, DOT_PIXEL_1X1, DRAW_FILL_EMPTY);
  GUI_ReadBmp((dir + "/missing.bmp").c_str());
  GUI_ReadBmp(cut_bmp.c_str());
  GUI_ReadImage(not_a_picture.c_str(), nullptr);
  DEV_ModuleExit();
}

TEST(MessageSink, TakesEveryLineAndTheDefaultPrintsThemAsSaid) {
  const std::string dir = testing::TempDir();
  std::vector<Line> lines;
  lcd_set_message_sink(record, &lines);
  const test_support::Printed quiet = test_support::printed_both([&] { say_everything(dir); });
  lcd_set_message_sink(nullptr, nullptr);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");

  std::string out, err;
  int refused_points = 0;
  for (const Line &line : lines) (line.kind == LCD_MESSAGE_ERROR ? err : out) += line.text + "\n";
  for (const Line &line : lines) refused_points += line.text.find("Paint_DrawPoint") != std::string::npos;
  EXPECT_NE(out.find("Debug : set wiringPi lib success  !!! \r\n"), std::string::npos);
  EXPECT_NE(out.find("Debug : Set image Rotate 90\r\n"), std::string::npos);
  EXPECT_GT(refused_points, 1000);
  EXPECT_NE(err.find("get bmpdata: \r\n: "), std::string::npos);
  EXPECT_NE(err.find("GUI_ReadImage: " + dir + "/not_a_picture.txt: not a PNG, JPEG, GIF or BMP file\n"), std::string::npos);

  const test_support::Printed printed = test_support::printed_both([&] { say_everything(dir); });
  EXPECT_EQ(printed.out, out);
  EXPECT_EQ(printed.err, err);
}

TEST(MessageSink, ImageLoadersKeepTheirLastReason) {
  std::vector<Line> lines;
  lcd_set_message_sink(record, &lines);
  std::vector<uint16_t> cells(4 * 4);
  Paint_NewImage(cells.data(), 4, 4, 0, 0, 16);
  const unsigned char junk[] = {'n', 'o', 'p', 'e'};
  EXPECT_EQ(GUI_ReadImageData(junk, sizeof junk, nullptr), 1);
  EXPECT_STREQ(GUI_ImageLastError(), "not a PNG, JPEG, GIF or BMP file");
  EXPECT_EQ(GUI_OpenGifAnimation("/nonexistent/a.gif"), nullptr);
  EXPECT_STREQ(GUI_ImageLastError(), "No such file or directory");
  lcd_set_message_sink(nullptr, nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "GUI_OpenGifAnimation: /nonexistent/a.gif: No such file or directory");
}

}  // namespace
