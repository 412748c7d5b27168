// The public BMP Suite: every file loads without harm; the kinds the loader decodes match stb_image
// after RGB565 truncation, and the ones it refuses or skips leave the canvas untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "bmp_files.h"
#include "bmp_suite.h"
#include "stdout_capture.h"

namespace {

namespace fs = std::filesystem;

// Both bytes are 0x5A, so the fill reads the same with its bytes exchanged. A cell that still
// holds it after the load counts as not drawn.
constexpr uint16_t kBlank = 0x5A5A;
constexpr uint16_t kDefaultSide = 128;
// 1048576 cells, for example 1024 x 1024. A larger picture is loaded onto the default canvas and
// only has to be survived.
constexpr uint64_t kMaxCanvasCells = 1u << 20;

// What the loader must do with a file, judged from its header alone.
enum class Expect {
  Match,     // decoded like stb_image
  Match555,  // decoded like stb_image, green widened from five bits
  Blank,     // refused, or 16-bit pixels that are read but not drawn
  Survive,   // outside what the loader decodes: anything but harm
};

// Filled in by expectation(); it stays all zero for a file shorter than 54 bytes. The rows are 64
// bits wide so that the magnitude of the lowest 32-bit height, 2147483648, fits.
struct Header {
  uint32_t info_size = 0;
  uint32_t width = 0;
  uint64_t rows = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t masks[3] = {};  // red, green, blue bitfields at 54, 58 and 62
};

// The order of the checks matters: outright refusals give Blank first, then unlisted header sizes
// and extreme dimensions give Survive, and only what is left is judged by depth, compression and
// masks.
Expect expectation(const std::vector<uint8_t> &file, Header &h) {
  if (file.size() < 54) return Expect::Blank;
  h.info_size = bmp_suite::le(file, 14, 4);
  h.width = bmp_suite::le(file, 18, 4);
  const auto height = static_cast<int32_t>(bmp_suite::le(file, 22, 4));
  // A negative height marks rows stored top down. Widening before the unsigned subtraction avoids
  // signed overflow: -2 becomes 2.
  h.rows = height < 0 ? 0 - static_cast<uint64_t>(int64_t{height}) : static_cast<uint64_t>(height);
  h.bits = static_cast<uint16_t>(bmp_suite::le(file, 28, 2));
  h.compression = bmp_suite::le(file, 30, 4);
  // In a file of just 54 bytes these read as zero. They are consulted only when the compression is
  // 3, since otherwise other data may stand at these offsets.
  for (int i = 0; i < 3; ++i) h.masks[i] = bmp_suite::le(file, 54 + 4 * size_t(i), 4);

  constexpr uint16_t kBits[] = {1, 4, 8, 16, 24, 32};
  if (std::ranges::find(kBits, h.bits) == std::end(kBits) || h.width > 65535 || h.rows > 65535) return Expect::Blank;
  constexpr uint32_t kStbHeaders[] = {40, 52, 56, 108, 124};
  if (std::ranges::find(kStbHeaders, h.info_size) == std::end(kStbHeaders)) return Expect::Survive;
  if (h.width == 0 || h.rows == 0 || uint64_t{h.width} * h.rows > kMaxCanvasCells) return Expect::Survive;
  const bool bitfields = h.compression == 3;
  switch (h.bits) {
    case 16:
      if (h.info_size == 40 && h.compression == 0) return Expect::Match555;
      if (h.info_size != 56) return Expect::Blank;
      return bitfields && h.masks[0] == 0xF800 && h.masks[1] == 0x07E0 && h.masks[2] == 0x001F ? Expect::Match
                                                                                               : Expect::Survive;
    case 32:
      // Masks in plain blue, green, red byte order decode like uncompressed pixels. Other masks
      // fall through with compression 3 and end as Survive.
      if (bitfields && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF) return Expect::Match;
      [[fallthrough]];
    default:
      return h.compression == 0 ? Expect::Match : Expect::Survive;
  }
}

TEST(BmpSuite, EveryFileLoadsAndDecodedKindsMatchStbImage) {
  const std::vector<bmp_suite::File> suite = bmp_suite::files();
  if (suite.empty()) GTEST_SKIP() << "BMP Suite not found beside the project";

  std::vector<std::string> matched, blank, survived, stb_refused;
  for (const bmp_suite::File &entry : suite) {
    const std::string &name = entry.name;
    const fs::path &path = entry.path;
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = bmp_suite::bytes(path);
    Header h;
    Expect expect = expectation(file, h);
    // Invalid files have no single right picture: the loader only has to come through them unharmed.
    if (entry.folder == "b" && expect != Expect::Blank) expect = Expect::Survive;
    const bool sized = expect == Expect::Match || expect == Expect::Match555;
    // Nothing is lost in the narrowing: a sized file has already passed the 65535 limit on both
    // sides.
    const auto width = static_cast<uint16_t>(sized ? h.width : kDefaultSide);
    const auto height = static_cast<uint16_t>(sized ? h.rows : kDefaultSide);
    std::vector<uint16_t> canvas(size_t{width} * height, kBlank);
    Paint_NewImage(canvas.data(), width, height, 0, 0, 16);

    // The return value is 0 for refused files too, so the canvas has to show what happened.
    const test_support::Printed printed =
        test_support::printed_both([&path] { EXPECT_EQ(GUI_ReadBmp(path.string().c_str()), 0); });
    EXPECT_TRUE(printed.out.starts_with("open:" + path.string() + " \n"));

    if (expect == Expect::Blank) {
      EXPECT_TRUE(std::ranges::all_of(canvas, [](uint16_t c) { return c == kBlank; }));
      blank.push_back(name);
      continue;
    }
    if (!sized) {
      survived.push_back(name);
      continue;
    }
    bmp_files::Decoded ref = bmp_files::stb_rgb565(path.string(), expect == Expect::Match555);
    // The file as stored goes first; the compacted copy is tried only when that yields no colours.
    if (ref.colours.empty()) ref = bmp_files::stb_rgb565(bmp_suite::compacted(file), expect == Expect::Match555);
    if (ref.colours.empty()) {
      EXPECT_NE(entry.folder, "g") << "stb_image refused a good file";
      stb_refused.push_back(name);
      continue;
    }
    // The loop below indexes the reference by canvas cell, so the sizes must agree before it runs.
    ASSERT_EQ(ref.width, width);
    ASSERT_EQ(ref.height, height);
    size_t wrong = 0;
    for (size_t i = 0; i < canvas.size(); ++i) {
      // The canvas holds each colour with its bytes exchanged: 0xF800 becomes 0x00F8.
      const auto want = static_cast<uint16_t>(ref.colours[i] << 8 | ref.colours[i] >> 8);
      // The counter moves on each mismatch, but only the first three are described.
      if (canvas[i] != want && wrong++ < 3) {
        ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << "): cell " << canvas[i] << ", stb_image "
                      << want;
      }
    }
    EXPECT_EQ(wrong, 0u);
    matched.push_back(name);
  }
  bmp_suite::print_names("matched stb_image", matched);
  bmp_suite::print_names("blank canvas", blank);
  bmp_suite::print_names("survived", survived);
  bmp_suite::print_names("stb_image refused", stb_refused);
  // Guards against a run that passes without having compared a single picture.
  EXPECT_FALSE(matched.empty());
}

}  // namespace
