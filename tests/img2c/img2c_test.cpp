// The image converter: BMP decoding of every depth and header kind, PNG input, the source it
// writes (compiled into this suite as C and as C++), and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_files.h"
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

using bmp_files::Picture;
using bmp_files::put32;

using Palette = std::vector<std::array<uint8_t, 3>>;

Picture picture(uint16_t bits, uint32_t width, uint32_t height, std::vector<uint32_t> pixels, Palette palette = {},
                uint32_t info_size = 40, uint32_t compression = 0) {
  Picture p;
  p.bits = bits, p.width = width, p.height = height, p.info_size = info_size, p.compression = compression;
  p.palette = std::move(palette);
  p.pixels = std::move(pixels);
  return p;
}

// A file of the BMP tests' builder, with bit-field masks written at offset 54: inside a header of
// 52 bytes or more or, with `short_header`, after a header then marked as the 40-byte kind.
std::vector<uint8_t> bmp_file(const Picture& picture, const std::vector<uint32_t>& masks = {},
                              bool short_header = false) {
  std::vector<uint8_t> file = bmp_files::encode(picture);
  for (size_t i = 0; i < masks.size(); ++i) put32(file, 54 + 4 * i, masks[i]);
  if (short_header) put32(file, 14, 40);
  return file;
}

// Two pixels, 8 bits each, behind the 12-byte header of OS/2 1.x, whose palette entries are three
// bytes (blue, green, red) and whose sizes are 16-bit.
std::vector<uint8_t> core_header_file() {
  std::vector<uint8_t> file = {'B', 'M', 36, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,  // file header
                               12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 8, 0,              // 2 x 1, 8 bits
                               0x30, 0x20, 0x10, 0x03, 0x02, 0x01,               // two colours
                               1, 0, 0, 0};                                      // one row
  return file;
}

std::vector<uint32_t> rgb_values(const pngio::RgbImage& image) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    out.push_back(uint32_t{image.rgb[i]} << 16 | uint32_t{image.rgb[i + 1]} << 8 | image.rgb[i + 2]);
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> file;
  int width, height;
  std::vector<uint32_t> want;  // 0xRRGGBB, top row first
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class BmpDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecoding, GivesTheStoredColours) {
  pngio::RgbImage image;
  std::string error;
  ASSERT_TRUE(img2c::decode_bmp(GetParam().file, &image, &error)) << error;
  EXPECT_EQ(image.width, GetParam().width);
  EXPECT_EQ(image.height, GetParam().height);
  EXPECT_EQ(rgb_values(image), GetParam().want);
}

const std::vector<uint32_t> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
const Picture kTrueColour = picture(24, 3, 2, kSix);

Picture top_down(Picture picture) {
  picture.top_down = true;
  return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BmpDecoding,
    testing::Values(
        // Rows of 9 bytes padded to 12, stored bottom row first.
        DecodeCase{"bits24", bmp_file(kTrueColour), 3, 2, kSix},
        DecodeCase{"bits24_top_down", bmp_file(top_down(kTrueColour)), 3, 2, kSix},
        // Ten pixels straddle two bytes; the first pixel is the top bit.
        DecodeCase{"bits1",
                   bmp_file(picture(1, 10, 1, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}, {{0x10, 0x20, 0x30}, {0xF0, 0xE0, 0xD0}})),
                   10, 1,
                   {0xF0E0D0, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0x102030, 0xF0E0D0, 0xF0E0D0,
                    0x102030}},
        DecodeCase{"bits4",
                   bmp_file(picture(4, 3, 2, {3, 2, 1, 0, 1, 2},
                                    {{0, 0, 0}, {0x11, 0x11, 0x11}, {0x22, 0x22, 0x22}, {0x33, 0x33, 0x33}})),
                   3, 2, {0x333333, 0x222222, 0x111111, 0, 0x111111, 0x222222}},
        // The palette follows the 124-byte header, not offset 54.
        DecodeCase{"bits8_after_124_byte_header",
                   bmp_file(picture(8, 2, 1, {1, 0}, {{0xAB, 0xCD, 0xEF}, {0x01, 0x02, 0x03}}, 124)),
                   2, 1, {0x010203, 0xABCDEF}},
        DecodeCase{"bits8_core_header", core_header_file(), 2, 1, {0x010203, 0x102030}},
        // 5-5-5 by default; channels widened with rounding, so 31 becomes 255.
        DecodeCase{"bits16_555", bmp_file(picture(16, 3, 1, {0x7FFF, 0x001F, 0x0200})), 3, 1,
                   {0xFFFFFF, 0x0000FF, 0x008400}},
        DecodeCase{"bits16_565_masks_after_header",
                   bmp_file(picture(16, 2, 1, {0xF800, 0x07E0}, {}, 52, 3), {0xF800, 0x07E0, 0x001F}, true),
                   2, 1, {0xFF0000, 0x00FF00}},
        // The fourth byte is unused without masks.
        DecodeCase{"bits32", bmp_file(picture(32, 2, 1, {0x123456, 0x654321})), 2, 1,
                   {0x123456, 0x654321}},
        // With an alpha mask in a 124-byte header, the builder's fourth byte (0xA5) is alpha, and
        // the colour is composited over white.
        DecodeCase{"bits32_alpha_over_white",
                   bmp_file(picture(32, 2, 1, {0xFF0000, 0}, {}, 124, 3), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
                   2, 1, {0xFF5A5A, 0x5A5A5A}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Random pictures of every depth agree with stb_image (for 5-5-5 pixels, in their five bits).
TEST(BmpDecoding, AgreesWithAnIndependentDecoder) {
  for (const uint16_t bits : {1, 4, 8, 16, 24, 32}) {
    Picture random = picture(bits, 37, 11, {});
    bmp_files::fill_random(random, bits);
    const std::vector<uint8_t> file = bmp_file(random);
    pngio::RgbImage ours;
    std::string error;
    ASSERT_TRUE(img2c::decode_bmp(file, &ours, &error)) << error;
    int width = 0, height = 0, channels = 0;
    stbi_uc* theirs = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
    ASSERT_NE(theirs, nullptr) << bits;
    ASSERT_EQ(ours.rgb.size(), size_t(width) * size_t(height) * 3);
    const int shift = bits == 16 ? 3 : 0;
    for (size_t i = 0; i < ours.rgb.size(); ++i) {
      ASSERT_EQ(ours.rgb[i] >> shift, theirs[i] >> shift) << bits << " bits, byte " << i;
    }
    stbi_image_free(theirs);
  }
}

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

const std::vector<uint8_t> kGood = bmp_file(kTrueColour);
const std::vector<uint8_t> kIndexed = bmp_file(picture(8, 2, 1, {0, 1}, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}}));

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
      {dir_.string() + " name", 1, "is a folder"},
      {file("notes.bmp").string() + " name", 1, "not a PNG or BMP image"},
      {file("wide.png").string() + " name", 1, "65536 x 1 pixels is too big"},
      {file("wide.png").string() + " 9lives", 2, "not a C identifier"},
      {file("wide.png").string(), 2, "INPUT and NAME are needed (see --help)"},
      {"-x " + file("wide.png").string() + " name", 2, "unknown option '-x'"},
  };
  for (const Case& c : cases) {
    const Result result = invoke(c.args);
    EXPECT_EQ(result.status, c.status) << c.args;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << ": " << result.err;
    if (c.status == 1) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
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
