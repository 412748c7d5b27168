// The formats table: BMP files read through GUI_ReadImageData like stb_image reads them, and the
// rows found by signature and by file name.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GUI_Image.h"
#include "GUI_ImageFormats.h"
#include "bmp_files.h"
#include "image_support.h"

namespace {

using image_test::Canvas;

TEST(ImageFormats, BmpOfEveryDepthDrawsLikeStb) {
  struct Kind {
    uint16_t bits;
    bool top_down;
    int tolerance;  // 16-bit fields widen by rounding here, by bit repetition in stb_image
  };
  for (const Kind kind : {Kind{1, false, 0}, Kind{4, false, 0}, Kind{8, true, 0}, Kind{16, false, 1},
                          Kind{24, false, 0}, Kind{24, true, 0}, Kind{32, false, 0}}) {
    SCOPED_TRACE(std::to_string(kind.bits) + (kind.top_down ? " bits, top down" : " bits"));
    bmp_files::Picture picture;
    picture.bits = kind.bits;
    picture.width = 13;  // rows of every depth end in padding
    picture.height = 5;
    picture.top_down = kind.top_down;
    bmp_files::fill_random(picture, kind.bits);
    const std::vector<uint8_t> file = bmp_files::encode(picture);
    image_test::Reference ref = image_test::stb_decode(file);
    ASSERT_EQ(ref.width, 13);
    // Without a mask for it, the fourth byte of a 32-bit pixel is no alpha; stb_image takes it as one.
    for (size_t i = 3; kind.bits == 32 && i < ref.rgba.size(); i += 4) ref.rgba[i] = 255;
    Canvas canvas(13, 5);
    ASSERT_EQ(GUI_ReadImageData(file.data(), file.size(), nullptr), 0) << GUI_ImageLastError();
    for (int y = 0; y < ref.height; ++y) {
      for (int x = 0; x < ref.width; ++x) {
        const uint16_t want = image_test::expected(&ref.rgba[(size_t(y) * ref.width + x) * 4], image_test::kBackground);
        const uint16_t got = canvas.at(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
        const int fields[3][2] = {{got >> 11, want >> 11}, {(got >> 5) & 63, (want >> 5) & 63}, {got & 31, want & 31}};
        for (const auto &f : fields) ASSERT_LE(std::abs(f[0] - f[1]), kind.tolerance) << x << ", " << y;
      }
    }
  }
}

// `png` with an eXIf chunk holding `tiff` after its header chunk.
encoders::Bytes with_exif_chunk(const encoders::Bytes &png, const std::vector<uint8_t> &tiff) {
  // Length, type, data and CRC, sized at once (GCC 12 misreads growing a short vector as overflow).
  std::vector<uint8_t> chunk(8 + tiff.size() + 4, 0);
  chunk[3] = static_cast<uint8_t>(tiff.size());
  std::copy_n("eXIf", 4, chunk.begin() + 4);
  std::copy(tiff.begin(), tiff.end(), chunk.begin() + 8);
  const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(4 + tiff.size()));
  for (int i = 0; i < 4; ++i) chunk[8 + tiff.size() + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  encoders::Bytes out = png;
  out.insert(out.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
  return out;
}

// The size a header declares is the size the decoder draws, upright; a header cut short declares none.
TEST(ImageFormats, HeadersDeclareTheSizeDrawn) {
  const std::vector<uint8_t> rgba(5 * 3 * 4, 200), rgb(7 * 4 * 3, 90);
  // IFD0 with one entry: Orientation 6 (a phone held upright), a SHORT.
  const std::vector<uint8_t> turned = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
  encoders::GifSpec gif;
  gif.width = 6;
  gif.height = 2;
  gif.palette = {0, 0, 0, 255, 255, 255};
  gif.frames.push_back({0, 0, 6, 2, std::vector<uint8_t>(12, 1), {}, -1, 0, 0, false});
  bmp_files::Picture bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.pixels.assign(6, 0x102030);
  const encoders::Bytes bottom_up = bmp_files::encode(bmp);
  bmp.top_down = true;
  const struct {
    const char *what;
    encoders::Bytes file;
    uint32_t width, height;
  } cases[] = {
      {"PNG", encoders::png_rgba(5, 3, rgba), 5, 3},
      {"PNG turned by eXIf", with_exif_chunk(encoders::png_rgba(5, 3, rgba), turned), 3, 5},
      {"JPEG", encoders::jpeg_rgb(7, 4, rgb, 90, false), 7, 4},
      {"progressive JPEG", encoders::jpeg_rgb(7, 4, rgb, 90, true), 7, 4},
      {"GIF", encoders::gif(gif), 6, 2},
      {"BMP", bottom_up, 3, 2},
      {"top-down BMP", bmp_files::encode(bmp), 3, 2},
  };
  for (const auto &c : cases) {
    uint32_t w = 0, h = 0;
    ASSERT_EQ(GUI_ImageSizeOfData(c.file.data(), c.file.size(), &w, &h), 0) << c.what;
    EXPECT_EQ(w, c.width) << c.what;
    EXPECT_EQ(h, c.height) << c.what;
    Canvas canvas(16, 16);
    ASSERT_EQ(GUI_ReadImageData(c.file.data(), c.file.size(), nullptr), 0) << c.what;
    GUI_ImageLastSize(&w, &h);
    EXPECT_EQ(w, c.width) << c.what << " as drawn";
    EXPECT_EQ(h, c.height) << c.what << " as drawn";
    EXPECT_EQ(GUI_ImageSizeOfData(c.file.data(), 9, nullptr, nullptr), 1) << c.what << " cut";
  }
  EXPECT_EQ(GUI_ImageSizeOfData(nullptr, 100, nullptr, nullptr), 1);
  EXPECT_EQ(GUI_ImageSizeOfData("not a picture", 13, nullptr, nullptr), 1);
}

TEST(ImageFormats, RowsAreFoundBySignatureAndByName) {
  const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const unsigned char jpeg[3] = {0xFF, 0xD8, 0xFF};
  const struct {
    const void *data;
    size_t size;
    const char *name;
  } by_data[] = {{png, sizeof png, "PNG"}, {jpeg, sizeof jpeg, "JPEG"}, {"GIF89a", 6, "GIF"}, {"BM", 2, "BMP"},
                 {png, 7, nullptr}, {"GIF", 3, nullptr}, {"", 0, nullptr}};
  for (const auto &c : by_data) {
    const GUI_IMAGE_FORMAT *format = GUI_ImageFormatOfData(c.data, c.size);
    EXPECT_STREQ(format ? format->Name : nullptr, c.name) << c.size;
  }
  const struct {
    const char *path;
    const char *name;
  } by_name[] = {{"a.png", "PNG"}, {"dir.d/PHOTO.JPEG", "JPEG"}, {"x.Jpg", "JPEG"}, {"anim.gif", "GIF"},
                 {"old.BMP", "BMP"}, {".png", nullptr}, {"a.png.txt", nullptr}, {"png", nullptr}, {"a.jpe", nullptr}};
  for (const auto &c : by_name) {
    const GUI_IMAGE_FORMAT *format = GUI_ImageFormatOfName(c.path);
    EXPECT_STREQ(format ? format->Name : nullptr, c.name) << c.path;
  }
  size_t rows = 0;
  while (const GUI_IMAGE_FORMAT *format = GUI_ImageFormatAt(rows)) {
    EXPECT_EQ(format->Animated != 0, std::string(format->Name) == "GIF") << format->Name;
    EXPECT_TRUE(format->Readable) << format->Name;  // the tests build every decoder
    ++rows;
  }
  EXPECT_EQ(rows, 4u);
}

}  // namespace
