// Photographs as cameras and photo tools write them: the EXIF orientation a phone stores, four-colour
// (CMYK and YCCK) files, and the damage libjpeg would paper over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "GUI_Image.h"
#include "GUI_ImageFormats.h"
#include "image_support.h"

namespace {

using image_test::Canvas;

enum Colour { kRed, kGreen, kBlue, kWhite };
constexpr uint8_t kRgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// 32 x 16, a colour a quadrant: red top left, green top right, blue bottom left, white bottom right.
encoders::Bytes quadrants() {
  std::vector<uint8_t> rgb;
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      const uint8_t *c = kRgb[(y < 8 ? 0 : 2) + (x < 16 ? 0 : 1)];
      rgb.insert(rgb.end(), c, c + 3);
    }
  }
  return encoders::jpeg_rgb(32, 16, rgb, 95, false);
}

// `jpeg` with an APP1 EXIF segment after its SOI marker holding `tiff` (big-endian TIFF structure).
encoders::Bytes with_exif(const encoders::Bytes &jpeg, const std::vector<uint8_t> &tiff) {
  std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  app1[2] = static_cast<uint8_t>((app1.size() - 2) >> 8);
  app1[3] = static_cast<uint8_t>(app1.size() - 2);
  encoders::Bytes out(jpeg.size() + app1.size());
  std::copy(jpeg.begin(), jpeg.begin() + 2, out.begin());
  std::copy(app1.begin(), app1.end(), out.begin() + 2);
  std::copy(jpeg.begin() + 2, jpeg.end(), out.begin() + 2 + static_cast<long>(app1.size()));
  return out;
}

// IFD0 with one entry: the Orientation tag, a SHORT.
std::vector<uint8_t> orientation_tiff(uint16_t value) {
  return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value), 0, 0, 0, 0, 0, 0};
}

// The colour nearest to the canvas pixel, of the four.
int colour_at(const Canvas &canvas, uint16_t x, uint16_t y) {
  uint8_t rgb[3];
  lcd_rgb888(canvas.at(x, y), rgb);
  int best = 0, best_distance = 1 << 30;
  for (int c = 0; c < 4; ++c) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d += std::abs(int(rgb[i]) - int(kRgb[c][i]));
    if (d < best_distance) best_distance = d, best = c;
  }
  return best;
}

TEST(ImagePhoto, ExifOrientationIsHonoured) {
  struct Case {
    uint16_t orientation;
    uint16_t width, height;          // upright
    std::array<int, 4> corners;      // top left, top right, bottom left, bottom right
  };
  // As TIFF defines them: 6, "the 0th row is the visual right-hand side", is a phone held upright.
  const Case cases[] = {
      {1, 32, 16, {kRed, kGreen, kBlue, kWhite}},   {2, 32, 16, {kGreen, kRed, kWhite, kBlue}},
      {3, 32, 16, {kWhite, kBlue, kGreen, kRed}},   {4, 32, 16, {kBlue, kWhite, kRed, kGreen}},
      {5, 16, 32, {kRed, kBlue, kGreen, kWhite}},   {6, 16, 32, {kBlue, kRed, kWhite, kGreen}},
      {7, 16, 32, {kWhite, kGreen, kBlue, kRed}},   {8, 16, 32, {kGreen, kWhite, kRed, kBlue}},
      // Values outside 1 to 8 and damaged EXIF: as stored.
      {0, 32, 16, {kRed, kGreen, kBlue, kWhite}},   {9, 32, 16, {kRed, kGreen, kBlue, kWhite}},
  };
  for (const Case &c : cases) {
    const encoders::Bytes file = with_exif(quadrants(), orientation_tiff(c.orientation));
    Canvas canvas(40, 40);
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), nullptr), 0) << c.orientation;
    const uint16_t r = static_cast<uint16_t>(c.width - 3), b = static_cast<uint16_t>(c.height - 3);
    const std::array<int, 4> got = {colour_at(canvas, 2, 2), colour_at(canvas, r, 2), colour_at(canvas, 2, b),
                                    colour_at(canvas, r, b)};
    EXPECT_EQ(got, c.corners) << "orientation " << c.orientation;
    uint32_t w = 0, h = 0;
    ASSERT_EQ(GUI_ImageSizeOfData(file.data(), file.size(), &w, &h), 0) << c.orientation;
    EXPECT_EQ(w, c.width) << c.orientation << ": declared size";
    EXPECT_EQ(h, c.height) << c.orientation << ": declared size";
    EXPECT_NE(canvas.at(c.width - 1, c.height - 1), canvas.at(c.width, c.height)) << c.orientation << ": size";
    EXPECT_EQ(canvas.at(c.width, 0), canvas.at(39, 39)) << c.orientation << ": nothing right of the picture";
  }
  // A TIFF structure cut short, or pointing past its end, says nothing.
  std::vector<uint8_t> cut = orientation_tiff(6);
  cut.resize(12);
  std::vector<uint8_t> far = orientation_tiff(6);
  far[7] = 200;
  for (const auto &tiff : {cut, far}) {
    const encoders::Bytes file = with_exif(quadrants(), tiff);
    Canvas canvas(40, 40);
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), nullptr), 0);
    EXPECT_EQ(colour_at(canvas, 29, 2), kGreen);
  }
}

TEST(ImagePhoto, FourColourFilesAreConverted) {
  // Inks stored as Adobe stores them, inverted: (200, 100, 50, 255) is RGB (200, 100, 50) without
  // black; (255, 255, 255, 128) is no colour ink and half the black.
  const struct {
    std::array<uint8_t, 4> inks;
    std::array<int, 3> rgb;
  } colours[] = {{{200, 100, 50, 255}, {200, 100, 50}}, {{255, 255, 255, 128}, {128, 128, 128}}};
  for (const bool ycck : {false, true}) {
    for (const auto &c : colours) {
      std::vector<uint8_t> cmyk;
      for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), c.inks.begin(), c.inks.end());
      const encoders::Bytes file = encoders::jpeg_cmyk(16, 16, cmyk, ycck);
      Canvas canvas(16, 16);
      ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), nullptr), 0) << ycck << ": " << GUI_ImageLastError();
      uint8_t rgb[3];
      lcd_rgb888(canvas.at(8, 8), rgb);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.rgb[i], 12) << (ycck ? "YCCK" : "CMYK") << " channel " << i;
    }
  }
}

// Where each marker segment of a JPEG begins, as (offset, marker).
std::vector<std::pair<size_t, uint8_t>> markers(const encoders::Bytes &jpeg) {
  std::vector<std::pair<size_t, uint8_t>> out;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    const uint8_t m = jpeg[i + 1];
    if (jpeg[i] == 0xFF && m != 0x00 && m != 0xFF && !(m >= 0xD0 && m <= 0xD7)) out.push_back({i, m});
  }
  return out;
}

TEST(ImagePhoto, DamageLibjpegWouldPaperOverIsRefused) {
  encoders::JpegSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.progressive = true;
  const encoders::Bytes progressive = encoders::jpeg(spec);
  std::vector<size_t> scans;
  for (const auto &[at, m] : markers(progressive)) {
    if (m == 0xDA) scans.push_back(at);
  }
  ASSERT_GE(scans.size(), 3u);
  Canvas canvas(64, 48);
  // The first scan left out: the later ones refine coefficients that never came.
  encoders::Bytes bogus(progressive.begin(), progressive.begin() + static_cast<long>(scans[0]));
  bogus.insert(bogus.end(), progressive.begin() + static_cast<long>(scans[1]), progressive.end());
  EXPECT_EQ(GUI_ReadImageData(bogus.data(), bogus.size(), nullptr), 1);
  EXPECT_NE(std::string(GUI_ImageLastError()).find("Inconsistent progression"), std::string::npos) << GUI_ImageLastError();
  // Stray bytes after a scan's data: the scan ended before its data did.
  encoders::Bytes stray = progressive;
  stray.insert(stray.begin() + static_cast<long>(scans[2]), {0x12, 0x34, 0x56});
  EXPECT_EQ(GUI_ReadImageData(stray.data(), stray.size(), nullptr), 1);
  EXPECT_NE(std::string(GUI_ImageLastError()).find("extraneous bytes"), std::string::npos) << GUI_ImageLastError();
  EXPECT_TRUE(canvas.untouched());
  // Stray bytes between the header's segments lose nothing: the picture is drawn.
  encoders::Bytes header_stray = progressive;
  header_stray.insert(header_stray.begin() + static_cast<long>(markers(progressive)[2].first), {0x12, 0x34});
  EXPECT_EQ(GUI_ReadImageData(header_stray.data(), header_stray.size(), nullptr), 0) << GUI_ImageLastError();
}

}  // namespace
