// GUI_ReadBmp on files made here: pixel-exact canvases and the exact standard output and error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "bmp_files.h"
#include "stdout_capture.h"

namespace {

using bmp_files::Picture;

// Both bytes are equal, so a blank cell reads the same in either byte order.
constexpr uint16_t kBlank = 0x5A5A;  // cells no pixel was written to
// Wider than the widest picture in kKinds (32) and taller than its 3 rows, so a pixel drawn past
// the picture's edge lands on a blank cell and shows.
constexpr uint16_t kCanvasWidth = 40;
constexpr uint16_t kCanvasHeight = 8;

// The canvas keeps a colour's high byte first, so on a little-endian machine red 0xF800 is found
// as 0x00F8.
uint16_t cell(uint16_t colour) { return static_cast<uint16_t>(colour << 8 | colour >> 8); }

// The expected colour of one pixel value, written out independently of the loader.
uint16_t model_colour(const Picture &p, uint32_t v) {
  if (p.bits <= 8) return lcd_rgb565(p.palette[v][0], p.palette[v][1], p.palette[v][2]);
  // With a 56-byte header the value is 5-6-5 already; the compression field plays no part.
  if (p.bits == 16 && p.info_size == 56) return static_cast<uint16_t>(v);
  if (p.bits == 16) {
    const uint32_t g5 = (v >> 5) & 0x1F;
    // Five-bit green doubles to six bits, except that 31 becomes 63 so full green stays full.
    // 0x4210 has 16 in each channel and gives 0x8410; bit 15 is ignored.
    return static_cast<uint16_t>(((v >> 10) & 0x1F) << 11 | (g5 == 31 ? 63 : 2 * g5) << 5 | (v & 0x1F));
  }
  // The value is 0xRRGGBB; the casts drop the fourth byte of a 32-bit pixel.
  return lcd_rgb565(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// What one load printed. The path is kept because the loader prints it, so the expected text is
// built from it.
struct Outcome {
  std::string path;
  std::string out;
  std::string err;
};

// GUI_Paint draws through the pointer given to Paint_NewImage, so canvas_ must not reallocate
// behind its back. use_canvas() is the way to change its size; refilling it at the same size keeps
// the storage.
class BmpLoad : public ::testing::Test {
 protected:
  void SetUp() override { use_canvas(kCanvasWidth, kCanvasHeight); }

  void use_canvas(uint16_t width, uint16_t height) {
    width_ = width;
    canvas_.assign(size_t{width} * height, kBlank);
    Paint_NewImage(canvas_.data(), width, height, 0, 0, 16);
  }

  Outcome load(const std::vector<uint8_t> &file) {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    Outcome run;
    // The test's name keeps tests apart, and the counter keeps apart several loads within one
    // test.
    run.path = ::testing::TempDir() + "bmp_" + info->test_suite_name() + "_" + info->name() + "_" +
               std::to_string(files_++) + ".bmp";
    bmp_files::write_file(run.path, file);
    capture(run);
    return run;
  }

  void capture(Outcome &run) {
    const test_support::Printed printed = test_support::printed_both([&run] {
      // The loader's read errors end in the text for errno. Clearing it here, after the file was
      // written, lets the tests expect strerror(0).
      errno = 0;
      // The result is 0 for refused and truncated files too, so the tests tell outcomes apart by
      // the canvas and the printed text.
      EXPECT_EQ(GUI_ReadBmp(run.path.c_str()), 0);
    });
    run.err = printed.err;
    run.out = printed.out;
  }

  std::vector<uint16_t> blank() const { return std::vector<uint16_t>(canvas_.size(), kBlank); }

  // The canvas after drawing rows [0, rows) of p (file order) and `partial` pixels of the next one.
  std::vector<uint16_t> expected(const Picture &p, uint32_t rows, uint32_t partial = 0) const {
    std::vector<uint16_t> want = blank();
    // `<=` takes in the partial row after the whole ones; the height check ends the loop when the
    // whole picture is wanted.
    for (uint32_t stored = 0; stored <= rows && stored < p.height; ++stored) {
      // Bottom-up files store the last row first: with height 3, stored row 0 is y = 2.
      const uint32_t y = p.top_down ? stored : p.height - 1 - stored;
      // Clipped to the canvas: 1367 pixels of a 1500-pixel row fill just 40 cells.
      const uint32_t count = std::min<uint32_t>(stored < rows ? p.width : partial, width_);
      if (size_t{y} * width_ >= want.size()) continue;
      for (uint32_t x = 0; x < count; ++x) {
        // p.pixels runs from the top row down whatever the file order, so it is indexed by y and
        // not by the stored row.
        want[size_t{y} * width_ + x] = cell(model_colour(p, p.pixels[size_t{y} * p.width + x]));
      }
    }
    return want;
  }

  // The space before each newline is part of the loader's text.
  static std::string progress(const Outcome &run, int bits) {
    return "open:" + run.path + " \nbBitCount=" + std::to_string(bits) + " \n";
  }

  std::vector<uint16_t> canvas_;
  uint16_t width_ = 0;
  int files_ = 0;
};

// The shape of a test picture, without its pixels; `what` only labels failures.
struct Kind {
  const char *what;
  uint16_t bits;
  uint32_t width;
  bool top_down;
  uint32_t info_size;
  uint32_t compression;
};

Picture random_picture(const Kind &k, uint32_t height) {
  Picture p{k.bits, k.width, height, k.top_down, k.info_size, k.compression, {}, {}};
  // The seed comes from the shape, so each run gets the same pixels: 24 bits, width 3, height 3,
  // bottom-up, 40-byte header gives 24000 + 30 + 3 + 0 + 40 = 24073.
  bmp_files::fill_random(p, k.bits * 1000u + k.width * 10u + height + (k.top_down ? 7u : 0u) + k.info_size);
  return p;
}

Picture random_picture(uint16_t bits, uint32_t width, uint32_t height) {
  return random_picture({"", bits, width, false, 40, 0}, height);
}

// Every supported kind, the widths giving each pad length (0 to 3 bytes), both row orders, and the
// palettes behind 108- and 124-byte headers.
constexpr Kind kKinds[] = {
    {"1-bit, 1 byte + 3 pad", 1, 3, false, 40, 0},
    {"1-bit, 2 bytes + 2 pad", 1, 10, false, 40, 0},
    {"1-bit, 3 bytes + 1 pad", 1, 20, false, 40, 0},
    {"1-bit, 4 bytes, no pad", 1, 32, false, 40, 0},
    {"1-bit top-down", 1, 10, true, 40, 0},
    {"1-bit behind a 124-byte header", 1, 10, false, 124, 0},
    {"4-bit, 1 byte + 3 pad", 4, 1, false, 40, 0},
    {"4-bit, 2 bytes + 2 pad", 4, 3, false, 40, 0},
    {"4-bit, 3 bytes + 1 pad", 4, 5, false, 40, 0},
    {"4-bit, 4 bytes, no pad", 4, 8, false, 40, 0},
    {"4-bit top-down", 4, 5, true, 40, 0},
    {"4-bit behind a 108-byte header", 4, 5, false, 108, 0},
    {"8-bit, 1 byte + 3 pad", 8, 1, false, 40, 0},
    {"8-bit, 2 bytes + 2 pad", 8, 2, false, 40, 0},
    {"8-bit, 3 bytes + 1 pad", 8, 3, false, 40, 0},
    {"8-bit, no pad", 8, 4, false, 40, 0},
    {"8-bit top-down", 8, 3, true, 40, 0},
    {"8-bit behind a 108-byte header", 8, 3, false, 108, 0},
    {"8-bit behind a 124-byte header", 8, 3, true, 124, 0},
    {"16-bit 5-5-5, 2 pad", 16, 1, false, 40, 0},
    {"16-bit 5-5-5, no pad", 16, 2, false, 40, 0},
    {"16-bit 5-5-5 top-down", 16, 3, true, 40, 0},
    {"16-bit 5-6-5 (56-byte header)", 16, 3, false, 56, 3},
    {"16-bit 5-6-5 top-down, compression ignored", 16, 2, true, 56, 0},
    {"24-bit, 3 + 1 pad", 24, 1, false, 40, 0},
    {"24-bit, 6 + 2 pad", 24, 2, false, 40, 0},
    {"24-bit, 9 + 3 pad", 24, 3, false, 40, 0},
    {"24-bit, no pad", 24, 4, false, 40, 0},
    {"24-bit top-down", 24, 3, true, 40, 0},
    {"32-bit", 32, 3, false, 40, 0},
    {"32-bit top-down", 32, 2, true, 40, 0},
    {"32-bit bitfields behind a 124-byte header", 32, 2, false, 124, 3},
};

TEST_F(BmpLoad, DrawsEverySupportedKindPixelExact) {
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(k.what);
    const Picture p = random_picture(k, 3);
    // Wiped for each kind, so pixels of the one before cannot pass for this one's.
    canvas_.assign(canvas_.size(), kBlank);
    const Outcome run = load(bmp_files::encode(p));
    EXPECT_EQ(canvas_, expected(p, p.height));
    EXPECT_EQ(run.out, progress(run, k.bits));
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(BmpLoad, ConvertsKnownValues) {
  // 0x8000 sets only the unused top bit and must come out black; 0x1000 is red 4, which lands at
  // 0x2000.
  Picture p555{16, 7, 1, false, 40, 0, {}, {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x8000, 0x1000, 0x4210}};
  load(bmp_files::encode(p555));
  const std::vector<uint16_t> want555{0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0x2000, 0x8410};
  for (size_t x = 0; x < want555.size(); ++x) EXPECT_EQ(canvas_[x], cell(want555[x])) << "x=" << x;

  // 0x302010 is red 0x30, green 0x20, blue 0x10: cut to 6, 8 and 2 they make 0x3102.
  Picture p24{24, 2, 1, false, 40, 0, {}, {0x302010, 0xFF0000}};
  load(bmp_files::encode(p24));
  EXPECT_EQ(canvas_[0], cell(0x3102));
  EXPECT_EQ(canvas_[1], cell(0xF800));

  Picture p1{1, 3, 1, false, 40, 0, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}}, {1, 0, 1}};
  std::vector<uint8_t> file = bmp_files::encode(p1);
  // The leftmost pixel takes the top bit, so 1, 0, 1 is 1010 0000.
  EXPECT_EQ(file[bmp_files::pixel_offset(p1)], 0xA0);
  load(file);
  EXPECT_EQ(canvas_[0], 0xFFFF);
  EXPECT_EQ(canvas_[1], 0x0000);
  EXPECT_EQ(canvas_[2], 0xFFFF);
}

TEST_F(BmpLoad, ReadsHandWrittenLayouts) {
  // 3 x 2 at 24 bits: 9 pixel bytes and 3 pad bytes per row; the first row stored is the bottom one.
  std::vector<uint8_t> file{'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                            40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0};
  // Zeroes the 16 header bytes not listed above, up to the pixel array at 54.
  file.resize(54, 0);
  // Each pixel is stored blue, green, red, so 0x10, 0x20, 0x30 becomes 0x3102. The pad bytes are
  // not zero, so a loader that took them for pixels would change the canvas.
  for (uint8_t b : {0x10, 0x20, 0x30, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3,  // bottom row, then pad
                    0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 4, 5, 6})  // top row, then pad
    file.push_back(b);
  use_canvas(3, 2);
  load(file);
  EXPECT_EQ(canvas_, (std::vector<uint16_t>{cell(0x07E0), cell(0x001F), 0x0000, cell(0x3102), cell(0xF800), 0xFFFF}));

  // 8 bits, 256 palette entries behind a 40-byte header: the pixel array starts at 1078.
  Picture p8 = random_picture(8, 3, 2);
  // 14 + 40 + 256 * 4 = 1078.
  ASSERT_EQ(bmp_files::pixel_offset(p8), 1078u);
  file = bmp_files::encode(p8);
  // The first stored byte is the left pixel of the bottom row, cell 3 on a 3 x 2 canvas.
  file[1078] = 7;
  use_canvas(3, 2);
  load(file);
  EXPECT_EQ(canvas_[3], cell(lcd_rgb565(p8.palette[7][0], p8.palette[7][1], p8.palette[7][2])));
}

TEST_F(BmpLoad, DropsWhatLiesOutsideTheCanvas) {
  // Stored bottom-up, so the first two rows read (y = 3 and 2) fall wholly outside the canvas and
  // the top two are cut from 5 pixels to 3.
  const Picture p = random_picture(24, 5, 4);
  use_canvas(3, 2);
  const Outcome run = load(bmp_files::encode(p));
  std::vector<uint16_t> want;
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 3; ++x) want.push_back(cell(model_colour(p, p.pixels[y * 5 + x])));
  EXPECT_EQ(canvas_, want);
  EXPECT_EQ(run.out, progress(run, 24));
}

TEST_F(BmpLoad, SixteenBitHeadersOtherThan40Uncompressed56DrawNothing) {
  for (uint32_t info_size : {40u, 52u, 108u, 124u}) {
    SCOPED_TRACE(info_size);
    // Compression 3 with each of these sizes leaves the canvas alone without an error; only the
    // usual progress lines appear.
    const Picture p = random_picture({"", 16, 3, false, info_size, 3}, 2);
    const Outcome run = load(bmp_files::encode(p));
    EXPECT_EQ(canvas_, blank());
    EXPECT_EQ(run.out, progress(run, 16));
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(BmpLoad, MissingFilePrintsOnlyTheOpenError) {
  for (const char *path : {"no/such/file.bmp", static_cast<const char *>(nullptr)}) {
    // Calls the loader directly, because load() would create the file and a std::string cannot
    // carry the null path.
    const test_support::Printed printed = test_support::printed_both([path] { EXPECT_EQ(GUI_ReadBmp(path), 0); });
    EXPECT_EQ(printed.err, "");
    // Compared letter for letter; no "open:" line comes before it.
    EXPECT_EQ(printed.out, "Debug : Cann't open the file!\n");
  }
  EXPECT_EQ(canvas_, blank());
}

// A file that ends inside its pixel array: the rows before `row` are whole and those after it are
// missing. `drawn` counts pixels before clipping to the canvas.
struct Cut {
  Kind kind;
  uint32_t row;    // file-order row the file ends in
  uint32_t bytes;  // bytes of that row still in the file (pad included)
  uint32_t drawn;  // whole pixels drawn from it
};

// The cuts fall in rows 0 to 2, so at least one row is missing altogether.
constexpr uint32_t kCutHeight = 4;

// `drawn` follows from `bytes`: 4 bytes at 24 bits hold one whole pixel, 4101 hold 1367, and one
// byte at 1 bit holds 8.
constexpr Cut kCuts[] = {
    {{"24-bit, inside a pixel", 24, 3, false, 40, 0}, 1, 4, 1},
    {{"24-bit top-down, at a row start", 24, 3, true, 40, 0}, 2, 0, 0},
    {{"24-bit, in the second read of a long row", 24, 1500, false, 40, 0}, 1, 4101, 1367},
    {{"32-bit, after two pixels", 32, 3, false, 40, 0}, 2, 8, 2},
    {{"8-bit, inside a row", 8, 3, false, 40, 0}, 1, 2, 2},
    {{"1-bit, after the first byte", 1, 10, false, 40, 0}, 0, 1, 8},
    {{"4-bit, pixels complete but pad missing", 4, 5, false, 40, 0}, 2, 3, 5},
    {{"16-bit 5-5-5, inside a pixel", 16, 3, true, 40, 0}, 1, 3, 1},
    {{"16-bit drawing nothing still reads", 16, 3, false, 40, 3}, 1, 2, 0},
};

TEST_F(BmpLoad, TruncatedFileReportsEveryRowFromTheShortOne) {
  for (const Cut &c : kCuts) {
    SCOPED_TRACE(c.kind.what);
    const Picture p = random_picture(c.kind, kCutHeight);
    std::vector<uint8_t> file = bmp_files::encode(p);
    // Rows are padded to a multiple of 4 bytes: 9 pixel bytes take 12, so the first cut leaves 54
    // + 12 + 4 = 70 bytes.
    const size_t stride = (bmp_files::row_pixel_bytes(p) + 3) / 4 * 4;
    file.resize(bmp_files::pixel_offset(p) + stride * c.row + c.bytes);
    canvas_.assign(canvas_.size(), kBlank);
    const Outcome run = load(file);

    // A row that lacks only its pad counts as read: it is drawn in full and the errors start with
    // the next row.
    const bool row_complete = c.bytes >= bmp_files::row_pixel_bytes(p);
    if (c.kind.compression == 0) {
      EXPECT_EQ(canvas_, row_complete ? expected(p, c.row + 1) : expected(p, c.row, c.drawn));
    } else {
      EXPECT_EQ(canvas_, blank());
    }
    std::string out = progress(run, c.kind.bits);
    std::string err;
    const std::string reason = std::string(": ") + std::strerror(0) + "\n";
    for (uint32_t row = row_complete ? c.row + 1 : c.row; row < kCutHeight; ++row) {
      // Above 16 bits, standard output also gets the whole pixels read and the row in file order,
      // even for bottom-up files. The two error texts differ by one space.
      if (c.kind.bits > 16) {
        out += "x:" + std::to_string(row == c.row ? c.drawn : 0) + ",y:" + std::to_string(row) + "\r\n";
        err += "get bmpdata: \r\n" + reason;
      } else {
        err += "get bmpdata:\r\n" + reason;
      }
    }
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
  }
}

void put32(std::vector<uint8_t> &file, size_t at, uint32_t v) { bmp_files::put32(file, at, v); }

constexpr char kTooShort[] = "Debug : The file is shorter than a BMP header\r\n";
constexpr char kBadBitCount[] = "Debug : bBitCount must be 1, 4, 8, 16, 24 or 32\r\n";
constexpr char kTooLarge[] = "Debug : BMP width or height above 65535\r\n";

TEST_F(BmpLoad, RefusesShortHeadersWithOneMessage) {
  const std::vector<uint8_t> good = bmp_files::encode(random_picture(24, 2, 2));
  // Nothing at all, one byte short of the file header, that header alone, and one byte short of
  // both headers (14 + 40 = 54).
  for (size_t length : {0u, 13u, 14u, 53u}) {
    SCOPED_TRACE(length);
    const Outcome run = load({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)});
    // The refusal comes before the bit count is printed, so progress() does not fit here.
    EXPECT_EQ(run.out, "open:" + run.path + " \n" + kTooShort);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(canvas_, blank());
}

TEST_F(BmpLoad, RefusesUnsupportedBitCountsWithOneMessage) {
  for (uint16_t bits : {0, 2, 3, 5, 7, 9, 12, 15, 17, 31, 33, 48, 64, 65535}) {
    SCOPED_TRACE(bits);
    std::vector<uint8_t> file = bmp_files::encode(random_picture(8, 3, 2));
    // Byte 28 holds the bit count; the rest stays a valid 8-bit file, so nothing else can cause
    // the refusal.
    bmp_files::put16(file, 28, bits);
    const Outcome run = load(file);
    EXPECT_EQ(run.out, progress(run, bits) + kBadBitCount);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(canvas_, blank());
}

TEST_F(BmpLoad, RefusesSidesAbove65535BeforeReadingPixels) {
  constexpr struct {
    const char *what;
    size_t field;
    uint32_t value;
  } kSides[] = {
      {"width 65536", 18, 65536},
      {"width 2^32 - 1", 18, 0xFFFFFFFF},
      {"height 65536", 22, 65536},
      {"height -65536", 22, 0xFFFF0000},
      {"height -2^31", 22, 0x80000000},
  };
  for (const auto &side : kSides) {
    SCOPED_TRACE(side.what);
    std::vector<uint8_t> file = bmp_files::encode(random_picture(24, 3, 2));
    // Width sits at byte 18 and height at 22. Height is signed, so 0xFFFF0000 is a top-down
    // picture of 65536 rows.
    put32(file, side.field, side.value);
    const Outcome run = load(file);
    EXPECT_EQ(run.out, progress(run, 24) + kTooLarge);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(canvas_, blank());
}

TEST_F(BmpLoad, LargestDeclaredSidesOnATinyFileReportEachRowOnce) {
  // The pixel array is 4 bytes, one pixel and its pad, which the wider row takes as one whole
  // pixel and a piece of the next.
  std::vector<uint8_t> file = bmp_files::encode(random_picture(24, 1, 1));
  put32(file, 18, 65535);
  put32(file, 22, 65535);
  const Outcome run = load(file);
  // Row 0 is cut after its first pixel; every later row is empty.
  size_t lines = 0;
  for (size_t at = run.out.find("x:"); at != std::string::npos; at = run.out.find("x:", at + 1)) ++lines;
  EXPECT_EQ(lines, 65535u);
  // The 12 characters are the 9 of "x:1,y:0\r\n" and the 3 of "x:0".
  EXPECT_EQ(run.out.substr(0, progress(run, 24).size() + 12), progress(run, 24) + "x:1,y:0\r\nx:0");
  EXPECT_TRUE(run.out.ends_with("x:0,y:65534\r\n"));
  // Only the length is compared: 65535 messages of equal size.
  EXPECT_EQ(run.err.size(), 65535 * (std::string("get bmpdata: \r\n: ") + std::strerror(0) + "\n").size());
}

TEST_F(BmpLoad, HostileOffsetsReadNothingOutsideTheFile) {
  // Pixel array far beyond the end: every row reports, nothing is drawn.
  Picture p = random_picture(8, 3, 2);
  std::vector<uint8_t> file = bmp_files::encode(p);
  // Byte 10 holds the offset of the pixel array.
  put32(file, 10, 0xFFFFFFFF);
  Outcome run = load(file);
  EXPECT_EQ(canvas_, blank());
  const std::string report = std::string("get bmpdata:\r\n: ") + std::strerror(0) + "\n";
  EXPECT_EQ(run.err, report + report);

  // Info header claiming 4 GiB: the palette lies past the end and reads as black; the pixels still draw.
  file = bmp_files::encode(p);
  // The pixel offset at byte 10 is unchanged, so the rows are read in full and standard error
  // stays empty.
  put32(file, 14, 0xFFFFFFF0);
  run = load(file);
  std::vector<uint16_t> want = blank();
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 3; ++x) want[y * kCanvasWidth + x] = 0x0000;
  EXPECT_EQ(canvas_, want);
  EXPECT_EQ(run.out, progress(run, 8));
  EXPECT_EQ(run.err, "");
}

}  // namespace
