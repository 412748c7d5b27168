// Refused, truncated and corrupt files: one line on standard error, the canvas as it was, and
// declared sizes above the limits refused from the header alone.
#include <gtest/gtest.h>

#include "GUI_Image.h"
#include "image_support.h"

namespace {

using image_test::Canvas;

encoders::Bytes small_png() { return encoders::png({24, 16, 2, 8, false, false}); }
encoders::Bytes small_jpeg() { return encoders::jpeg({24, 16, false, false, 2, 2, 90}); }
encoders::Bytes small_gif() {
  encoders::GifSpec spec;
  spec.width = 24;
  spec.height = 16;
  spec.palette = encoders::palette(16, 3);
  encoders::GifFrame f{0, 0, 24, 16, {}, {}, -1, 0, 0, false};
  for (int i = 0; i < 24 * 16; ++i) f.indices.push_back(static_cast<uint8_t>((i * 5 + i / 7) % 16));
  spec.frames = {f};
  return encoders::gif(spec);
}

// Expects a refusal of `file` with one line naming `reason`, the canvas untouched.
void expect_refused(const encoders::Bytes &file, const std::string &reason) {
  Canvas canvas(32, 24);
  int status = 0;
  const std::string err = image_test::errors_of([&] { status = GUI_ReadImageData(file.data(), file.size(), nullptr); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(canvas.untouched());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("GUI_ReadImageData: (memory): ", 0), 0u) << err;
  EXPECT_NE(err.find(reason), std::string::npos) << err;
}

// Writes 16-bit big-endian v at `at`.
void put_be16(encoders::Bytes &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

void put_le16(encoders::Bytes &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(ImageBadInput, DeclaredSizesAboveTheLimitsAreRefusedFromTheHeader) {
  // PNG: a side beyond the limit (libpng's check, set to it), and an area beyond it.
  expect_refused(encoders::png_header(IMAGE_MAX_SIDE + 1, 1), "Invalid IHDR data");
  expect_refused(encoders::png_header(5000, 5000), "above the limit");
  // JPEG: the frame header's height and width, at offsets 5 and 7 after its marker.
  encoders::Bytes jpeg = small_jpeg();
  for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      put_be16(jpeg, i + 5, 20000);
      put_be16(jpeg, i + 7, 20000);
      break;
    }
  }
  expect_refused(jpeg, "above the limit");
  // GIF: the logical screen (offset 6), then a frame far larger than a small screen.
  encoders::Bytes gif = small_gif();
  put_le16(gif, 6, 0xFFFF);
  put_le16(gif, 8, 0xFFFF);
  expect_refused(gif, "above the limit");
  gif = small_gif();
  const size_t descriptor = std::find(gif.begin() + 13 + 48, gif.end(), 0x2C) - gif.begin();
  ASSERT_LT(descriptor, gif.size());
  put_le16(gif, descriptor + 5, 0xFFFF);
  put_le16(gif, descriptor + 7, 0xFFFF);
  expect_refused(gif, "above the limit");
}

TEST(ImageBadInput, TruncatedFilesDrawNothing) {
  const struct {
    const char *name;
    encoders::Bytes file;
  } files[] = {{"png", small_png()}, {"jpeg", small_jpeg()}, {"gif", small_gif()}};
  for (const auto &f : files) {
    // Inside the header, inside the pixel data, and (for PNG and JPEG) just before the end marker.
    for (const size_t keep : {size_t{10}, f.file.size() / 2, f.file.size() - 3}) {
      SCOPED_TRACE(testing::Message() << f.name << " cut to " << keep << " of " << f.file.size() << " bytes");
      if (std::string(f.name) == "gif" && keep == f.file.size() - 3) continue;  // see the next test
      expect_refused(encoders::Bytes(f.file.begin(), f.file.begin() + ptrdiff_t(keep)), "");
    }
  }
  const encoders::Bytes png = small_png(), jpeg = small_jpeg();
  expect_refused(encoders::Bytes(png.begin(), png.begin() + 100), "truncated");
  expect_refused(encoders::Bytes(jpeg.begin(), jpeg.begin() + 400), "truncated");
}

TEST(ImageBadInput, AGifWhoseFirstFrameIsWholeIsDrawnWithoutItsTrailer) {
  const encoders::Bytes gif = small_gif();
  const encoders::Bytes cut(gif.begin(), gif.end() - 1);
  Canvas canvas(32, 24);
  EXPECT_EQ(GUI_ReadImageData(cut.data(), cut.size(), nullptr), 0);
  EXPECT_FALSE(canvas.untouched());
}

TEST(ImageBadInput, CorruptDataIsRefused) {
  encoders::Bytes png = small_png();
  png[png.size() - 16] ^= 0x55;  // the image data's CRC, the last thing it checks
  expect_refused(png, "CRC");
  png = small_png();
  png[png.size() / 2] ^= 0x55;  // inside the compressed data
  expect_refused(png, "IDAT");
  encoders::Bytes jpeg = small_jpeg();
  // A marker in the middle of the entropy-coded data.
  jpeg[jpeg.size() - 40] = 0xFF;
  jpeg[jpeg.size() - 39] = 0xD4;
  expect_refused(jpeg, "Corrupt JPEG data");
  encoders::Bytes gif = small_gif();
  gif[gif.size() - 20] = 0xFF;  // LZW codes beyond the table
  gif[gif.size() - 19] = 0xFF;
  expect_refused(gif, "");
  expect_refused(encoders::Bytes{'B', 'M', 0, 0}, "not a BMP file");
  expect_refused({}, "not a PNG, JPEG, GIF or BMP file");
}

TEST(ImageBadInput, UnreadableFilesAndNullArguments) {
  Canvas canvas(8, 8);
  const std::string err = image_test::errors_of([&] {
    EXPECT_EQ(GUI_ReadImage("/nonexistent/picture.png", nullptr), 1);
    EXPECT_EQ(GUI_ReadPng(nullptr, nullptr), 1);
    EXPECT_EQ(GUI_ReadImageData(nullptr, 10, nullptr), 1);
    EXPECT_EQ(GUI_OpenGifAnimation("/nonexistent/a.gif"), nullptr);
  });
  EXPECT_NE(err.find("GUI_ReadImage: /nonexistent/picture.png: No such file or directory\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
  EXPECT_TRUE(canvas.untouched());
}

}  // namespace
