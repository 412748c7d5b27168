// Decoded pixels against stb_image, after the RGB565 step with dither off, for each kind of file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GUI_Image.h"
#include "image_support.h"

namespace {

using image_test::Canvas;

// Draws `file` at (0, 0) on a canvas of its size and compares every pixel with stb_image's, blended
// over the canvas. `tolerance` is in RGB565 levels per field (0: exact).
void expect_like_stb(const encoders::Bytes &file, int tolerance = 0, double max_off_share = 0) {
  const image_test::Reference ref = image_test::stb_decode(file);
  ASSERT_FALSE(ref.rgba.empty()) << "stb_image refused the file: " << stbi_failure_reason();
  Canvas canvas(static_cast<uint16_t>(ref.width), static_cast<uint16_t>(ref.height));
  ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), nullptr), 0);
  int off = 0, worst = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      const uint16_t want = image_test::expected(&ref.rgba[(size_t(y) * ref.width + x) * 4], image_test::kBackground);
      const uint16_t got = canvas.at(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      if (got == want) continue;
      ++off;
      const int fields[3][2] = {{got >> 11, want >> 11}, {(got >> 5) & 63, (want >> 5) & 63}, {got & 31, want & 31}};
      for (const auto &f : fields) worst = std::max(worst, std::abs(f[0] - f[1]));
      if (tolerance == 0 && off <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << ", stb " << want;
    }
  }
  EXPECT_LE(worst, tolerance);
  EXPECT_LE(off, max_off_share * ref.width * ref.height) << off << " of " << ref.width * ref.height << " pixels differ";
}

TEST(ImageDecode, PngEveryColourTypeDepthAndInterlaceLikeStb) {
  struct Kind {
    int color_type;
    std::vector<int> depths;
  };
  const Kind kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  for (const Kind &k : kinds) {
    for (const int depth : k.depths) {
      for (const bool interlaced : {false, true}) {
        for (const bool trns : {false, true}) {
          if (trns && (k.color_type == 4 || k.color_type == 6)) continue;  // they have alpha already
          SCOPED_TRACE(testing::Message() << "colour type " << k.color_type << ", " << depth << " bits"
                                          << (interlaced ? ", interlaced" : "") << (trns ? ", tRNS" : ""));
          // 13 x 11: the interlace passes leave partial blocks at both edges.
          expect_like_stb(encoders::png({13, 11, k.color_type, depth, interlaced, trns}));
        }
      }
    }
  }
}

// Two JPEG decoders that both meet the standard's accuracy may differ by one 8-bit level, which
// can cross an RGB565 step: pixels may differ by one level of a field, and few of them may.
TEST(ImageDecode, JpegBaselineAndProgressiveLikeStb) {
  for (const bool progressive : {false, true}) {
    for (const bool grey : {false, true}) {
      for (const int sampling : {1, 2}) {
        if (grey && sampling == 2) continue;
        SCOPED_TRACE(testing::Message() << (progressive ? "progressive" : "baseline") << (grey ? ", grey" : "")
                                        << ", luma sampling " << sampling << " x " << sampling);
        encoders::JpegSpec spec;
        spec.progressive = progressive;
        spec.grey = grey;
        spec.h_sampling = spec.v_sampling = sampling;
        expect_like_stb(encoders::jpeg(spec), 1, 0.1);
      }
    }
  }
}

TEST(ImageDecode, GifLocalPalettesTransparencyAndInterlaceLikeStb) {
  encoders::GifSpec spec;
  spec.width = 21;
  spec.height = 13;
  spec.palette = encoders::palette(16, 1);
  // A frame smaller than the screen (the rest stays transparent), a local palette of its own,
  // a transparent index, interlaced rows.
  encoders::GifFrame f;
  f.left = 3;
  f.top = 2;
  f.width = 15;
  f.height = 10;
  f.palette = encoders::palette(64, 2);
  f.transparent = 5;
  f.interlaced = true;
  for (int i = 0; i < f.width * f.height; ++i) f.indices.push_back(static_cast<uint8_t>(i * 7 % 64));
  spec.frames = {f};
  expect_like_stb(encoders::gif(spec));
  // The global palette instead, not interlaced.
  spec.frames[0].palette.clear();
  spec.frames[0].interlaced = false;
  for (uint8_t &i : spec.frames[0].indices) i %= 16;
  expect_like_stb(encoders::gif(spec));
}

// giflib's encoder cannot write an index beyond the colour table, so this one is made by hand:
// a 1 x 1 screen, a table of two colours (white second), and the LZW codes clear, 3, end.
TEST(ImageDecode, GifIndexBeyondTheTableIsBlack) {
  const encoders::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                               0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x5C, 0x01, 0, 0x3B};
  Canvas canvas(1, 1);
  ASSERT_EQ(GUI_ReadImageData(gif.data(), gif.size(), nullptr), 0);
  EXPECT_EQ(canvas.at(0, 0), 0x0000);
}

TEST(ImageDecode, FormatFromTheFirstBytesAndFromTheFunction) {
  const encoders::Bytes png = encoders::png({4, 4, 2, 8, false, false});
  const encoders::Bytes jpeg = encoders::jpeg({});
  encoders::GifSpec g;
  g.palette = encoders::palette(2, 0);
  g.frames = {encoders::GifFrame{0, 0, 1, 1, {1}, {}, -1, 0, 0, false}};
  const encoders::Bytes gif = encoders::gif(g);
  const std::string png_path = encoders::write_temp("sniff.png", png);
  // A JPEG in a file named .png: the name plays no part.
  const std::string jpeg_path = encoders::write_temp("sniff_jpeg.png", jpeg);
  const std::string gif_path = encoders::write_temp("sniff.gif", gif);
  Canvas canvas(40, 20);
  EXPECT_EQ(GUI_ReadImage(png_path.c_str(), nullptr), 0);
  EXPECT_EQ(GUI_ReadImage(jpeg_path.c_str(), nullptr), 0);
  EXPECT_EQ(GUI_ReadImage(gif_path.c_str(), nullptr), 0);
  EXPECT_EQ(GUI_ReadPng(png_path.c_str(), nullptr), 0);
  EXPECT_EQ(GUI_ReadJpeg(jpeg_path.c_str(), nullptr), 0);
  EXPECT_EQ(GUI_ReadGif(gif_path.c_str(), nullptr), 0);
  // Each named decoder refuses the other formats.
  const std::string wrong = image_test::errors_of([&] {
    EXPECT_EQ(GUI_ReadPng(jpeg_path.c_str(), nullptr), 1);
    EXPECT_EQ(GUI_ReadJpeg(gif_path.c_str(), nullptr), 1);
    EXPECT_EQ(GUI_ReadGif(png_path.c_str(), nullptr), 1);
  });
  EXPECT_NE(wrong.find("GUI_ReadPng: " + jpeg_path + ": "), std::string::npos) << wrong;
  EXPECT_NE(wrong.find("GUI_ReadJpeg: " + gif_path + ": "), std::string::npos) << wrong;
  EXPECT_NE(wrong.find("GUI_ReadGif: " + png_path + ": "), std::string::npos) << wrong;
}

}  // namespace
