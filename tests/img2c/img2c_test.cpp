// The image converter: BMP decoding of every depth and header kind, PNG input, the source it
// writes (compiled into this suite as C and as C++), and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image.h"
#include "image_file.h"
#include "pngio.h"

// Written at build time by img2c from a PNG of gImage_double_click, once as C and once as C++.
extern "C" const unsigned char gImage_sample_c[], gImage_sample_cpp[];
extern "C" const uint16_t gImage_sample_c_width, gImage_sample_c_height, gImage_sample_cpp_width,
    gImage_sample_cpp_height;

namespace {

namespace fs = std::filesystem;

// ---- BMP files made here ----------------------------------------------------------------------

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16);
}

struct BmpLayout {
  int bits = 24;
  int width = 1;
  int height = 1;  // negative: rows stored top first
  uint32_t header = 40;
  uint32_t compression = 0;
  std::vector<uint32_t> masks{};   // after a 40-byte header, or inside a longer one
  std::vector<uint32_t> palette{}; // 0xRRGGBB
  std::vector<uint32_t> pixels{};  // values (palette indices or packed pixels), rows top first
  uint32_t colours_used = 0;
};

std::vector<uint8_t> make_bmp(const BmpLayout& s) {
  const bool core = s.header == 12;
  const size_t entry = core ? 3 : 4;
  const size_t masks_after = s.header == 40 ? s.masks.size() * 4 : 0;
  const size_t pixel_offset = 14 + s.header + masks_after + s.palette.size() * entry;
  const int rows = std::abs(s.height);
  const size_t stride = (static_cast<size_t>(s.width) * s.bits + 31) / 32 * 4;
  std::vector<uint8_t> b(pixel_offset + stride * rows, 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, static_cast<uint32_t>(b.size()));
  put32(b, 10, static_cast<uint32_t>(pixel_offset));
  put32(b, 14, s.header);
  if (core) {
    put16(b, 18, s.width), put16(b, 20, rows), put16(b, 22, 1), put16(b, 24, s.bits);
  } else {
    put32(b, 18, static_cast<uint32_t>(s.width)), put32(b, 22, static_cast<uint32_t>(s.height));
    put16(b, 26, 1), put16(b, 28, s.bits), put32(b, 30, s.compression), put32(b, 46, s.colours_used);
  }
  for (size_t i = 0; i < s.masks.size(); ++i) put32(b, 14 + 40 + 4 * i, s.masks[i]);
  const size_t palette_at = 14 + s.header + masks_after;
  for (size_t i = 0; i < s.palette.size(); ++i) {
    const uint32_t c = s.palette[i];
    b[palette_at + i * entry] = static_cast<uint8_t>(c);
    b[palette_at + i * entry + 1] = static_cast<uint8_t>(c >> 8);
    b[palette_at + i * entry + 2] = static_cast<uint8_t>(c >> 16);
  }
  for (int y = 0; y < rows; ++y) {
    const size_t row = pixel_offset + stride * static_cast<size_t>(s.height < 0 ? y : rows - 1 - y);
    for (int x = 0; x < s.width; ++x) {
      const uint32_t v = s.pixels[static_cast<size_t>(y * s.width + x)];
      if (s.bits < 8) {
        const size_t bit = static_cast<size_t>(x) * s.bits;
        b[row + bit / 8] |= static_cast<uint8_t>(v << (8 - s.bits - bit % 8));
      } else {
        for (int k = 0; k < s.bits / 8; ++k) b[row + static_cast<size_t>(x) * (s.bits / 8) + k] = static_cast<uint8_t>(v >> (8 * k));
      }
    }
  }
  return b;
}

// The decoded picture as 0xRRGGBB values, rows top first.
std::vector<uint32_t> decoded(const BmpLayout& layout) {
  pngio::RgbImage image;
  std::string error;
  EXPECT_TRUE(img2c::decode_bmp(make_bmp(layout), &image, &error)) << error;
  EXPECT_EQ(image.width, layout.width);
  EXPECT_EQ(image.height, std::abs(layout.height));
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    out.push_back(uint32_t{image.rgb[i]} << 16 | uint32_t{image.rgb[i + 1]} << 8 | image.rgb[i + 2]);
  }
  return out;
}

struct DecodeCase {
  const char* name;
  BmpLayout layout;
  std::vector<uint32_t> want;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class BmpDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecoding, GivesTheStoredColours) { EXPECT_EQ(decoded(GetParam().layout), GetParam().want); }

const std::vector<uint32_t> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};

INSTANTIATE_TEST_SUITE_P(
    Depths, BmpDecoding,
    testing::Values(
        // Rows of 9 bytes padded to 12, stored bottom row first.
        DecodeCase{"bits24", {.bits = 24, .width = 3, .height = 2, .pixels = kSix}, kSix},
        DecodeCase{"bits24_top_down", {.bits = 24, .width = 3, .height = -2, .pixels = kSix}, kSix},
        // Ten pixels straddle two bytes; the first pixel is the top bit.
        DecodeCase{"bits1",
                   {.bits = 1, .width = 10, .height = 1, .palette = {0x102030, 0xF0E0D0},
                    .pixels = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
                   {0xF0E0D0, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0xF0E0D0, 0xF0E0D0,
                    0x102030}},
        DecodeCase{"bits4",
                   {.bits = 4, .width = 3, .height = 2, .palette = {0, 0x111111, 0x222222, 0x333333},
                    .pixels = {3, 2, 1, 0, 1, 2}, .colours_used = 4},
                   {0x333333, 0x222222, 0x111111, 0, 0x111111, 0x222222}},
        DecodeCase{"bits8_palette_after_124_byte_header",
                   {.bits = 8, .width = 2, .height = 1, .header = 124, .palette = {0xABCDEF, 0x010203},
                    .pixels = {1, 0}, .colours_used = 2},
                   {0x010203, 0xABCDEF}},
        DecodeCase{"bits8_core_header",
                   {.bits = 8, .width = 2, .height = 1, .header = 12, .palette = std::vector<uint32_t>(256, 0x445566),
                    .pixels = {7, 255}},
                   {0x445566, 0x445566}},
        // 5-5-5 by default; channels widened with rounding, so 31 becomes 255.
        DecodeCase{"bits16_555", {.bits = 16, .width = 3, .height = 1, .pixels = {0x7FFF, 0x001F, 0x0200}},
                   {0xFFFFFF, 0x0000FF, 0x008400}},
        DecodeCase{"bits16_565_bitfields",
                   {.bits = 16, .width = 2, .height = 1, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
                    .pixels = {0xF800, 0x07E0}},
                   {0xFF0000, 0x00FF00}},
        // The fourth byte is unused without masks.
        DecodeCase{"bits32", {.bits = 32, .width = 2, .height = 1, .pixels = {0x00123456, 0xFF654321}},
                   {0x123456, 0x654321}},
        // Alpha from the mask of a 124-byte header, composited over white.
        DecodeCase{"bits32_alpha_over_white",
                   {.bits = 32, .width = 3, .height = 1, .header = 124, .compression = 3,
                    .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                    .pixels = {0xFF000000, 0x00000000, 0x80FF0000}},
                   {0x000000, 0xFFFFFF, 0xFF7F7F}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::vector<uint8_t> file;
  const char* message;
};

std::vector<uint8_t> patched(std::vector<uint8_t> file, size_t at, uint32_t value) {
  put32(file, at, value);
  return file;
}

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class BmpRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(BmpRefusal, SaysWhy) {
  pngio::RgbImage image;
  std::string error;
  EXPECT_FALSE(img2c::decode_bmp(GetParam().file, &image, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

const std::vector<uint8_t> kGood = make_bmp({.bits = 24, .width = 3, .height = 2, .pixels = kSix});
const std::vector<uint8_t> kIndexed = make_bmp({.bits = 8, .width = 2, .height = 1, .palette = {0, 0xFFFFFF},
                                                .pixels = {0, 1}, .colours_used = 2});

INSTANTIATE_TEST_SUITE_P(
    Files, BmpRefusal,
    testing::Values(RefusalCase{"short", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 10), "not a BMP"},
                    RefusalCase{"header_size", patched(kGood, 14, 64), "unsupported BMP header size 64"},
                    RefusalCase{"no_width", patched(kGood, 18, 0), "holds no picture"},
                    // Refused on the header alone: the file has nowhere near the pixels.
                    RefusalCase{"too_wide", patched(kGood, 18, 70000), "too big"},
                    RefusalCase{"too_tall_top_down", patched(kGood, 22, static_cast<uint32_t>(-70000)), "too big"},
                    RefusalCase{"bit_count", patched(kGood, 28, 2), "unsupported BMP bit count 2"},
                    RefusalCase{"run_length", patched(kIndexed, 30, 1), "compressed BMP (method 1)"},
                    RefusalCase{"pixels_cut", std::vector<uint8_t>(kGood.begin(), kGood.end() - 4), "truncated BMP pixel data"},
                    RefusalCase{"palette_cut", patched(kIndexed, 46, 200), "truncated BMP palette"},
                    RefusalCase{"index_beyond_palette", patched(kIndexed, 46, 1), "colour 1 of a palette of 1"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- The command -------------------------------------------------------------------------------

struct Result {
  int status;
  std::string out, err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Command : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("img2c_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file(const std::string& name) const { return dir_ / name; }

  Result invoke(const std::string& args) const {
    const std::string command = std::string(IMG2C_EXE) + " " + args + " >" + file("out.txt").string() + " 2>" +
                                file("err.txt").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(file("out.txt")), slurp(file("err.txt"))};
  }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

// The array's bytes as written in a generated source.
std::vector<int> array_bytes(const std::string& source, const std::string& name) {
  const size_t start = source.find(name + "[");
  const size_t open = source.find('{', start), close = source.find('}', open);
  std::vector<int> bytes;
  for (size_t at = source.find("0x", open); at < close; at = source.find("0x", at + 4)) {
    bytes.push_back(std::stoi(source.substr(at + 2, 2), nullptr, 16));
  }
  return bytes;
}

TEST_F(Command, ConvertsAPngWithItsSizeAndARelativeCommandLine) {
  pngio::RgbImage png{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 255, 255, 255, 0, 0, 0}};
  ASSERT_TRUE(pngio::write_png(file("in.png").string(), png));
  const Result result = invoke("-o " + file("out.cpp").string() + " " + file("in.png").string() + " gImage_t");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string source = slurp(file("out.cpp"));
  EXPECT_EQ(source.substr(0, source.find('\n')),
            "// generated by tools/img2c; command: img2c -o out.cpp in.png gImage_t; do not edit");
  EXPECT_NE(source.find("// gImage_t: 3 x 2 pixels"), std::string::npos);
  EXPECT_NE(source.find("const uint16_t gImage_t_width = 3;"), std::string::npos);
  EXPECT_NE(source.find("const uint16_t gImage_t_height = 2;"), std::string::npos);
  EXPECT_NE(source.find("const unsigned char gImage_t[12] = {"), std::string::npos);
  // RGB565 low byte first: 0xF800, 0x07E0, 0x001F, 0x11AA, 0xFFFF, 0x0000.
  EXPECT_EQ(array_bytes(source, "gImage_t"),
            (std::vector<int>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xAA, 0x11, 0xFF, 0xFF, 0x00, 0x00}));
}

TEST_F(Command, ConvertsABmpToStandardOutput) {
  write("in.bmp", kGood);
  const Result result = invoke(file("in.bmp").string() + " picture");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(array_bytes(result.out, "picture"),
            (std::vector<int>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xAA, 0x11, 0xFF, 0xFF, 0x00, 0x00}));
}

TEST_F(Command, RefusesBadInputWithOneLineAndAStatus) {
  write("notes.bmp", {'h', 'e', 'l', 'l', 'o'});
  pngio::RgbImage wide{65536, 1, std::vector<uint8_t>(65536 * 3, 0)};
  ASSERT_TRUE(pngio::write_png(file("wide.png").string(), wide));
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {file("missing.png").string() + " name", 1, "cannot open"},
      {file("notes.bmp").string() + " name", 1, "not a PNG or BMP image"},
      {file("wide.png").string() + " name", 1, "65536 x 1 pixels is too big"},
      {file("wide.png").string() + " 9lives", 2, "not a C identifier"},
      {file("wide.png").string(), 2, "usage: img2c"},
      {"-x " + file("wide.png").string() + " name", 2, "unknown option -x"},
  };
  for (const Case& c : cases) {
    const Result result = invoke(c.args);
    EXPECT_EQ(result.status, c.status) << c.args;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.args;
  }
}

// A round trip through a PNG file and the compiled output gives back the generator's bytes.
TEST(GeneratedSource, CompilesAsCAndCppWithTheImageAndItsSize) {
  for (const unsigned char* sample : {gImage_sample_c, gImage_sample_cpp}) {
    EXPECT_EQ(std::memcmp(sample, gImage_double_click, 45000), 0);
  }
  EXPECT_EQ(gImage_sample_c_width, 150);
  EXPECT_EQ(gImage_sample_c_height, 150);
  EXPECT_EQ(gImage_sample_cpp_width, 150);
  EXPECT_EQ(gImage_sample_cpp_height, 150);
}

}  // namespace
