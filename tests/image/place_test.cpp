// Where a picture lands (fit modes, boxes, rotation) and the 24-bit to RGB565 step with each dither.
#include <gtest/gtest.h>

#include <cmath>

#include "GUI_Image.h"
#include "image_support.h"
#include "picture.h"

namespace {

using image_test::Canvas;
using image_test::kBackground;

// A w x h PNG of one opaque colour.
encoders::Bytes flat(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (uint32_t i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return encoders::png_rgba(w, h, rgba);
}

// The canvas as characters: '#' for `ink`, '.' for the background, '?' for anything else.
std::string picture(const Canvas &c, uint16_t ink) {
  std::string out;
  for (uint16_t y = 0; y < Paint.Height; ++y) {
    for (uint16_t x = 0; x < Paint.Width; ++x) out += c.at(x, y) == ink ? '#' : c.at(x, y) == kBackground ? '.' : '?';
    out += '\n';
  }
  return out;
}

TEST(ImagePlace, FitModesInTheirBox) {
  const encoders::Bytes file = flat(4, 2, 255, 0, 0);
  const struct {
    IMAGE_PLACE place;
    const char *want;
  } cases[] = {
      {{2, 1, 6, 6, IMAGE_FIT_NONE, IMAGE_DITHER_NONE},
       "..........\n..####....\n..####....\n..........\n..........\n..........\n..........\n..........\n"},
      // 4 x 2 inside 6 x 6: 6 x 3, centred (one row above, two below).
      {{2, 1, 6, 6, IMAGE_FIT_INSIDE, IMAGE_DITHER_NONE},
       "..........\n..........\n..######..\n..######..\n..######..\n..........\n..........\n..........\n"},
      // Filling 6 x 6: 12 x 6, centred and cut at the box.
      {{2, 1, 6, 6, IMAGE_FIT_FILL, IMAGE_DITHER_NONE},
       "..........\n..######..\n..######..\n..######..\n..######..\n..######..\n..######..\n..........\n"},
      // Off the canvas to the left and above: only what lies on it.
      {{-2, -1, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_NONE},
       "##........\n..........\n..........\n..........\n..........\n..........\n..........\n..........\n"},
      // A box of size 0 reaches the canvas's edges: 8 x 6 from (2, 2), the picture 8 x 4 inside it.
      {{2, 2, 0, 0, IMAGE_FIT_INSIDE, IMAGE_DITHER_NONE},
       "..........\n..........\n..........\n..########\n..########\n..########\n..########\n..........\n"},
  };
  for (const auto &c : cases) {
    Canvas canvas(10, 8);
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &c.place), 0);
    EXPECT_EQ(picture(canvas, 0xF800), c.want) << "fit " << c.place.Fit << " at " << c.place.X << ", " << c.place.Y;
  }
}

TEST(ImagePlace, UnscaledFitsCopyPixelsAndReductionsAverage) {
  // A picture that already fits its box is not resampled, whatever the mode.
  const encoders::Bytes file = encoders::png({7, 5, 2, 8, false, false});
  const image_test::Reference ref = image_test::stb_decode(file);
  for (const IMAGE_FIT fit : {IMAGE_FIT_NONE, IMAGE_FIT_INSIDE, IMAGE_FIT_FILL}) {
    Canvas canvas(9, 7);
    const IMAGE_PLACE place{1, 1, 7, 5, fit, IMAGE_DITHER_NONE};
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &place), 0);
    for (int k = 0; k < 35; ++k) {
      ASSERT_EQ(canvas.at(uint16_t(1 + k % 7), uint16_t(1 + k / 7)), image_test::expected(&ref.rgba[size_t(k) * 4], 0))
          << "fit " << fit << ", pixel " << k;
    }
  }
  // Columns of alternating black and white reduced 8 times: grey, not a moire of either (the
  // filter is cut at the picture's edges, where the columns lean a little either way).
  std::vector<uint8_t> stripes;
  for (int i = 0; i < 160 * 80; ++i) {
    const uint8_t v = i % 2 ? 255 : 0;
    stripes.insert(stripes.end(), {v, v, v, 255});
  }
  const encoders::Bytes wide = encoders::png_rgba(160, 80, stripes);
  Canvas canvas(20, 10);
  const IMAGE_PLACE place{0, 0, 0, 0, IMAGE_FIT_INSIDE, IMAGE_DITHER_NONE};
  ASSERT_EQ(GUI_ReadImageData(wide.data(), wide.size(), &place), 0);
  for (uint16_t y = 0; y < 10; ++y) {
    for (uint16_t x = 0; x < 20; ++x) {
      const unsigned green = (canvas.at(x, y) >> 5) & 63;
      EXPECT_NEAR(green, 31.5, x == 0 || x == 19 ? 2.0 : 1.0) << x << ", " << y;
    }
  }
}

TEST(ImagePlace, PositionsAreLogicalOnATurnedCanvas) {
  const encoders::Bytes file = flat(3, 2, 0, 0, 255);
  Canvas canvas(8, 6, 90);  // logical 6 x 8
  const IMAGE_PLACE place{1, 2, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_NONE};
  ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &place), 0);
  EXPECT_EQ(picture(canvas, 0x001F), "......\n......\n.###..\n.###..\n......\n......\n......\n......\n");
}

constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

TEST(ImageDither, OrderedFollowsTheBayerMatrixAnchoredToTheCanvas) {
  for (int v = 0; v < 256; ++v) {
    const encoders::Bytes file = flat(6, 6, uint8_t(v), uint8_t(v), uint8_t(v));
    Canvas canvas(8, 8);
    const IMAGE_PLACE place{1, 2, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_ORDERED};
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &place), 0);
    double sum_red = 0;
    for (uint16_t y = 2; y < 8; ++y) {
      for (uint16_t x = 1; x < 7; ++x) {
        const uint16_t c = canvas.at(x, y);
        const double t = (kBayer[y % 4][x % 4] + 0.5) / 16;
        ASSERT_EQ(c >> 11, int(std::floor(v * 31 / 255.0 + t))) << "v " << v << " at " << x << ", " << y;
        ASSERT_EQ((c >> 5) & 63, int(std::floor(v * 63 / 255.0 + t))) << "v " << v << " at " << x << ", " << y;
        if (x < 5 && y < 6) sum_red += (c >> 11) * 255.0 / 31;
      }
    }
    // Over a 4 x 4 tile the levels average to the value, within a sixteenth of a level's step.
    EXPECT_NEAR(sum_red / 16, v, 255.0 / 31 / 32 + 1e-9) << "v " << v;
  }
}

TEST(ImageDither, DiffusionKeepsEachAreasAverage) {
  for (const int v : {0, 1, 4, 7, 100, 128, 200, 251, 255}) {
    const encoders::Bytes file = flat(64, 64, uint8_t(v), uint8_t(v), uint8_t(v));
    for (const IMAGE_DITHER dither : {IMAGE_DITHER_NONE, IMAGE_DITHER_DIFFUSION}) {
      Canvas canvas(64, 64);
      const IMAGE_PLACE place{0, 0, 0, 0, IMAGE_FIT_NONE, dither};
      ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &place), 0);
      double red = 0, green = 0;
      for (uint16_t y = 0; y < 64; ++y) {
        for (uint16_t x = 0; x < 64; ++x) {
          red += (canvas.at(x, y) >> 11) * 255.0 / 31;
          green += ((canvas.at(x, y) >> 5) & 63) * 255.0 / 63;
        }
      }
      red /= 64 * 64;
      green /= 64 * 64;
      if (dither == IMAGE_DITHER_DIFFUSION) {
        EXPECT_NEAR(red, v, 0.5) << "v " << v;
        EXPECT_NEAR(green, v, 0.5) << "v " << v;
      } else {
        // Truncation: every pixel the same level, below the value by up to a step.
        EXPECT_EQ(canvas.at(5, 7), canvas.at(60, 1)) << "v " << v;
        EXPECT_EQ(canvas.at(5, 7) >> 11, v >> 3) << "v " << v;
      }
    }
  }
}

// Worked by hand from the definition, red and blue of 5 bits at 4 (0.486 of a level): the first
// pixel rounds to 0 and hands its error of 4 on, 7/16 to the right (5.75: level 1) and 5/16 below;
// the rest follows the same way.
TEST(ImageDither, DiffusionSpreadsTheErrorByFloydSteinbergWeights) {
  const encoders::Bytes file = flat(2, 2, 4, 0, 4);
  Canvas canvas(2, 2);
  const IMAGE_PLACE place{0, 0, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_DIFFUSION};
  ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), &place), 0);
  const int want[2][2] = {{0, 1}, {1, 0}};
  for (uint16_t y = 0; y < 2; ++y) {
    for (uint16_t x = 0; x < 2; ++x) {
      EXPECT_EQ(canvas.at(x, y) >> 11, want[y][x]) << x << ", " << y;
      EXPECT_EQ(canvas.at(x, y) & 31, want[y][x]) << x << ", " << y;
      EXPECT_EQ((canvas.at(x, y) >> 5) & 63, 0) << x << ", " << y;
    }
  }
}

}  // namespace

namespace {

// A photograph much larger than its box is decoded at libjpeg's smallest reduction that still
// covers the drawn size, and looks like the same picture from a PNG reduced by the fit's filter.
TEST(ImagePlace, LargeJpegsAreDecodedReducedForTheirBox) {
  std::vector<uint8_t> rgb, rgba;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint8_t px[3] = {uint8_t(x < 400 ? 230 : 20), uint8_t(y * 255 / 399), uint8_t(x < 400 ? 20 : 230)};
      rgb.insert(rgb.end(), px, px + 3);
      rgba.insert(rgba.end(), {px[0], px[1], px[2], 255});
    }
  }
  const encoders::Bytes jpeg = encoders::jpeg_rgb(800, 400, rgb, 95, false);
  const IMAGE_PLACE place{10, 10, 40, 40, IMAGE_FIT_INSIDE, IMAGE_DITHER_NONE};
  Canvas canvas(60, 60);
  lcd_image::Picture picture;
  std::string error;
  ASSERT_TRUE(lcd_image::decode_jpeg(jpeg.data(), jpeg.size(), &place, picture, error)) << error;
  EXPECT_EQ(picture.width, 100u) << "an eighth: still at least the 40 x 20 it is drawn at";
  EXPECT_EQ(picture.height, 50u);
  const IMAGE_PLACE unscaled{0, 0, 0, 0, IMAGE_FIT_NONE, IMAGE_DITHER_NONE};
  ASSERT_TRUE(lcd_image::decode_jpeg(jpeg.data(), jpeg.size(), &unscaled, picture, error)) << error;
  EXPECT_EQ(picture.width, 800u);

  ASSERT_EQ(GUI_ReadImageData(jpeg.data(), jpeg.size(), &place), 0);
  const std::vector<uint16_t> from_jpeg = canvas.cells;
  const encoders::Bytes png = encoders::png_rgba(800, 400, rgba);
  Canvas reference(60, 60);
  ASSERT_EQ(GUI_ReadImageData(png.data(), png.size(), &place), 0);
  for (uint16_t y = 0; y < 60; ++y) {
    for (uint16_t x = 0; x < 60; ++x) {
      const uint16_t want = reference.at(x, y);
      Paint_SelectImage(const_cast<uint16_t *>(from_jpeg.data()));
      const uint16_t got = Paint_GetPixel(x, y);
      Paint_SelectImage(reference.cells.data());
      const bool inside = x >= 10 && x < 50 && y >= 20 && y < 40;
      if (!inside) {
        ASSERT_EQ(got, kBackground) << x << ", " << y;
        continue;
      }
      EXPECT_NEAR(got >> 11, want >> 11, 2) << x << ", " << y;
      EXPECT_NEAR((got >> 5) & 63, (want >> 5) & 63, 3) << x << ", " << y;
      EXPECT_NEAR(got & 31, want & 31, 2) << x << ", " << y;
    }
  }
}

}  // namespace
