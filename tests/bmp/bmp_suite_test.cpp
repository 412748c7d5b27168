// The public BMP Suite: every file loads without harm; the kinds the loader decodes match stb_image
// after RGB565 truncation, and the ones it refuses or skips leave the canvas untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GUI_BMP.h"
#include "GUI_Paint.h"
#include "bmp_files.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kBlank = 0x5A5A;
constexpr uint16_t kDefaultSide = 128;
constexpr uint64_t kMaxCanvasCells = 1u << 20;
constexpr const char *kFolders[] = {"b", "g", "q", "x"};

// What the loader must do with a file, judged from its header alone.
enum class Expect {
  Match,     // decoded like stb_image
  Match555,  // decoded like stb_image, green widened from five bits
  Blank,     // refused, or 16-bit pixels that are read but not drawn
  Survive,   // outside what the loader decodes: anything but harm
};

struct Header {
  uint32_t info_size = 0;
  uint32_t width = 0;
  uint64_t rows = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t masks[3] = {};  // red, green, blue bitfields at 54, 58 and 62
};

uint32_t le(const std::vector<uint8_t> &b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (at + i < b.size() ? b[at + i] : 0u);
  return v;
}

Expect expectation(const std::vector<uint8_t> &file, Header &h) {
  if (file.size() < 54) return Expect::Blank;
  h.info_size = le(file, 14, 4);
  h.width = le(file, 18, 4);
  const auto height = static_cast<int32_t>(le(file, 22, 4));
  h.rows = height < 0 ? 0 - static_cast<uint64_t>(int64_t{height}) : static_cast<uint64_t>(height);
  h.bits = static_cast<uint16_t>(le(file, 28, 2));
  h.compression = le(file, 30, 4);
  for (int i = 0; i < 3; ++i) h.masks[i] = le(file, 54 + 4 * size_t(i), 4);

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
      if (bitfields && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF) return Expect::Match;
      [[fallthrough]];
    default:
      return h.compression == 0 ? Expect::Match : Expect::Survive;
  }
}

// The same pixels with the pixel array right after the header and at most 256 palette entries: the
// layout stb_image insists on (it refuses gaps before the pixels, and palettes stored with 24 bits).
std::vector<uint8_t> compacted(const std::vector<uint8_t> &file, const Header &h) {
  const size_t header_end = 14 + size_t{h.info_size};
  const uint32_t used = le(file, 46, 4);
  const size_t entries = h.bits > 8 ? 0 : std::min<size_t>(used != 0 ? used : 1u << h.bits, 256);
  const size_t offset = le(file, 10, 4);
  if (offset > file.size() || header_end + 4 * entries > file.size()) return {};
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header_end + 4 * entries));
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(offset), file.end());
  bmp_files::put32(out, 10, static_cast<uint32_t>(header_end + 4 * entries));
  bmp_files::put32(out, 46, static_cast<uint32_t>(entries));
  return out;
}

std::vector<uint8_t> slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BmpSuite, EveryFileLoadsAndDecodedKindsMatchStbImage) {
  const fs::path root = fs::path(LCD_SOURCE_DIR) / ".." / "shared" / "testdata" / "bmpsuite";
  if (!fs::is_directory(root)) GTEST_SKIP() << "BMP Suite not found at " << root.string();

  std::vector<std::string> matched, blank, survived, stb_refused;
  for (const char *folder : kFolders) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(root / folder))
      if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    std::ranges::sort(files);
    for (const fs::path &path : files) {
      const std::string name = std::string(folder) + "/" + path.filename().string();
      SCOPED_TRACE(name);
      const std::vector<uint8_t> file = slurp(path);
      Header h;
      Expect expect = expectation(file, h);
      // Invalid files have no single right picture: the loader only has to come through them unharmed.
      if (folder == std::string("b") && expect != Expect::Blank) expect = Expect::Survive;
      const bool sized = expect == Expect::Match || expect == Expect::Match555;
      const auto width = static_cast<uint16_t>(sized ? h.width : kDefaultSide);
      const auto height = static_cast<uint16_t>(sized ? h.rows : kDefaultSide);
      std::vector<uint16_t> canvas(size_t{width} * height, kBlank);
      Paint_NewImage(canvas.data(), width, height, 0, 0, 16);

      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(GUI_ReadBmp(path.string().c_str()), 0);
      ::testing::internal::GetCapturedStderr();
      EXPECT_TRUE(::testing::internal::GetCapturedStdout().starts_with("open:" + path.string() + " \n"));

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
      if (ref.colours.empty()) ref = bmp_files::stb_rgb565(compacted(file, h), expect == Expect::Match555);
      if (ref.colours.empty()) {
        EXPECT_NE(std::string(folder), "g") << "stb_image refused a good file";
        stb_refused.push_back(name);
        continue;
      }
      ASSERT_EQ(ref.width, width);
      ASSERT_EQ(ref.height, height);
      size_t wrong = 0;
      for (size_t i = 0; i < canvas.size(); ++i) {
        const auto want = static_cast<uint16_t>(ref.colours[i] << 8 | ref.colours[i] >> 8);
        if (canvas[i] != want && wrong++ < 3) {
          ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << "): cell " << canvas[i] << ", stb_image "
                        << want;
        }
      }
      EXPECT_EQ(wrong, 0u);
      matched.push_back(name);
    }
  }
  const auto list = [](const std::vector<std::string> &names) {
    std::string s;
    for (const auto &n : names) s += " " + n;
    return s;
  };
  std::printf("matched stb_image (%zu):%s\nblank canvas (%zu):%s\nsurvived (%zu):%s\nstb_image refused (%zu):%s\n",
              matched.size(), list(matched).c_str(), blank.size(), list(blank).c_str(), survived.size(),
              list(survived).c_str(), stb_refused.size(), list(stb_refused).c_str());
  EXPECT_FALSE(matched.empty());
}

}  // namespace
